#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The text as a field of a file for outside readers may carry it, without any C0 control
// character (U+0000 to U+001F: TAB, CR, LF, VT, FF …) nor DEL. Between words a run of them,
// with the spaces beside it, becomes one space, so the words stay apart; at either end of the
// text the control characters alone go and the spaces stay as they were, since each field is
// trimmed (or not) before it reaches here. Nothing else changes.
[[nodiscard]] QString controlCharactersAsSpaces(QStringView text);

// Whether the text holds one of them.
[[nodiscard]] bool hasControlCharacter(QStringView text);

} // namespace platform
