#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace net_testing {

struct ZipEntry {
    QString name;
    QByteArray content {};
    // Unix mode with its file type (e.g. 0120777 for a link); 0 leaves libzip's default.
    unsigned mode = 0;
};

// Writes an archive with exactly these entry names, hostile ones included; false on failure.
[[nodiscard]] bool writeZip(const QString& path, const std::vector<ZipEntry>& entries);

} // namespace net_testing
