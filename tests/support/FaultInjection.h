#pragma once

#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/data/LibPq.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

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
// PostgreSQL: libpq's connection behind the program's connection, to send statements on its
// session behind its back (as a connection pooler does between two uses of the session).
PGconn* sessionOf(platform::Database& db);
// libpq's connection behind the one connection the program holds to `port` (a pooler's, whose
// server process is none of the client's to tell); nullptr when there is none.
PGconn* sessionOnPort(int port);
// Waits (a few seconds at most) until the end of the connection, closed by the server or a
// pooler, has reached the program's end of it, read by nothing yet: the connection ended while it
// sat idle. False when it never did.
bool awaitLinkEnded(PGconn* session);
// Ends server processes from a connection of its own (pg_terminate_backend), as a server
// restart or an administrator does: the one given, or every one of the database but the
// caller's own.
void endBackend(const TestDatabase& database, qint64 backend);
void endEveryBackend(const TestDatabase& database);
// Waits (a few seconds at most) until the server process is gone from the server's list, as
// read on the connection given (another than the process's own).
void awaitBackendGone(platform::Database& admin, qint64 backend);

// PostgreSQL: the id of the transaction the server process runs, as the server lists it, read
// on a connection of its own made with the settings (on any thread); 0 when it runs none that
// took an id.
quint64 transactionOf(const platform::ConnectionSettings& server, qint64 backend);
// PostgreSQL: another workstation's units of work on the connection, each taking a transaction
// id and committing; their ids, in the form transactionOf gives them.
std::vector<quint64> commitUnits(platform::Database& other, int units);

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

// Server processes stopped by a test are resumed (SIGCONT) a minute on by a process of their own,
// should the test's process die before it resumes them.
void resumeLater(const std::vector<qint64>& pids);

// PostgreSQL: a server process stopped (SIGSTOP) as a hung server is: it holds its connection
// open and its host acknowledges every packet, but nothing is answered. Resumed (SIGCONT) by
// resume() or at the end of the scope, whatever the test met; and by a process of its own
// after a while, should the test's process die first. Throws when the process cannot be
// stopped (a server on another host): such a test fails, it never passes unchecked.
class StoppedProcess {
public:
    explicit StoppedProcess(qint64 pid);
    ~StoppedProcess();
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;
    void resume();

private:
    qint64 m_pid;
    bool m_stopped = false;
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
