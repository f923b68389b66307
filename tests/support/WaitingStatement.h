#pragma once

#include "platform/data/Dialect.h"

#include <QString>

#include <chrono>

namespace platform {
class Database;
}

namespace testing_support {

// A statement that takes at least `wait` by waiting, not by work, so that no machine shortens it
// and a busy one only lengthens it a little: the server's own sleep on PostgreSQL; on SQLite,
// which has none, rows that each wait 250 µs in a function of the tests' own, added to every
// connection the test program opens, between which SQLite's progress handler (the statement
// time-out) still runs. It answers the count of its waits.
QString waitingStatement(platform::Engine engine, std::chrono::milliseconds wait);

// Called in a transaction of `db`, on the thread that runs it: its COMMIT takes at least `wait`
// longer, by waiting, as a COMMIT that writes much to a slow disk does. On PostgreSQL a check the
// server defers to the COMMIT sleeps; on SQLite a commit hook of the tests' own, on every
// connection the test program opens, waits at the next COMMIT of this thread.
void delayCommit(platform::Database& db, std::chrono::milliseconds wait);

} // namespace testing_support
