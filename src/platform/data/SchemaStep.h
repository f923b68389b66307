#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform {

class SchemaWriter;

// One numbered change of the database. Steps run in ascending order, each in its own
// transaction, and each exactly once per database.
struct SchemaStep {
    int version = 0;
    QString description;
    std::function<void(SchemaWriter&)> apply;
    // The step makes tables again (SchemaWriter::rebuildTable). Where the engine asks for it
    // (SQLite) it then runs with the references unchecked from before its transaction begins,
    // and they are checked whole before it commits.
    bool rebuildsTables = false;
};

using SchemaSteps = std::vector<SchemaStep>;

} // namespace platform
