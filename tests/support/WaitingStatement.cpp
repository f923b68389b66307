/*
 * Makes statements and commits last a chosen time, so tests can act while one is running.
 * PostgreSQL has pg_sleep for this; SQLite gets a function and a commit hook, registered for each
 * connection opened after this file's statics are set up.
 */
#include "WaitingStatement.h"

#include "platform/data/Database.h"

#include <sqlite3.h>

#include <stdexcept>
#include <thread>
#include <utility>

namespace testing_support {

namespace {

constexpr std::chrono::microseconds kRowWait { 250 };

// test_wait(µs): waits and answers 1. Not deterministic, so SQLite calls it for every row.
void waitFor(sqlite3_context* context, int, sqlite3_value** values)
{
    std::this_thread::sleep_for(std::chrono::microseconds(sqlite3_value_int64(values[0])));
    sqlite3_result_int(context, 1);
}

// What the next COMMIT on this thread waits (delayCommit).
thread_local std::chrono::milliseconds t_commitDelay { 0 };

// Takes the delay and sets it back to zero, so just one commit waits; later ones sleep for
// nothing.
int waitAtCommit(void*)
{
    std::this_thread::sleep_for(std::exchange(t_commitDelay, std::chrono::milliseconds { 0 }));
    return 0; // the COMMIT goes on
}

// Runs as each connection opens; a result other than SQLITE_OK makes that opening fail.
int addWaitFunction(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    (void)sqlite3_commit_hook(db, &waitAtCommit, nullptr);
    return sqlite3_create_function_v2(db, "test_wait", 1, SQLITE_UTF8, nullptr, &waitFor, nullptr, nullptr, nullptr);
}

// Before any connection opens: the program's own connections get the function too.
const int added = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&addWaitFunction));

} // namespace

QString waitingStatement(platform::Engine engine, std::chrono::milliseconds wait)
{
    if (engine == platform::Engine::Postgres)
        return QStringLiteral("SELECT pg_sleep(%1)").arg(double(wait.count()) / 1000.0);
    if (added != SQLITE_OK)
        throw std::runtime_error("SQLite took no function for the tests' waits");
    // The wait is spread over rows of 250 µs, between which SQLite can notice an interrupt. For
    // 100 ms that is 100000 / 250 + 1 = 401 rows; the extra one makes up for the division rounding
    // down.
    const qint64 rows = std::chrono::microseconds(wait).count() / kRowWait.count() + 1;
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "SELECT COUNT(test_wait(%2)) FROM n")
        .arg(rows)
        .arg(kRowWait.count());
}

// On SQLite this must be called on the thread that will commit. On PostgreSQL it must be called
// inside the open transaction: outside one, ON COMMIT DROP would remove the table at once.
void delayCommit(platform::Database& db, std::chrono::milliseconds wait)
{
    if (db.engine() == platform::Engine::Sqlite) {
        if (added != SQLITE_OK)
            throw std::runtime_error("SQLite took no commit hook for the tests' waits");
        t_commitDelay = wait;
        return;
    }
    db.executeUnprepared(QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.test_wait_at_commit() RETURNS trigger LANGUAGE plpgsql "
                                        "AS $$ BEGIN PERFORM pg_sleep(%1); RETURN NULL; END $$")
                             .arg(double(wait.count()) / 1000.0));
    db.executeUnprepared(QStringLiteral("CREATE TEMP TABLE TEST_WAIT_AT_COMMIT (X INTEGER) ON COMMIT DROP"));
    // Being deferred, the trigger fires at COMMIT and not at the insert.
    db.executeUnprepared(QStringLiteral("CREATE CONSTRAINT TRIGGER TEST_WAIT_AT_COMMIT AFTER INSERT ON TEST_WAIT_AT_COMMIT "
                                        "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION pg_temp.test_wait_at_commit()"));
    // This row is what queues the trigger; without it the commit would not wait.
    db.executeUnprepared(QStringLiteral("INSERT INTO TEST_WAIT_AT_COMMIT VALUES (1)"));
}

} // namespace testing_support
