#pragma once

#include <QString>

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
};

} // namespace platform
