#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace finance {

// Keeps the bank interface credentials of the billing agreements secret at rest: each value
// is sealed with libsodium's secretbox under the installation's 32-byte key, with a random
// nonce of its own, and stored as a marker followed by base64. Values stored before the
// cipher existed carry no marker and are read as plain text.
class CredentialCipher {
public:
    static constexpr int kKeyBytes = 32;

    // The key from its base64 text; nothing when it is not 32 bytes of valid base64.
    [[nodiscard]] static std::optional<CredentialCipher> fromBase64Key(const QString& base64);
    // The key of the configuration file (section "Credenciais", key "Chave").
    [[nodiscard]] static std::optional<CredentialCipher> fromConfiguration(const QString& iniFile);

    CredentialCipher(const CredentialCipher& other) = default;
    CredentialCipher& operator=(const CredentialCipher& other) = default;
    ~CredentialCipher();

    // The sealed form to store; every call gives a different text for the same value.
    [[nodiscard]] QString encrypt(const QString& plain) const;
    // The plain text of a stored value: a sealed one opened, any other as it stands;
    // nothing when a value of the sealed form does not open under this key (another key,
    // damaged).
    [[nodiscard]] std::optional<QString> decrypt(const QString& stored) const;
    // The plain text of a value sealed under this key; nothing for any other value.
    [[nodiscard]] std::optional<QString> open(const QString& stored) const;

    // Whether a stored value has the form of a sealed one: the marker, then the base64 of a
    // nonce and a box. A value in clear may begin with the marker and still not have it.
    [[nodiscard]] static bool isSealed(const QString& stored);

    // Whether the key is the demonstration key, published with the program: what is sealed
    // under it is not secret.
    [[nodiscard]] bool usesDemoKey() const;

private:
    explicit CredentialCipher(QByteArray key);

    QByteArray m_key;
};

} // namespace finance
