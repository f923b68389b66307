#pragma once

#include "platform/data/Database.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace testing_support {

// A fresh, empty database for one test on the engine named by QUINTARA_TEST_ENGINE
// ("sqlite", the default, or "postgres"), dropped when the test ends. PostgreSQL is reached
// through QUINTARA_PG_HOST, QUINTARA_PG_PORT, QUINTARA_PG_USER and QUINTARA_PG_PASSWORD; when it
// cannot be reached the test fails, it is never skipped.
// A database to start from instead of an empty one: a SQLite file to copy, or a PostgreSQL
// database to use as the template of the new one.
struct DatabaseTemplate {
    QString sqliteFile;
    QString postgresDatabase;
};

class TestDatabase {
public:
    TestDatabase();
    explicit TestDatabase(const DatabaseTemplate& from);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    platform::Database& db() { return *m_db; }
    // Hands the connection over (to a session); the database is still dropped at the end.
    std::unique_ptr<platform::Database> takeConnection() { return std::move(m_db); }
    const platform::ConnectionSettings& settings() const { return m_settings; }
    // A second connection to the same database, as another workstation would have.
    std::unique_ptr<platform::Database> openAnother() const;
    // On PostgreSQL, waits (up to 10 s) until a session of this database waits for a lock, as
    // a second workstation queued behind a row does; whether one did. SQLite shows no such
    // wait: true at once.
    [[nodiscard]] bool waitForLockWaiter() const;
    // On PostgreSQL, how many sessions of this database are open (0 on SQLite).
    [[nodiscard]] int sessionsOpen() const;
    // On PostgreSQL, how many deadlocks the server has broken in this database, read once no
    // more than `sessionsKept` sessions are left (a session reports its count as it ends);
    // nothing on SQLite, which has no deadlocks to break.
    [[nodiscard]] std::optional<qint64> deadlocksBroken(int sessionsKept) const;

    static platform::Engine engine();
    static QString engineName();

private:
    QTemporaryDir m_folder;
    platform::ConnectionSettings m_settings;
    std::unique_ptr<platform::Database> m_db;
};

// The PostgreSQL server the tests use, for tests that manage databases themselves.
platform::ConnectionSettings postgresServerSettings(const QString& database);

} // namespace testing_support
