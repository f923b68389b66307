#include "finance/CredentialCipher.h"

#include "common/Configuration.h"
#include "common/Sodium.h"

#include <QStringDecoder>

#include <sodium.h>

#include <stdexcept>

namespace finance {

namespace {

const QString kMarker = QStringLiteral("sbx1:");
// The key of the demonstration configuration (config/Quintara_Config.demo.INI).
const QByteArray kDemoKey = QByteArrayLiteral("4SXA/1fTqUm46JVx/qEWWn6wyA7qwDFb72uQkJMC4ko=");

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// The sealed form split into nonce and box; nothing when the text does not have that form.
std::optional<QByteArray> sealedBytes(const QString& stored)
{
    if (!stored.startsWith(kMarker))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kMarker.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

CredentialCipher::CredentialCipher(QByteArray key)
    : m_key(std::move(key))
{
}

CredentialCipher::~CredentialCipher()
{
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), static_cast<size_t>(m_key.size()));
}

std::optional<CredentialCipher> CredentialCipher::fromBase64Key(const QString& base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kKeyBytes)
        return std::nullopt;
    static_assert(kKeyBytes == crypto_secretbox_KEYBYTES);
    return CredentialCipher(decoded.decoded);
}

std::optional<CredentialCipher> CredentialCipher::fromConfiguration(const QString& iniFile)
{
    return fromBase64Key(common::LER_INI(QStringLiteral("Credenciais"), QStringLiteral("Chave"), iniFile));
}

bool CredentialCipher::isSealed(const QString& stored)
{
    return sealedBytes(stored).has_value();
}

bool CredentialCipher::usesDemoKey() const
{
    return m_key == QByteArray::fromBase64(kDemoKey);
}

QString CredentialCipher::encrypt(const QString& plain) const
{
    common::startSodium();
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, bytes(message), static_cast<unsigned long long>(message.size()), out,
                          bytes(m_key));
    return kMarker + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> CredentialCipher::decrypt(const QString& stored) const
{
    if (std::optional<QString> plain = open(stored))
        return plain;
    if (isSealed(stored))
        return std::nullopt;
    return stored;
}

std::optional<QString> CredentialCipher::open(const QString& stored) const
{
    const std::optional<QByteArray> sealed = sealedBytes(stored);
    if (!sealed)
        return std::nullopt;
    common::startSodium();
    const qsizetype header = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    QByteArray message(sealed->size() - header, Qt::Uninitialized);
    const unsigned char* nonce = bytes(*sealed);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed->size() - crypto_secretbox_NONCEBYTES), nonce, bytes(m_key))
        != 0)
        return std::nullopt;
    // Exactly as sealed: QString::fromUtf8 would drop a leading U+FEFF as a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString plain = decoder.decode(message);
    if (decoder.hasError())
        return std::nullopt;
    return plain;
}

} // namespace finance
