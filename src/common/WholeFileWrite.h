#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// Writes the bytes to a temporary file beside path and renames it over path once complete,
// so an existing file is replaced whole and a failed write leaves it as it was and no partial
// file behind. The reason when it failed, empty otherwise.
[[nodiscard]] QString writeFileWhole(const QString& path, const QByteArray& bytes);

} // namespace common
