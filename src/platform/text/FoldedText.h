#pragma once

#include <QString>

namespace platform {

// A name as a reader compares it: accents dropped ("São" gives "sao", "ç" gives "c") and case
// folded. Names are found and ordered on this key in the program, so that both database engines
// agree and "SAO PAULO" finds "São Paulo".
[[nodiscard]] QString foldedText(const QString& text);

// The order of a Portuguese list: by the folded text, then by the text itself, so that names
// equal but for accents or case keep one order everywhere.
[[nodiscard]] bool foldedLess(const QString& left, const QString& right);

} // namespace platform
