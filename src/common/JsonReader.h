#pragma once

#include "common/JsonValue.h"

#include <QStringView>

namespace common {

// Reads the JSON answers of web services, leniently: comments ("//" to the end of the
// line, "/*" to "*/"), blanks and parentheses between tokens, strings and keys in single
// quotes, keys without quotes and members without commas are accepted. It never throws
// and never hangs; a malformed text gives what was read up to the fault:
//   - a dictionary for a text whose first token is "{", a list for "[", otherwise Empty
//     (no object); whatever follows the first object or array is not looked at;
//   - a value that cannot be read (a stray character, a malformed or out-of-range
//     number, nesting deeper than 512 levels) or a key repeated in one object ends that
//     object or list, and every one around it, keeping what was read before;
//   - a word that is not true, false or null reads as false (t..., f...) or Empty
//     (n...); inside an object the next key then starts at that word, inside a list the
//     word is passed over.
// Numbers become exact decimals ("1.5" is one and a half on any workstation); keys know
// no escapes; a key that is already in its object keeps its first value.
[[nodiscard]] JsonValue JSON_PARSE(QStringView text);

} // namespace common
