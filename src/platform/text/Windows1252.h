#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// Text in the Windows-1252 code page, as the outside tools of the old workstations read their
// files, held to the characters it shares with Latin-1 (FileCharacters.h): any other is written
// as its plain equivalent ("ő" gives "o", "€" gives "EUR") or left out, never as a "?" and
// never as a byte 0x80 to 0x9F, which a Latin-1 reader takes for a control character. Every
// field has passed fileFieldText already; this holds the rest of a line to the same rule, so a
// "?" in a file is always one a value held.
[[nodiscard]] QByteArray toWindows1252(const QString& text);

// The same bytes appended to `bytes`, for files built line by line.
void appendWindows1252(QByteArray& bytes, QStringView text);

} // namespace platform
