/*
 * Opens, writes and commits in that order, returning the system's reason at the first step that
 * fails; the commit puts the new bytes at the path.
 */
#include "platform/text/FileWriting.h"

#include <QSaveFile>

namespace platform {

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Copied first, since cancelWriting sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace platform
