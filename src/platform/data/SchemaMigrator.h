#pragma once

#include "platform/data/SchemaStep.h"

namespace platform {

class Database;
class SchemaProgress;

// Brings a database to the latest schema version. The version reached is kept in the table
// SCHEMA_VERSION; a new database starts at 0. A step that fails rolls back whole and stops
// the upgrade; the steps before it stay applied. An upgrade is not a clerk's save: its steps
// run without the clerk's time-outs and wait for other workstations' locks as long as needed
// (LiftedTimeouts), and so do the reads and writes of the version around them.
class SchemaMigrator {
public:
    SchemaMigrator(Database& db, SchemaSteps steps);

    int latestVersion() const;
    int currentVersion();
    // How many steps migrate(target) would apply now; throws as it would for a newer database.
    int pendingSteps(int target = 0);
    // Told of every step, table, wait and statement of the upgrades that follow (null: nobody).
    void setProgress(SchemaProgress* progress) { m_progress = progress; }
    // Applies every step above the current version, up to `target` (the latest when 0).
    // Returns how many steps ran; throws DatabaseError on failure, and when the database is
    // newer than this program.
    int migrate(int target = 0);

private:
    void ensureVersionTable();
    // The version stored, read on the connection as it is.
    int storedVersion();
    // The current version, refused when newer than this program.
    int versionToUpgrade();
    std::vector<const SchemaStep*> stepsAbove(int current, int target) const;
    void apply(const SchemaStep& step);
    void commitStep(const SchemaStep& step);

    Database& m_db;
    SchemaSteps m_steps;
    SchemaProgress* m_progress = nullptr;
};

} // namespace platform
