#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes the whole file or nothing: the bytes go to a temporary file beside `path`, which
// replaces an existing file only once complete. Returns the empty text on success, else the
// system's reason (a missing folder, no permission, a full disk); the older file at `path`,
// if any, then keeps its bytes.
[[nodiscard]] QString writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace platform
