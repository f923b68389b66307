#pragma once

#include "common/LookupEngine.h"

namespace platform {
class ComboBox;
class Database;
} // namespace platform

// Filling combo boxes from the lookup lists, on the session's database.
namespace common {

// The session's database and logged company, as the combo routines use them.
[[nodiscard]] platform::Database& lookupDatabase();
[[nodiscard]] qint64 lookupCompany();

// Replaces the box's entries by the list, each entry carrying its key, and leaves its text
// empty with nothing selected. The box is cleared only once the query has run, so a query
// that fails (the error goes to the caller) leaves the old entries.
void fillCombo(platform::ComboBox& combo, platform::Database& db, const LookupSpec& spec);
void fillCombo(platform::ComboBox& combo, const LookupSpec& spec);
// The same for the lists whose errors are ignored: a list that cannot be read leaves the
// box empty, and nothing is shown.
void fillComboIgnoringErrors(platform::ComboBox& combo, const LookupSpec& spec);

} // namespace common
