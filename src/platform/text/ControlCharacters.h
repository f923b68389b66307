#pragma once

#include <QString>

namespace platform {

// The text without any C0 control character (U+0000 to U+001F: TAB, CR, LF, VT, FF …) nor
// DEL: what a field of a file for outside readers may not carry.
[[nodiscard]] QString withoutControlCharacters(const QString& text);

// Whether the text holds one of them.
[[nodiscard]] bool hasControlCharacter(const QString& text);

} // namespace platform
