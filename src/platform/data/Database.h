#pragma once

#include "platform/data/ColumnCatalog.h"
#include "platform/data/CommitMarks.h"
#include "platform/data/ConnectionSettings.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dialect.h"
#include "platform/data/PostgresSessionOptions.h"
#include "platform/data/Query.h"
#include "platform/data/StatementCache.h"

#include <QSqlDatabase>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace platform {

class PostgresCancel;
class PostgresConnection;
struct PostgresSession;

// Column values for an insert or update, by column name.
using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// The one road to the company database. Every statement is prepared and every value is
// bound; table and column names given to the helpers must be plain identifiers. Errors are
// thrown as DatabaseError with the driver's number and text. Statements are bounded by the
// configured time-out (10 s).
//
// Prepared statements are kept per connection and run again by their text. A bound text
// holding NUL is refused on both engines (SQLite would keep it, PostgreSQL refuses it).
// The insert and update helpers check each value against the column's declaration first,
// so that a text too long or a decimal the column cannot hold exactly is refused alike on
// both engines, with a message naming the column.
class Database {
public:
    // Opens the connection; throws DatabaseError when the driver is missing or the server
    // refuses.
    static std::unique_ptr<Database> open(const ConnectionSettings& settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const Dialect& dialect() const { return *m_dialect; }
    Engine engine() const { return m_dialect->engine; }
    const ConnectionSettings& settings() const { return m_settings; }
    // Whether a Transaction guard is open on this connection.
    bool inTransaction() const { return m_transactionDepth > 0; }
    // Whether the server ended the connection: the next action outside a transaction opens
    // it again, with the same settings; what ran on it when it went was rolled back.
    bool connectionLost() const { return m_lost; }

    // Runs a select and returns a cursor before its first row.
    Query select(const QString& sql, const QVariantList& params = {});
    // The first row of a select, if any.
    std::optional<Row> selectOne(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or a null value.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a statement that returns no rows; the count of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});

    // Schema and session statements (CREATE, SET ...), which PostgreSQL cannot prepare. They
    // carry no values: never build one from a value. The kept statements and column
    // capacities are dropped, since the schema may have changed.
    void executeUnprepared(const QString& sql);

    // INSERT ... RETURNING the generated key. A key written among the values moves the key's
    // generator past it, in the same transaction.
    qint64 insert(const QString& table, const QString& keyColumn, const ColumnValues& values);
    // Many rows at once (reference lists), in statements of a few hundred rows each. Keys written
    // among the columns move the key's generator past the highest, as insert does.
    void insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows);
    // Moves the generator of the table's key past the highest key stored, where the engine's
    // generator does not see keys written into the table; never back.
    void keyPastStoredKeys(const QString& table, const QString& keyColumn);
    // Many rows by key, each with values of its own (rows[i]: the key, then the values of the
    // columns), in statements of a few hundred rows each; the count of rows changed.
    int updateRows(const QString& table, const QString& keyColumn, const QStringList& columns,
        const std::vector<QVariantList>& rows);
    // The text of a VALUES list of the rows, whose columns are column1, column2 ... on both
    // engines; each value is bound with the type of its column's values (a key, a decimal, a
    // text ...). The rows' values, in order, are the statement's parameters.
    QString valuesList(const std::vector<QVariantList>& rows) const;
    // UPDATE ... WHERE keyColumn = key; the count of rows changed.
    int update(const QString& table, const QString& keyColumn, qint64 key, const ColumnValues& values);
    // DELETE ... WHERE keyColumn = key; the count of rows deleted.
    int remove(const QString& table, const QString& keyColumn, qint64 key);

    // A stored document's exact bytes; nothing when the row does not exist.
    std::optional<QByteArray> readBlob(const QString& table, const QString& column, const QString& keyColumn, qint64 key);
    void writeBlob(const QString& table, const QString& column, const QString& keyColumn, qint64 key, const QByteArray& bytes);

    bool tableExists(const QString& table);
    bool viewExists(const QString& view);
    bool columnExists(const QString& table, const QString& column);
    // The server's current local date.
    QDate currentDate();

    // What a column holds as its table declares it (text length; decimal precision and
    // scale), for windows that limit their boxes; nothing for an unknown column.
    std::optional<ColumnCapacity> columnCapacity(const QString& table, const QString& column);
    // The message refusing a value the column cannot hold exactly on both engines (a text
    // too long or holding NUL, a decimal beyond the column's precision or scale or beyond
    // 15 significant digits), naming the column; empty when the value fits.
    QString checkValue(const QString& table, const QString& column, const QVariant& value);
    // PostgreSQL: whether the database keeps the marks that settle a lost COMMIT answer
    // (CommitMarks): every database the program made does; known once per connection and schema.
    bool keepsCommitMarks();
    // PostgreSQL: the process serving the connection now (a pooler's own number behind a pooler);
    // 0 elsewhere or when closed.
    [[nodiscard]] int serverProcess() const;
    // PostgreSQL: before state that outlives a unit is taken (the upgrade's lock), whether the server
    // behind the connection keeps its session whole from one transaction to the next, as a server
    // does and a connection pooler in session mode does, and unlike a pooler that hands each
    // transaction or statement to whichever of its server connections is free, where nothing kept
    // in the session holds. A link with nothing between the program and the server is recognised on
    // the connection itself and asks nothing; behind a pooler it is asked now, on a second, short
    // connection, the one place the program makes one. A pooler that does not keep it is never
    // used: the connection is closed, and PoolerNotInSessionMode thrown; a question that could not
    // tell throws PoolerModeUntold. Nothing else asks: every unit and every statement outside one
    // proves the session on its own connection, in the message that carries it.
    void requireSessionKept();
    // Prepared statements this connection keeps.
    int preparedStatementCount() const { return m_statements->size(); }

    // For a connection that works on a thread of its own (counts nobody may wait for): another
    // thread may stop the statement it runs. allowInterrupts() on the connection's thread
    // first; interrupt() then returns at once, from any thread, while the connection lives;
    // the statement stopped throws, and so do those that start later, until clearInterrupt()
    // on the connection's thread.
    void allowInterrupts();
    void interrupt();
    void clearInterrupt();

    // The state behind the SQLite statement time-out.
    struct TimeoutState;

private:
    friend class Transaction;
    friend class LiftedTimeouts;
    Database(ConnectionSettings settings, const Dialect& dialect, QString connectionName);
    StatementCache::Lease run(const QString& sql, const QVariantList& params);
    // run for values already checked against their columns (NUL included).
    StatementCache::Lease runChecked(const QString& sql, const QVariantList& params);
    // PostgreSQL: runs `work`, which proves the session in the message that carries it, outside a
    // unit; once more where the server forgot its statement (prepared again), nothing of it having
    // run. Its proof failed: the pooler's sentence is thrown. Inside a unit the failure goes to the
    // caller, since the server has spoilt the unit (TransactionRetry runs it again, nothing of it
    // having stayed).
    void outsideUnit(const std::function<void()>& work);
    // PostgreSQL: the session's proof, carrying the settings of the work (the clerk's, or an
    // upgrade's while lifted); that of a read kept on the session for its statements (renewProof).
    [[nodiscard]] QByteArray proofFor(Work work) const;
    void renewProof();
    // Begins a unit of work (one that `writes`, or reads alone): `begin`, and on the server the
    // session's proof with the unit's settings, in one message: a unit that does not find the
    // session's mark on the process the session was opened on is refused in the pooler's sentence,
    // before its first statement.
    void beginUnit(const QString& begin, bool writes);
    // Transaction control, which leaves the kept statements alone; the first value of the last
    // answer, if it has one (on the server, as its text).
    QVariant executeControl(const QString& sql);
    // PostgreSQL: sends statements of transaction control or the session's, in one message, and
    // takes every answer, bounded as every statement is; the last answer, which the caller clears.
    // A failure is thrown as the connection sees it.
    [[nodiscard]] PGresult* sendToServer(const QString& sql);
    void checkValues(const QString& table, const QStringList& columns, const QVariantList& values);
    // keyPastStoredKeys for each of the columns whose values the engine gives.
    void keysPastWrittenKeys(const QString& table, const QStringList& columns);
    // Each column's parameter in a list of values: "?", or cast to the column's declared type
    // where the engine needs the type; nothing when a column's type is not known.
    std::optional<QStringList> columnParameters(const QString& table, const QStringList& columns);
    void armTimeout();
    void disarmTimeout();
    // For LiftedTimeouts: no statement time-out, and locks waited for as long as they are held,
    // each wait told (`waiting`, on this connection's thread) once it lasts; then the clerk's
    // limits again.
    void liftTimeouts(std::function<void(bool waiting)> waiting);
    void restoreTimeouts();
    // SQLite's page cache: the clerk's, or an upgrade's while lifted (Dialect::upgradeSession). The
    // server's limits travel with the work (proofFor): nothing is set in its session.
    void applySessionLimits();
    [[nodiscard]] QStringList sessionLimits() const;
    // The connection's own settings (statement time-out, pragmas), on opening and reopening.
    void startSession();
    // PostgreSQL: (re)opens the server connection with its settings within `wait`, under a token of
    // its own (PostgresSession).
    void connectToServer(std::chrono::milliseconds wait);
    // PostgreSQL: the connection, opened and its `first` statement answered by `until` (at least
    // libpq's minimum of 2 s); through a pooler the session was found behind, in tries.
    [[nodiscard]] std::unique_ptr<PostgresConnection> openServer(const QByteArray& first, std::chrono::steady_clock::time_point until);
    [[nodiscard]] PGconn* serverConnection() const;
    [[nodiscard]] bool serverStands() const;
    // Lets the server connection go: nothing of it is used again.
    void closeServerConnection();
    // What the pooler was found to do with the session (SessionPooling.cpp).
    enum class SessionVerdict {
        Kept,    // a server, or a pooler in session mode
        Untold,  // the question could not tell
        NotKept, // a pooler in transaction or statement mode
    };
    // Asks, outside any unit, on this connection and a second, short one, listening on `channel`
    // meanwhile (and no more once asked).
    [[nodiscard]] SessionVerdict askSessionKept();
    [[nodiscard]] SessionVerdict askSessionKept(const QByteArray& channel);
    // Work found no session's mark on the server process `process` that answered it, or not on the
    // one the session was opened on: refused, as a pooler that hands the session's work to server
    // connections not its own; the unit it began (`unitOpen`) rolled back.
    [[noreturn]] void sessionNotFound(int process, bool unitOpen);
    // On a connection reopened where the pooler was found handing sessions out: asked again, and
    // refused unless it now keeps them.
    void requireSessionKeptAgain();
    // Closes the connection and throws the pooler's sentence.
    [[noreturn]] void notInSessionMode();
    // Before the connection closes: nothing of it is used again.
    void endSession();
    // As the connection closes: the marks of its units whose outcome it knows go, but for those
    // a lost unit still holds (CommitMarks).
    void clearSettledMarks() noexcept;
    // A failure as the connection sees it: one that ended the connection is ConnectionLost,
    // whatever the driver reported, and the connection is reopened by the next action.
    DatabaseError seen(const DatabaseError& error);
    // Reopens a lost connection, or one found closed before anything of the work was sent
    // (closedWhileIdle); throws what the reopening met (ServerUnreachable when the server does not
    // answer), and ConnectionLost while the transaction that met the loss unwinds.
    void reopenIfLost();
    // PostgreSQL, outside any unit: whether the server or a pooler closed the idle connection
    // since its last work, as the socket already tells; if so it is lost, nothing of any work with it.
    [[nodiscard]] bool closedWhileIdle();

    ConnectionSettings m_settings;
    const Dialect* m_dialect;
    QString m_connectionName;
    QSqlDatabase m_db; // SQLite
    std::unique_ptr<PostgresConnection> m_server; // PostgreSQL
    int m_transactionDepth = 0;
    // Whether a statement of the open transaction may have changed rows (any but a SELECT).
    bool m_unitWrote = false;
    bool m_lost = false;
    // The connection was lost from the server's side (a code of the server's or a pooler's).
    bool m_lostByServer = false;
    bool m_interruptsAllowed = false;
    quint64 m_schemaChanges = 0;
    std::unique_ptr<TimeoutState> m_timeout;
    std::shared_ptr<PostgresCancel> m_cancel;
    std::shared_ptr<PostgresSession> m_session; // PostgreSQL: of the connection opened last
    std::shared_ptr<StatementCache> m_statements;
    ColumnCatalog m_catalog;
    // PostgreSQL: the marks of this connection's units that were stored and may go (CommitMarks).
    MarksToClear m_marksToClear = std::make_shared<QStringList>();
    std::optional<bool> m_keepsCommitMarks;
    // PostgreSQL: nothing stands between the connection and the server (DirectLink).
    bool m_directLink = false;
    // PostgreSQL: the server process the session was opened on, as the server told it
    // (kServerProcess).
    QByteArray m_ownProcess;
    // PostgreSQL: a pooler answered the connection's log-in (DirectLink).
    bool m_throughPooler = false;
    // PostgreSQL: the work of a session of this connection was found on another server process.
    bool m_sessionsHandedOut = false;
};

// Checks that a table, view or index name handed to the helpers is a plain identifier, so
// that no value can ever change what a statement does.
const QString& checkedIdentifier(const QString& name);
// The same for column names, which may also be words separated by single blanks.
const QString& checkedColumnName(const QString& name);
// A checked column name as SQL text: the few old column names that hold a blank are quoted.
QString sqlIdentifier(const QString& name);

} // namespace platform
