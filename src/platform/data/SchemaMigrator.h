#pragma once

#include "platform/data/SchemaStep.h"

namespace platform {

class Database;

// Brings a database to the latest schema version. The version reached is kept in the table
// SCHEMA_VERSION; a new database starts at 0. A step that fails rolls back whole and stops
// the upgrade; the steps before it stay applied.
class SchemaMigrator {
public:
    SchemaMigrator(Database& db, SchemaSteps steps);

    int latestVersion() const;
    int currentVersion();
    // Applies every step above the current version, up to `target` (the latest when 0).
    // Returns how many steps ran; throws DatabaseError on failure, and when the database is
    // newer than this program.
    int migrate(int target = 0);

private:
    void ensureVersionTable();

    Database& m_db;
    SchemaSteps m_steps;
};

} // namespace platform
