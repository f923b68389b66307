#pragma once

#include <QString>

namespace platform {

// What an upgrade of the database tells as it goes, for a window to show it; every call does
// nothing unless overridden. Called on the thread that runs the upgrade, except waiting(), which
// may come from a watcher thread of the connection's own.
class SchemaProgress {
public:
    virtual ~SchemaProgress() = default;

    // Step `step` of the `steps` the upgrade applies (both from 1) begins.
    virtual void stepStarted(int step, int steps) { (void)step, (void)steps; }
    // Within the step, table `table` of `tables` begins (from 1).
    virtual void tableStarted(int table, int tables, const QString& name) { (void)table, (void)tables, (void)name; }
    // The rows of the table begun copied so far, of `rows`: 0 before its copy starts, then again
    // after each batch of it, so that a large table's copy is seen to move.
    virtual void rowsCopied(qint64 copied, qint64 rows) { (void)copied, (void)rows; }
    // Whether the step waits for what another workstation holds (a row, a table, the file).
    virtual void waiting(bool waiting) { (void)waiting; }
    // A schema statement of the step, or the step's COMMIT, is about to go.
    virtual void statementStarting(const QString& sql) { (void)sql; }
};

} // namespace platform
