/*
 * Saves bytes through QSaveFile, which puts the new content at the path only on commit().
 */
#include "common/WholeFileWrite.h"

#include <QSaveFile>

namespace common {

QString writeFileWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // A short write counts as failure, and commit() is not reached after one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        return file.errorString();
    }
    return {};
}

} // namespace common
