#include "WaitingStatement.h"

#include <sqlite3.h>

#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

constexpr std::chrono::microseconds kRowWait { 250 };

// test_wait(µs): waits and answers 1. Not deterministic, so SQLite calls it for every row.
void waitFor(sqlite3_context* context, int, sqlite3_value** values)
{
    std::this_thread::sleep_for(std::chrono::microseconds(sqlite3_value_int64(values[0])));
    sqlite3_result_int(context, 1);
}

int addWaitFunction(sqlite3* db, const char**, const sqlite3_api_routines*)
{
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
    const qint64 rows = std::chrono::microseconds(wait).count() / kRowWait.count() + 1;
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "SELECT COUNT(test_wait(%2)) FROM n")
        .arg(rows)
        .arg(kRowWait.count());
}

} // namespace testing_support
