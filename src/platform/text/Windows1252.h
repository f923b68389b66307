#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// Text in the Windows-1252 code page, as the outside tools of the old workstations read
// their files. A letter the code page lacks is written as its unaccented base letter when it
// has one ("ő" gives "o"); any other character it lacks becomes "?".
[[nodiscard]] QByteArray toWindows1252(const QString& text);

// The same bytes appended to `bytes`, for files built line by line.
void appendWindows1252(QByteArray& bytes, QStringView text);

} // namespace platform
