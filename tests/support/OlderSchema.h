#pragma once

#include "platform/data/Database.h"

namespace testing_support {

// The schema version before keys were given once.
constexpr int kBeforeKeysGivenOnce = 17;

// Brings a new database to the schema as the program before keys were given once made it: on
// SQLite every table keyed by the bare row id, which gives the key of a deleted last row again,
// so that the next upgrade makes every table again. Elsewhere the schema at that version.
void migrateAsBeforeKeysGivenOnce(platform::Database& db);

// Fills the SQLite file (made by the schema, no connection open on it) with the rows of a
// company of `titles` titles, in the proportions of one that has run for years: a partner for
// every 50 titles, an item for every 100, five warehouses, half the titles settled once, as
// many stock movements as titles. SQLite's own API, in one transaction: a million titles in
// seconds.
void fillCompanyRows(const QString& file, int titles);

} // namespace testing_support
