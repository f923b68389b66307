#pragma once

#include <QString>

namespace platform {

// A text fit to be one file name: the characters no file name may hold on the workstations
// ("/", "\", ":", "*", "?", the double quote, "<", ">", "|" and control characters) become
// `replacement` ("_" unless a file's own convention says otherwise), so a stored
// "11.222.333/0001-81" never makes a sub-folder.
[[nodiscard]] QString safeFileName(const QString& text, QChar replacement = QLatin1Char('_'));

} // namespace platform
