/*
 * Makes Argon2id hash strings from passwords, checks a password against a stored string and tells
 * whether that string needs a new cost. Stored strings pass isArgon2idString before any libsodium
 * call, so clear text or an empty value is refused without hashing. Every path starts libsodium
 * before its first hashing call, and the UTF-8 copies of passwords live in SecretBytes, wiped on
 * return and on a throw alike.
 */
#include "common/PasswordHash.h"

#include "common/Sodium.h"

#include <sodium.h>

#include <QByteArray>

#include <array>
#include <stdexcept>

namespace common {

namespace {

// Wipes the bytes of a password copy when it goes out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text)
        : m_bytes(text.toUtf8())
    {
    }
    // Copying is deleted so that m_bytes stays the sole holder of its buffer: data() on a shared
    // QByteArray detaches, and the wipe would then hit a fresh copy.
    ~SecretBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

// Only Argon2id strings count: anything else in the column (a stray clear text) never
// matches.
bool isArgon2idString(const QString& storedHash)
{
    // crypto_pwhash_STRBYTES counts the closing NUL, hence the strict less-than.
    return storedHash.startsWith(QLatin1String("$argon2id$")) && storedHash.size() < crypto_pwhash_STRBYTES;
}

} // namespace

QString hashPassword(const QString& password, PasswordCost cost)
{
    common::startSodium();
    const SecretBytes secret(password);
    std::array<char, crypto_pwhash_STRBYTES> out {};
    // The algorithm is named outright so that the result carries the "$argon2id$" prefix
    // isArgon2idString demands.
    if (crypto_pwhash_str_alg(out.data(), secret.data(), secret.size(), cost.passes, cost.memoryBytes,
            crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out.data());
}

bool verifyPassword(const QString& storedHash, const QString& password)
{
    if (!isArgon2idString(storedHash))
        return false;
    common::startSodium();
    const QByteArray hash = storedHash.toLatin1();
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

bool needsRehash(const QString& storedHash)
{
    if (!isArgon2idString(storedHash))
        return false;
    common::startSodium();
    const QByteArray hash = storedHash.toLatin1();
    // libsodium answers -1 for a string it cannot parse, so only 1 means another cost.
    return crypto_pwhash_str_needs_rehash(hash.constData(), kPasswordCost.passes, kPasswordCost.memoryBytes) == 1;
}

} // namespace common
