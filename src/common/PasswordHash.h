#pragma once

#include <QString>

#include <cstddef>

namespace common {

// Passwords are kept only as libsodium Argon2id hash strings (salt and cost inside). No
// function here logs or keeps the password it is given.

// The Argon2id cost of a hash: passes over the memory, and the memory in bytes (one lane).
struct PasswordCost {
    unsigned long long passes = 0;
    std::size_t memoryBytes = 0;
};

// The cost of every new hash: 2 passes over 32 MiB. Above OWASP's Argon2id minimum (19 MiB,
// 2 passes, 1 lane) and half the memory of libsodium's INTERACTIVE limits (64 MiB), which
// took most of a login's time. Hashes stored with another cost still verify (each carries
// its own) and are rehashed at this cost on their next successful login.
inline constexpr PasswordCost kPasswordCost {2, std::size_t {32} * 1024 * 1024};

// A fresh salted hash of the password at the given cost; throws std::runtime_error when
// libsodium cannot work (it cannot start or memory runs out).
[[nodiscard]] QString hashPassword(const QString& password, PasswordCost cost = kPasswordCost);

// Whether the password matches the stored hash; false for an empty or malformed hash.
[[nodiscard]] bool verifyPassword(const QString& storedHash, const QString& password);

// Whether a valid stored hash was made at another cost than kPasswordCost; false for a
// malformed one, which no password matches anyway.
[[nodiscard]] bool needsRehash(const QString& storedHash);

} // namespace common
