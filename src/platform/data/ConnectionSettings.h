#pragma once

#include <QString>

#include <chrono>

namespace platform {

// Where the company database lives. For SQLite only `database` (the file) matters.
struct ConnectionSettings {
    QString driver = QStringLiteral("QSQLITE");
    QString host;
    int port = 0; // 0: the driver's default
    QString database;
    QString user;
    QString password;
    // PostgreSQL's sslmode ("disable" … "verify-full"); empty: the driver's default.
    QString sslMode;
    int connectTimeoutSeconds = 10;
    int statementTimeoutSeconds = 10;
    // PostgreSQL: how long the server keeps a unit that has gone quiet inside it before ending it
    // (a COMMIT the network swallowed): the bound on an unknown outcome while the server is up.
    int idleUnitSeconds = 60;
    // SQLite: pages kept in memory per connection (its own default is 2 MB, which a year of
    // titles outgrows), and how much of the file is read through memory mapping where the
    // platform has it (0: never).
    int sqliteCacheMegabytes = 64;
    int sqliteMapMegabytes = 256;

    // The longest a clerk waits on one action of the shared server, a reconnect and the
    // question after a lost COMMIT answer included: the statement time-out and five seconds.
    [[nodiscard]] std::chrono::milliseconds clerkWait() const { return std::chrono::seconds(statementTimeoutSeconds + 5); }
};

} // namespace platform
