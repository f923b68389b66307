#pragma once

#include "platform/data/Dialect.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QSqlError;

namespace platform {

// What kind of failure a database error is, as the clerk is told it. The engine's code
// decides it (SQLSTATE on PostgreSQL, result code on SQLite); the connection decides the
// first three, which no code tells reliably.
enum class DatabaseFailure {
    Refusal,           // our own refusal (no engine code): shown as written
    ConnectionLost,    // the server ended the connection; the unit in flight was rolled back
    ServerUnreachable, // the connection cannot be opened again
    NoFreeConnection,  // the server took the connection but had none free to run it on (a full pool)
    ServerFull,        // the server refused a connection at its limit of connections (its own, or the database's)
    LoginFull,         // the server refused a connection at the login's limit of connections (its CONNECTION LIMIT)
    PoolerLoginPaused, // a pooler the server refused a log-in a moment ago waits before it tries again (server_login_retry)
    PoolerNotInSessionMode, // a connection pooler hands the session's units to other server connections
    PoolerModeUntold,  // a pooler's mode, asked before state that outlives a unit is taken, could not be told
    LoginGone,         // the login the session logged in as was dropped (and perhaps made again) since
    OutcomeUnknown,    // the connection went while COMMIT was answered
    OutcomeStillUnknown, // asked again later, the server has not yet said whether that COMMIT stored its unit
    TimedOut,          // a statement ran past the time-out
    RecordInUse,       // a row or the file held by another workstation past the time-out
    Conflict,          // a deadlock or serialization conflict the server broke
    ReadOnly,
    DiskFull,
    Duplicate,         // a unique key already stored
    ReferenceGone,     // a row the written row refers to does not exist
    StillReferenced,   // a deleted row other rows still refer to
    Other,
};

// A failed database operation, carrying the driver's error number and the server's reason.
// The clerk reads one plain Portuguese sentence per kind of failure (userText()); the
// engine's own words, the statement and the values the server quotes from it go to the log
// only. Our own refusals (no code) are shown as written.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(QString nativeCode, QString driverText, QString databaseText, QString statement = {});
    static DatabaseError fromSqlError(const QSqlError& error, const QString& statement = {});
    static DatabaseError usage(const QString& text);
    // The same error, of another kind: what the connection found out about it.
    [[nodiscard]] DatabaseError as(DatabaseFailure failure) const;

    const QString& nativeCode() const { return m_nativeCode; }
    const QString& driverText() const { return m_driverText; }
    const QString& databaseText() const { return m_databaseText; }
    const QString& statement() const { return m_statement; }
    DatabaseFailure failure() const { return m_failure; }
    // The server's reason alone: its first line, without the quoted statement, the position
    // marker or the error number the driver appends. For the log.
    QString reason() const;
    // The columns of the unique key a Duplicate names, as the engine names them; empty when
    // it does not say.
    QStringList keyColumns() const;
    // The sentence the clerk reads; the engine's text goes to the log as it is told. A
    // Duplicate names the field by its caption where `captionOf` knows the column.
    QString userText() const;
    QString userText(const std::function<QString(const QString& column)>& captionOf) const;

    // The sentence of each kind (a Duplicate's without a field, Other's without a code).
    static QString sentence(DatabaseFailure failure);
    // What the clerk reads when a schema upgrade failed for this reason, in words that fit the
    // engine (a file database has no server), with what the clerk can do, and that nothing is
    // lost: the step that failed was undone whole.
    QString upgradeText(Engine engine) const;
    // Whether a text shown to the clerk is the unknown outcome of a save (or its outcome still
    // unknown), which no window may follow or precede with "nothing was changed".
    static bool tellsOutcomeUnknown(const QString& text);

private:
    QString m_nativeCode;
    QString m_driverText;
    QString m_databaseText;
    QString m_statement;
    DatabaseFailure m_failure;
};

} // namespace platform
