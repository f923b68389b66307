#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Text in the Windows-1252 code page, as the outside tools of the old workstations read
// their files; a character the code page lacks becomes "?".
[[nodiscard]] QByteArray toWindows1252(const QString& text);

} // namespace platform
