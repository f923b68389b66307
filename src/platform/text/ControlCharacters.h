#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// A text as a field of a file for outside readers (NF-e text, EFD, slip file) carries it, the
// one routine every such field passes. The text is composed first (Unicode NFC), so a letter
// pasted as its base and its marks is one letter. Every blank becomes a space, each run of them
// folds to one, and the text is trimmed at both ends. A blank is a control character (C0: TAB,
// CR, LF …, DEL, C1), every character Unicode calls white space (the no-break space U+00A0 of
// pasted text, U+2000 to U+200A, U+202F, U+3000 …), and the file's own field separator when it
// names one ("|"). Every other character the files do not hold as it is (FileCharacters.h)
// is written as its plain equivalent ("Œ" gives "OE", "—" gives "-", curly quotes straight
// ones) or left out: format characters (U+200B to U+200D, U+2060, U+FEFF …), the soft hyphen,
// an emoji. So no value splits a line or a field, glues two words, hides a character, begins or
// ends with a blank, or holds a character a reader takes for another, which the readers' text
// patterns refuse. A text of blanks and such characters alone gives the empty text.
[[nodiscard]] QString fileFieldText(QStringView text, QChar separator = QChar());

// Whether fileFieldText would give the text back unchanged.
[[nodiscard]] bool isFileFieldText(QStringView text, QChar separator = QChar());

} // namespace platform
