#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quality {

// Writes a private preview copy of stored bytes (see PreviewFolder) and gives its path; a copy
// that cannot be written is told to the user and gives nothing. Empty bytes write no file and
// give the empty path.
[[nodiscard]] std::optional<QString> writePreviewCopy(const QByteArray& bytes, const QString& suffix);

} // namespace quality
