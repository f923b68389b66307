#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace common {

// A file read whole from disk to be kept in a database column: its exact bytes, or the
// message saying why it could not be read (naming the file).
struct WholeFile {
    std::optional<QByteArray> bytes;
    QString refusal;
};

// Reads the file at path; an empty path or one that names no readable file gives no bytes.
[[nodiscard]] WholeFile readWholeFile(const QString& path);

} // namespace common
