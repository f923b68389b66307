#pragma once

#include "platform/data/Database.h"

namespace testing_support {

// The schema version before keys were given once.
constexpr int kBeforeKeysGivenOnce = 17;

// Brings a new database to the schema as the program before keys were given once made it: on
// SQLite every table keyed by the bare row id, which gives the key of a deleted last row again,
// so that the next upgrade makes every table again. Elsewhere the schema at that version.
void migrateAsBeforeKeysGivenOnce(platform::Database& db);

} // namespace testing_support
