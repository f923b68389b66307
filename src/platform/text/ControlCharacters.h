#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// A text as a field of a file for outside readers (NF-e text, EFD, slip file) carries it: every
// C0 control character (U+0000 to U+001F: TAB, CR, LF, VT, FF …) and DEL becomes a space, a CR
// LF pair included, each run of spaces folds to one, and the text is trimmed at both ends. So no
// value splits a line, glues two words, hides a character or begins or ends with a blank, which
// the readers' text patterns refuse. A text of blanks alone gives the empty text.
[[nodiscard]] QString fileFieldText(QStringView text);

// Whether fileFieldText would give the text back unchanged.
[[nodiscard]] bool isFileFieldText(QStringView text);

} // namespace platform
