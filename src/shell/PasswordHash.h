#pragma once

#include <QString>

namespace shell {

// Passwords are kept only as libsodium Argon2id hash strings (salt and cost inside). Neither
// function logs or keeps the password it is given.

// A fresh salted hash of the password; throws std::runtime_error when libsodium cannot
// work (it cannot start or memory runs out).
[[nodiscard]] QString hashPassword(const QString& password);

// Whether the password matches the stored hash; false for an empty or malformed hash.
[[nodiscard]] bool verifyPassword(const QString& storedHash, const QString& password);

} // namespace shell
