#pragma once

#include "common/JsonValue.h"

#include <QString>

namespace common {

// Writes a value as JSON without blanks or line breaks. Empty (no object) gives the empty
// text, which is how callers learn that JSON_PARSE found nothing usable; inside a
// dictionary or list it is written as null so the text stays valid JSON. Numbers are
// written with a point and no trailing zeros ("1.5"), dates as "dd/mm/yyyy" (plus
// " HH:mm:ss" when the time is not midnight). In texts, quotation mark, backslash, slash
// and the control characters are escaped, and every code unit outside printable ASCII is
// written as "\u" and four upper-case hexadecimal digits. Keys are written as they are,
// except that a quotation mark, a backslash or a control character in them is escaped.
[[nodiscard]] QString JSON_TO_STRING(const JsonValue& value);

} // namespace common
