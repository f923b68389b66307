#pragma once

#include "TestDatabase.h"

#include "platform/data/Database.h"

#include <atomic>
#include <memory>
#include <thread>

namespace testing_support {

// Makes the database refuse writes of the table on the event ("INSERT", "UPDATE"), as a full
// disk or a lost connection would, on either engine: every such write, or only those for which
// condition holds (SQL over the new row NEW and the table). The condition is test text, never a
// value.
void failWritesOf(platform::Database& db, const QString& table, const QString& event, const QString& condition = {});
// The table's writes go through again.
void stopFailingWritesOf(platform::Database& db, const QString& table);

// PostgreSQL: the server process that serves the connection.
qint64 backendOf(platform::Database& db);
// Ends server processes from a connection of its own (pg_terminate_backend), as a server
// restart or an administrator does: the one given, or every one of the database but the
// caller's own.
void endBackend(const TestDatabase& database, qint64 backend);
void endEveryBackend(const TestDatabase& database);

// PostgreSQL: ends the backend, on a thread of its own, once it waits for a lock another
// connection holds, which catches a unit of work in its middle. Joined at its end.
class BackendEnderOnWait {
public:
    BackendEnderOnWait(const TestDatabase& database, qint64 backend);
    ~BackendEnderOnWait();
    BackendEnderOnWait(const BackendEnderOnWait&) = delete;
    BackendEnderOnWait& operator=(const BackendEnderOnWait&) = delete;
    // Whether the backend was found waiting and ended.
    bool ended();

private:
    std::unique_ptr<platform::Database> m_watcher;
    std::atomic<bool> m_ended { false };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// Another workstation holding what a write needs, until release() or its end: on PostgreSQL
// the row (SELECT ... FOR UPDATE in an open transaction), on SQLite the file (a writer's
// BEGIN IMMEDIATE).
class HeldRow {
public:
    HeldRow(const TestDatabase& database, const QString& table, const QString& keyColumn, qint64 key);
    ~HeldRow();
    HeldRow(const HeldRow&) = delete;
    HeldRow& operator=(const HeldRow&) = delete;
    void release();

private:
    std::unique_ptr<platform::Database> m_other;
    bool m_held = false;
};

} // namespace testing_support
