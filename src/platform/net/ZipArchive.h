#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct ZipLimits {
    qint64 maxEntries = 20000;
    qint64 maxTotalBytes = qint64(1) << 30;
};

struct ZipResult {
    bool ok = false;
    // pt-BR, for the user; empty on success.
    QString description {};
    // The files written, relative to the target folder.
    QStringList files {};
};

// Unpacks zip archives from outside with libzip, defensively. Every entry is checked before
// anything is written: an absolute name, a drive letter, a ".." step, a link or other special
// file, a repeated name or sizes past the limits refuse the whole archive. Files are written
// under a temporary name and renamed when complete; a file that is already in the target is
// never overwritten. When unpacking fails half-way, the files and folders this call created
// are removed again, and nothing else is touched.
class ZipArchive {
public:
    // targetFolder must exist.
    [[nodiscard]] static ZipResult extractAll(const QString& archivePath, const QString& targetFolder, const ZipLimits& limits = {});

    // The entry name as a path below the target folder ("/" separators, no "." steps), or the
    // empty text when the name could lead outside it or is not a usable name.
    [[nodiscard]] static QString safeRelativePath(const QString& entryName);
};

} // namespace platform
