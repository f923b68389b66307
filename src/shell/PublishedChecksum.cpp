/*
 * Fetches a small checksum text over HTTPS, takes the SHA-256 from its first word, and hashes
 * local files into the same lower-case hex form, so both digests compare as plain strings. An
 * empty digest means failure in parsing and hashing alike, so callers must rule it out before
 * comparing.
 */
#include "shell/PublishedChecksum.h"

#include "platform/net/FileTransfer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace shell {

namespace {
constexpr qint64 maxChecksumBytes = 4096;
}

UpdateOutcome PublishedChecksum::fetch(
    const QUrl& url, const QString& folder, const QString& forName, const UpdateSources& sources, QString& digest)
{
    platform::TransferOptions options;
    options.certificateAuthorities = sources.certificateAuthorities;
    options.progress = sources.progress;
    options.httpsOnly = true;
    options.maxBytes = maxChecksumBytes;
    const QString file = QDir(folder).filePath(forName + QLatin1String(suffix));
    const platform::TransferResult fetched = platform::FileTransfer::download(url, file, options);
    if (!fetched.ok())
        return UpdateOutcome::failure(
            QStringLiteral("Não foi possível obter a soma de verificação de %1.\n%2").arg(forName, fetched.description),
            fetched.error == platform::TransferError::NoConnection);
    // A file that cannot be opened again leaves the digest empty and so ends in the same failure
    // as malformed text.
    QFile published(file);
    digest = published.open(QIODevice::ReadOnly) ? parse(published.readAll()) : QString();
    if (digest.isEmpty())
        return UpdateOutcome::failure(QStringLiteral("A soma de verificação publicada para %1 não é válida.").arg(forName));
    return UpdateOutcome::success();
}

QString PublishedChecksum::sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString PublishedChecksum::parse(const QByteArray& text)
{
    // The closing group refuses a 65th hex digit, so a longer run is not cut down to 64; the file
    // name after the space is ignored.
    static const QRegularExpression digest(QStringLiteral("^\\s*([0-9A-Fa-f]{64})(\\s|$)"));
    const QRegularExpressionMatch match = digest.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

} // namespace shell
