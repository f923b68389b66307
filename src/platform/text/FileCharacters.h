#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The characters the files for outside readers (NF-e text, EFD, slip file) carry as they are:
// printable ASCII and the printable Latin-1 letters and signs (U+00A0 to U+00FF) but the soft
// hyphen and the three letters whose capital is not one of them: the micro sign "µ" (its
// capital is the Greek "Μ"), the sharp s "ß" ("SS") and "ÿ" ("Ÿ"). They are characters
// Windows-1252, the files' code page, shares with Latin-1, so every reader takes their bytes
// alike, and none is a byte 0x80 to 0x9F. A text of them upper-cases to as many of them, so a
// field cut and then upper-cased never passes its length and loses no character.
[[nodiscard]] bool isFileCharacter(char32_t code);

// What the files write for a character outside that set: its plain equivalent, made of file
// characters alone ("Œ" gives "OE", "—" gives "-", "’" gives "'", "…" gives "...", "€" gives
// "EUR", "ő" gives "o", "ﬁ" gives "fi", "µ" gives "u", "ß" gives "ss", "ÿ" gives "y"), or the
// empty text when it has none (a format character such as U+200B or U+FEFF, the soft hyphen,
// a lone accent mark, an emoji, a letter of another script). A file character gives itself.
// Never a "?" in place of a character.
[[nodiscard]] QString plainEquivalent(char32_t code);

// The text with every character outside that set written as its plain equivalent or left out,
// composed first (Unicode NFC) so that a letter pasted as its base and its marks ("c" and
// U+0327) is the one letter it makes ("ç"). Blanks and control characters stay as they are, for
// the field routine (fileFieldText) to fold: "Conceic\u0327a\u0303o \u2014 Œ" gives
// "Conceição - OE".
[[nodiscard]] QString plainFileText(QStringView text);

// Whether plainFileText would give the text back unchanged without having to look at it.
[[nodiscard]] bool isPlainFileText(QStringView text);

} // namespace platform
