#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// A text as a field of a file for outside readers (NF-e text, EFD, slip file) carries it: every
// blank becomes a space, each run of them folds to one, and the text is trimmed at both ends.
// A blank is a C0 control character (U+0000 to U+001F: TAB, CR, LF …), DEL, every character
// Unicode calls white space (the no-break space U+00A0 of pasted text, U+2000 to U+200A,
// U+202F, U+3000 …), and the file's own field separator when it names one ("|"). So no value
// splits a line or a field, glues two words, hides a character or begins or ends with a blank,
// which the readers' text patterns refuse. A text of blanks alone gives the empty text.
[[nodiscard]] QString fileFieldText(QStringView text, QChar separator = QChar());

// Whether fileFieldText would give the text back unchanged.
[[nodiscard]] bool isFileFieldText(QStringView text, QChar separator = QChar());

} // namespace platform
