#pragma once

#include "shell/ReportFiles.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace shell {

// The SHA-256 published beside a download ("<file>.sha256", as sha256sum writes it), fetched
// over HTTPS only: what the trust in a downloaded program or report archive rests on.
class PublishedChecksum {
public:
    static constexpr const char* suffix = ".sha256";

    // Fetches the checksum file at url into folder and reads its digest into digest. A failure
    // carries the user's text naming the file the checksum is for.
    [[nodiscard]] static UpdateOutcome fetch(
        const QUrl& url, const QString& folder, const QString& forName, const UpdateSources& sources, QString& digest);

    // Lower-case hex SHA-256 of a file; empty when it cannot be read.
    [[nodiscard]] static QString sha256OfFile(const QString& path);

    // The digest a checksum file publishes: its first word, 64 hex digits. Empty when the text
    // holds no such digest.
    [[nodiscard]] static QString parse(const QByteArray& text);
};

} // namespace shell
