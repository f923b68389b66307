#pragma once

#include "TestDatabase.h"

namespace platform {
class Database;
}

namespace testing_support {

// Brings a fresh test database to the whole schema of the program, reference rows included.
void createFullSchema(platform::Database& db);

// A database with the whole schema, built once per test program (and cluster) and copied for each test
// (much faster than creating the schema again): `TestDatabase database(fullSchemaTemplate());`
const DatabaseTemplate& fullSchemaTemplate();

} // namespace testing_support
