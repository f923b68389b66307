#include "platform/data/Database.h"

#include "platform/data/CommittedWrites.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/DirectLink.h"
#include "platform/data/LibPq.h"
#include "platform/data/PostgresCancel.h"
#include "platform/data/PostgresConnection.h"
#include "platform/data/PostgresSessionOptions.h"
#include "platform/data/PostgresStatement.h"
#include "platform/data/SqliteFunctions.h"
#include "platform/data/SqliteStatement.h"
#include "platform/data/StatementDeadline.h"
#include "platform/data/Transaction.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <limits>

#include <sqlite3.h>

namespace platform {

// SQLite has no statement time-out of its own: a progress handler interrupts a statement
// that runs past the limit.
struct Database::TimeoutState {
    QElapsedTimer clock;
    qint64 limitMs = 0;
    bool armed = false;
    std::atomic<bool> interrupted = false; // set from another thread
    // PostgreSQL: the program's own limit on waiting for the server's answer.
    std::shared_ptr<StatementDeadline> deadline;
    // A schema upgrade's: no limit, and SQLite's lock waits told as they begin and end.
    bool lifted = false;
    std::function<void(bool waiting)> waiting;
    QElapsedTimer waitClock;
    bool waitTold = false;

    // The statement got what it waited for, and runs or has run.
    void waitEnded()
    {
        if (waitTold) {
            waitTold = false;
            if (waiting)
                waiting(false);
        }
    }
};

namespace {

QAtomicInteger<quint64> connectionCounter;

int sqliteProgress(void* state)
{
    auto* timeout = static_cast<Database::TimeoutState*>(state);
    if (timeout->interrupted.load(std::memory_order_relaxed))
        return 1;
    if (timeout->waitTold)
        timeout->waitEnded();
    return timeout->armed && timeout->clock.elapsed() > timeout->limitMs ? 1 : 0;
}

// A wait shorter than this goes untold: another workstation's save ends within it.
constexpr qint64 kTellWaitAfterMs = 300;

// SQLite's busy handler while a schema upgrade runs: waits for as long as another connection
// holds the file, in short sleeps, and tells the wait once it lasts.
int sqliteWaitForLock(void* state, int count)
{
    auto* timeout = static_cast<Database::TimeoutState*>(state);
    if (timeout->interrupted.load(std::memory_order_relaxed))
        return 0;
    if (count == 0) {
        timeout->waitClock.start();
    } else if (!timeout->waitTold && timeout->waitClock.elapsed() >= kTellWaitAfterMs) {
        timeout->waitTold = true;
        if (timeout->waiting)
            timeout->waiting(true);
    }
    sqlite3_sleep(count < 20 ? 5 : 50);
    return 1;
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.isValid())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(handle.data());
    return nullptr;
}

std::optional<Engine> engineOf(const QString& driver)
{
    if (driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0)
        return Engine::Sqlite;
    if (driver.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0)
        return Engine::Postgres;
    return std::nullopt;
}

// A statement that cannot change a row: a SELECT (a row lock it takes stores nothing).
bool isPlainRead(const QString& sql)
{
    return QStringView(sql).trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

// A token no other connection has (PostgresSession): 64 random bits as hexadecimal digits.
QByteArray drawnToken()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
}

// Enough for the statements of the windows a user keeps open; the least used goes first.
constexpr size_t statementsKept = 200;

// Letters, digits and "_" only.
bool isWord(QStringView word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_'))
            return false;
    }
    return true;
}

// A word that does not start with a digit.
bool isPlainWord(QStringView word)
{
    return isWord(word) && !(word.front() >= u'0' && word.front() <= u'9');
}

} // namespace

const QString& checkedIdentifier(const QString& name)
{
    if (!isPlainWord(name))
        throw DatabaseError::usage(QStringLiteral("Nome de tabela inválido: %1").arg(name));
    return name;
}

const QString& checkedColumnName(const QString& name)
{
    // Words separated by single blanks, the first not starting with a digit.
    qsizetype start = 0;
    bool valid = true;
    while (valid) {
        qsizetype end = name.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            end = name.size();
        const QStringView word = QStringView(name).sliced(start, end - start);
        valid = start == 0 ? isPlainWord(word) : isWord(word);
        if (end == name.size())
            break;
        start = end + 1;
    }
    if (!valid)
        throw DatabaseError::usage(QStringLiteral("Nome de coluna inválido: %1").arg(name));
    return name;
}

QString sqlIdentifier(const QString& name)
{
    checkedColumnName(name);
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('"') + name + QLatin1Char('"') : name;
}

Database::Database(ConnectionSettings settings, const Dialect& dialect, QString connectionName)
    : m_settings(std::move(settings))
    , m_dialect(&dialect)
    , m_connectionName(std::move(connectionName))
    , m_timeout(std::make_unique<TimeoutState>())
    , m_catalog(*this)
{
    m_timeout->limitMs = qint64(m_settings.statementTimeoutSeconds) * 1000;
}

std::unique_ptr<Database> Database::open(const ConnectionSettings& settings)
{
    const std::optional<Engine> engine = engineOf(settings.driver);
    if (!engine)
        throw DatabaseError::usage(QStringLiteral("Provedor de banco de dados desconhecido: \"%1\". Use QSQLITE ou QPSQL.").arg(settings.driver));
    const Dialect& dialect = Dialect::forEngine(*engine);
    const QString name = QStringLiteral("quintara_%1").arg(++connectionCounter);
    std::unique_ptr<Database> db(new Database(settings, dialect, name));
    if (*engine == Engine::Sqlite) {
        if (!QSqlDatabase::isDriverAvailable(dialect.qtDriver))
            throw DatabaseError::usage(QStringLiteral("O driver %1 do Qt SQL não está instalado.").arg(dialect.qtDriver));
        db->m_db = QSqlDatabase::addDatabase(dialect.qtDriver, name);
        db->m_db.setDatabaseName(settings.database);
        // Half the time-out, as a row lock on the server: the one retry ends within it.
        db->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMilliseconds(settings)));
        // The program is not running yet: the driver's own words say what to mend in the settings.
        if (!db->m_db.open())
            throw DatabaseError::fromSqlError(db->m_db.lastError()).as(DatabaseFailure::Refusal);
        db->startSession();
        return db;
    }
    // A statement given up leaves the connection lost (seen()): the server drops the unit with it,
    // and the next action reconnects.
    const std::chrono::seconds timeout(std::max(settings.statementTimeoutSeconds, 1));
    db->m_timeout->deadline = std::make_shared<StatementDeadline>(timeout + std::chrono::seconds(kAnswerGraceSeconds), timeout);
    // The program is not running yet: a refusal is told in the server's own words, which say what
    // to mend in the settings.
    db->connectToServer(settings.clerkWait());
    db->startSession();
    return db;
}

void Database::connectToServer(std::chrono::milliseconds wait)
{
    // The token first: the statement that opens the session sets it as its mark.
    m_session = std::make_shared<PostgresSession>(drawnToken());
    // How the server sees the connection, in the same message: a link with nothing between is
    // known without a second connection.
    const QByteArray first = sessionOpening(m_settings, m_session->token) + "; " + direct_link::query();
    const auto until = std::chrono::steady_clock::now() + wait;
    m_server = openServer(first, until);
    m_directLink = direct_link::holds(m_server->handle(), m_server->openingAnswer());
    if (m_server->askedToStop() && !m_directLink) {
        // Its first statement was asked to stop through what stands between, and answered all the
        // same: the request may still land on the next statement sent there. The connection is
        // given up and opened afresh, within what is left of the wait (at least libpq's minimum).
        qInfo().noquote() << "the first statement was asked to stop through a pooler and answered after all: the connection is opened afresh";
        m_server.reset();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        m_server = PostgresConnection::open(m_settings, first, std::max(left, std::chrono::milliseconds(2000)));
        m_directLink = direct_link::holds(m_server->handle(), m_server->openingAnswer());
    }
    m_ownProcess = direct_link::processIdentity(m_server->openingAnswer());
    renewProof();
    m_throughPooler = direct_link::answeredByAPooler(m_server->handle(), m_server->openingAnswer());
}

std::unique_ptr<PostgresConnection> Database::openServer(const QByteArray& first, std::chrono::steady_clock::time_point until)
{
    using std::chrono::milliseconds;
    const auto left = [until] {
        return std::max(std::chrono::duration_cast<milliseconds>(until - std::chrono::steady_clock::now()), milliseconds(2000));
    };
    // Opened again through a pooler: a first statement not answered within a moment is given up and
    // the connection opened once more, in longer tries, within the wait. A pooler left without a
    // server connection for the program asks the server for one on the first statement that needs
    // it; PgBouncer keeps that statement waiting in silence when the server refuses it the log-in,
    // and tells only the clients that log in after it, at once, that it pauses (server_login_retry).
    for (milliseconds attempt(1000); m_throughPooler && attempt < left(); attempt *= 2) {
        try {
            return PostgresConnection::open(m_settings, first, attempt);
        } catch (const DatabaseError& error) {
            if (error.failure() != DatabaseFailure::NoFreeConnection && error.failure() != DatabaseFailure::ServerUnreachable)
                throw;
            qInfo().noquote() << "the pooler gave the first statement nothing to run on within" << attempt.count()
                              << "ms: the connection is opened afresh";
        }
    }
    return PostgresConnection::open(m_settings, first, left());
}

QByteArray Database::proofFor(Work work) const
{
    return sessionProof(m_session->token, m_ownProcess, workSettings(m_settings, work, m_timeout->lifted));
}

void Database::renewProof()
{
    if (m_session)
        m_session->proof = proofFor(Work::Read);
}

PGconn* Database::serverConnection() const
{
    return m_server ? m_server->handle() : nullptr;
}

bool Database::serverStands() const
{
    return m_server && m_server->stands();
}

void Database::startSession()
{
    const ConnectionSettings& settings = m_settings;
    if (engine() == Engine::Sqlite) {
        sqlite3* handle = sqliteHandle(m_db);
        if (!handle)
            throw DatabaseError::usage(QStringLiteral("O driver QSQLITE não entrega a conexão SQLite."));
        sqlite3_progress_handler(handle, 10000, &sqliteProgress, m_timeout.get());
        if (addUnicodeLower(handle) != SQLITE_OK)
            throw DatabaseError::usage(QStringLiteral("A conexão SQLite não aceitou a função lower()."));
        m_statements = std::make_shared<StatementCache>(
            [handle](const QString& sql) { return std::make_unique<SqliteStatement>(handle, sql); }, statementsKept);
        executeUnprepared(QStringLiteral("PRAGMA foreign_keys = ON"));
        applySessionLimits();
        executeUnprepared(QStringLiteral("PRAGMA mmap_size = %1").arg(qint64(std::max(settings.sqliteMapMegabytes, 0)) * 1024 * 1024));
    } else {
        // The settings are in place: the connection opened with them (connectToServer).
        PGconn* connection = serverConnection();
        m_timeout->deadline->watchSocket(PQsocket(connection));
        // A statement quiet for the time-out is stopped as the server's own time-out stopped it,
        // by the request keyed to this session.
        m_timeout->deadline->setCancel(PostgresCancel::of(connection));
        m_statements = std::make_shared<StatementCache>(
            [connection, session = PostgresStatement::Session(m_session), deadline = m_timeout->deadline](const QString& sql) {
                return std::make_unique<PostgresStatement>(connection, session, sql, deadline);
            },
            statementsKept);
    }
}

void Database::applySessionLimits()
{
    for (const QString& statement : sessionLimits())
        executeUnprepared(statement);
}

QStringList Database::sessionLimits() const
{
    // The server's travel with each unit and read (workSettings): nothing is set in its session.
    if (engine() == Engine::Postgres)
        return {};
    if (m_timeout->lifted)
        return m_dialect->upgradeSession;
    return {QStringLiteral("PRAGMA cache_size = -%1").arg(qint64(std::max(m_settings.sqliteCacheMegabytes, 1)) * 1024)};
}

void Database::beginUnit(const QString& begin, bool writes)
{
    if (engine() != Engine::Postgres) {
        (void)executeControl(begin);
        return;
    }
    // The session's proof and the unit's settings in the message that begins the unit: a server
    // connection that is not the session's own is found at no cost of its own, before the unit's
    // first statement, and the settings go with the unit.
    reopenIfLost();
    try {
        PQclear(sendToServer(begin + QStringLiteral("; ") + QString::fromLatin1(proofFor(writes ? Work::WritingUnit : Work::ReadingUnit))));
    } catch (const DatabaseError& error) {
        const std::optional<int> process = sessionUnprovenOn(error);
        if (!process)
            throw;
        // Nothing of the unit has run: it goes back, on whatever server connection it began.
        sessionNotFound(*process, true);
    }
}

PGresult* Database::sendToServer(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    PGconn* connection = serverConnection();
    PGresult* answer = nullptr;
    armTimeout();
    if (connection) {
        StatementDeadline::Watch watch(m_timeout->deadline.get());
        if (watch.sent(connection, [&text](PGconn* c) { return PQsendQuery(c, text.constData()); }))
            answer = watch.results(connection);
    }
    disarmTimeout();
    const ExecStatusType status = PQresultStatus(answer);
    if (answer && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK))
        return answer;
    const QString code = answer ? QString::fromLatin1(PQresultErrorField(answer, PG_DIAG_SQLSTATE)) : QString();
    QString reason = answer ? QString::fromUtf8(PQresultErrorMessage(answer)).trimmed() : QString();
    if (reason.isEmpty() && connection)
        reason = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    // Still the link's failure, never a refusal of the program's, should libpq give no words.
    if (reason.isEmpty())
        reason = QStringLiteral("no answer came from the server");
    PQclear(answer);
    throw seen(DatabaseError(code, QString(), reason, sql));
}

void Database::liftTimeouts(std::function<void(bool waiting)> waiting)
{
    m_timeout->lifted = true;
    m_timeout->waiting = std::move(waiting);
    m_timeout->limitMs = std::numeric_limits<qint64>::max();
    if (m_timeout->deadline)
        m_timeout->deadline->setLifted(true);
    if (sqlite3* handle = sqliteHandle(m_db))
        sqlite3_busy_handler(handle, &sqliteWaitForLock, m_timeout.get());
    applySessionLimits();
    renewProof();
}

void Database::restoreTimeouts()
{
    m_timeout->waitEnded();
    m_timeout->lifted = false;
    m_timeout->waiting = nullptr;
    m_timeout->limitMs = qint64(m_settings.statementTimeoutSeconds) * 1000;
    if (m_timeout->deadline)
        m_timeout->deadline->setLifted(false);
    if (sqlite3* handle = sqliteHandle(m_db))
        sqlite3_busy_timeout(handle, lockWaitMilliseconds(m_settings));
    applySessionLimits();
    renewProof();
}

void Database::endSession()
{
    if (m_session)
        m_session->open = false;
    if (m_timeout->deadline)
        m_timeout->deadline->forgetSocket();
}

Database::~Database()
{
    clearSettledMarks();
    if (m_statements)
        m_statements->close();
    endSession();
    m_server.reset();
    if (m_db.isValid()) {
        if (m_db.isOpen() && sqliteHandle(m_db))
            sqlite3_progress_handler(sqliteHandle(m_db), 0, nullptr, nullptr);
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void Database::clearSettledMarks() noexcept
{
    // A connection lost leaves them for the sweep.
    if (engine() != Engine::Postgres || m_lost || m_transactionDepth > 0 || m_marksToClear->isEmpty() || !serverStands()
        || closedWhileIdle())
        return;
    try {
        const QStringList cleared = CommitMarks::tokensOf(
            scalar(CommitMarks::clearStatement(), {CommitMarks::tokenArray(*m_marksToClear)}).toString());
        for (const QString& token : cleared)
            m_marksToClear->removeAll(token);
    } catch (const DatabaseError& error) {
        // Left for the sweep at a later start.
        qWarning().noquote() << "the marks of this connection's units were not cleared:" << error.reason();
    }
}

void Database::allowInterrupts()
{
    m_interruptsAllowed = true;
    if (engine() != Engine::Postgres || m_cancel)
        return;
    m_cancel = PostgresCancel::of(serverConnection());
}

void Database::interrupt()
{
    m_timeout->interrupted = true;
    // The request travels on a connection of its own: the caller does not wait for the network.
    if (m_cancel)
        QThreadPool::globalInstance()->start([cancel = m_cancel] { cancel->send(); });
}

void Database::clearInterrupt()
{
    m_timeout->interrupted = false;
}

void Database::armTimeout()
{
    // A statement asked for after the stop: a cancel request could reach the server before it.
    if (m_timeout->interrupted.load(std::memory_order_relaxed))
        throw DatabaseError::usage(QStringLiteral("Consulta interrompida."));
    // SQLite's progress handler reads the clock; on the server it bounds a reconnect made while
    // the clerk still waits on the statement that met a loss.
    m_timeout->clock.start();
    m_timeout->armed = true;
}

void Database::disarmTimeout()
{
    m_timeout->armed = false;
    if (m_timeout->waitTold)
        m_timeout->waitEnded();
}

StatementCache::Lease Database::run(const QString& sql, const QVariantList& params)
{
    for (const QVariant& value : params) {
        if (const QString refused = ColumnCatalog::nulRefusal(QString(), value); !refused.isEmpty())
            throw DatabaseError::usage(refused);
    }
    return runChecked(sql, params);
}

StatementCache::Lease Database::runChecked(const QString& sql, const QVariantList& params)
{
    reopenIfLost();
    if (m_transactionDepth > 0 && !m_unitWrote)
        m_unitWrote = !isPlainRead(sql);
    // Taken and run as one: outside a unit on the server, the statement's preparing proves the
    // session as its run does.
    std::optional<StatementCache::Lease> statement;
    const auto work = [&] {
        if (!statement)
            statement.emplace(StatementCache::acquire(m_statements, sql));
        armTimeout();
        try {
            (*statement)->run(params);
        } catch (...) {
            disarmTimeout();
            throw;
        }
        disarmTimeout();
    };
    try {
        if (engine() == Engine::Postgres && m_transactionDepth == 0)
            outsideUnit(work);
        else
            work();
        return std::move(*statement);
    } catch (const DatabaseError& error) {
        throw seen(error);
    }
}

void Database::outsideUnit(const std::function<void()>& work)
{
    for (bool preparedAgain = false;;) {
        try {
            work();
            return;
        } catch (const DatabaseError& error) {
            // Nothing of the work ran. Its session's proof failed: refused. Or the server connection
            // forgot the statement (a DEALLOCATE of another hand's): it is prepared again as it runs.
            if (const std::optional<int> process = sessionUnprovenOn(error))
                sessionNotFound(*process, false);
            if (error.nativeCode() != QLatin1String(PostgresStatement::kForgottenStatement) || std::exchange(preparedAgain, true))
                throw;
        }
    }
}

QVariant Database::executeControl(const QString& sql)
{
    reopenIfLost();
    if (engine() == Engine::Postgres) {
        PGresult* answer = sendToServer(sql);
        QVariant value;
        if (PQntuples(answer) > 0 && PQnfields(answer) > 0 && !PQgetisnull(answer, 0, 0))
            value = QString::fromUtf8(PQgetvalue(answer, 0, 0));
        PQclear(answer);
        return value;
    }
    QSqlQuery query(m_db);
    armTimeout();
    bool ok = false;
    {
        const StatementDeadline::Watch watch(m_timeout->deadline.get());
        ok = query.exec(sql);
    }
    disarmTimeout();
    if (!ok)
        throw seen(DatabaseError::fromSqlError(query.lastError(), sql));
    return query.next() ? query.value(0) : QVariant();
}

DatabaseError Database::seen(const DatabaseError& error)
{
    // The program's own findings about the server connection, which say what became of it.
    if (engine() != Engine::Postgres || error.failure() == DatabaseFailure::PoolerNotInSessionMode
        || error.failure() == DatabaseFailure::NoFreeConnection || error.failure() == DatabaseFailure::ServerFull
        || error.failure() == DatabaseFailure::LoginFull)
        return error;
    // The session's login is gone, or the pooler ended the connection in its pause after a log-in the
    // server refused it: nothing more runs on it, and the next action logs in again.
    if (error.failure() == DatabaseFailure::LoginGone || error.failure() == DatabaseFailure::PoolerLoginPaused) {
        m_lost = true;
        m_lostByServer = false;
        return error;
    }
    // Given up by the program: the connection is shut, and the clerk hears that the server
    // does not answer, or, when the statement's cancel could not be delivered, that it timed out.
    if (m_timeout->deadline && m_timeout->deadline->expired()) {
        m_lost = true;
        m_lostByServer = false;
        const DatabaseFailure told = m_timeout->deadline->givenUpAs();
        return error.failure() == told ? error : error.as(told);
    }
    // The server names each failure of its own by its code. A failure without one that is not the
    // program's own refusal was told by the driver or libpq, which speak of the link alone: the
    // connection failed under the statement, in whatever words, and libpq may still count it open
    // (a send the closed connection refused, with the server's last words read after it). It is
    // not used again.
    const bool linkFailed = error.nativeCode().isEmpty() && error.failure() != DatabaseFailure::Refusal;
    if (error.failure() != DatabaseFailure::ConnectionLost && !linkFailed && serverStands())
        return error;
    // The server has rolled back whatever was open on the connection, or does once the next
    // action closes it (or the unit's idle limit ends it first): nothing of it is committed.
    m_lost = true;
    // Ended from the server's side, in its words or a pooler's (a restart, a crash behind the
    // pooler): until it serves again, a reconnection not served is still the connection lost.
    m_lostByServer = !error.nativeCode().isEmpty();
    return error.failure() == DatabaseFailure::ConnectionLost ? error : error.as(DatabaseFailure::ConnectionLost);
}

bool Database::closedWhileIdle()
{
    // Only between units and reads: nothing of any work is on its way, so nothing is lost with it.
    // Once a unit or read has been sent, the link's end is met as it always was (seen()).
    if (engine() != Engine::Postgres || m_lost || m_transactionDepth > 0 || !m_server
        || PQtransactionStatus(m_server->handle()) != PQTRANS_IDLE)
        return false;
    const PostgresConnection::Closing closing = m_server->closingFound();
    if (closing == PostgresConnection::Closing::None)
        return false;
    qInfo().noquote() << "the server connection was found closed before the work was sent:"
                      << QString::fromUtf8(PQerrorMessage(m_server->handle())).trimmed();
    // As seen() tells a loss met by a statement: ended from the server's side where it spoke first
    // (the server's or a pooler's last words), else the link failed. The work about to be sent waits
    // for the reopening within the clerk's whole wait.
    m_lost = true;
    m_lostByServer = closing == PostgresConnection::Closing::AfterLastWords;
    m_timeout->clock.start();
    return true;
}

void Database::reopenIfLost()
{
    if (!m_lost && !closedWhileIdle())
        return;
    // The unit of work that met the loss is still unwinding: nothing of it may run on a new
    // connection, outside the transaction it began in.
    if (m_transactionDepth > 0)
        throw DatabaseError::usage(DatabaseError::sentence(DatabaseFailure::ConnectionLost)).as(DatabaseFailure::ConnectionLost);
    closeServerConnection();
    // Still inside the clerk's wait for the statement that met the loss (the window reading what
    // is stored at once): the connection gets what is left of it, at least libpq's own minimum of
    // 2 s. Any later action waits the clerk's whole wait, as for any statement.
    const std::chrono::milliseconds clerkWait = m_settings.clerkWait();
    const qint64 left = clerkWait.count() - m_timeout->clock.elapsed();
    const std::chrono::milliseconds wait = left > 0 ? std::clamp(std::chrono::milliseconds(left), std::chrono::milliseconds(2000), clerkWait)
                                                    : clerkWait;
    try {
        connectToServer(wait);
    } catch (const DatabaseError& error) {
        qWarning().noquote() << "the database server cannot be reached again:" << error.reason();
        const DatabaseFailure failure = error.failure();
        // The server's limit, the login's and the pooler's pause after a log-in the server refused
        // it are told as that. Refused with a link's failure, or, after the server's side ended the
        // connection, taken again but given nothing to run on within the wait, it is the connection
        // lost and not got back; a full pool otherwise.
        if (failure == DatabaseFailure::ConnectionLost || failure == DatabaseFailure::ServerFull || failure == DatabaseFailure::LoginFull
            || failure == DatabaseFailure::PoolerLoginPaused || failure == DatabaseFailure::LoginGone)
            throw error;
        if (failure == DatabaseFailure::NoFreeConnection && !m_lostByServer)
            throw error;
        const bool linkFailed = failure == DatabaseFailure::NoFreeConnection || error.nativeCode().startsWith(QLatin1String("08"));
        throw error.as(linkFailed ? DatabaseFailure::ConnectionLost : DatabaseFailure::ServerUnreachable);
    }
    m_lost = false;
    m_lostByServer = false;
    startSession();
    // A pooler found handing the session's work to server connections not its own is asked again,
    // before anything runs on the new connection: refused until it keeps sessions.
    if (m_sessionsHandedOut)
        requireSessionKeptAgain();
    if (m_interruptsAllowed) {
        m_interruptsAllowed = false;
        allowInterrupts();
    }
}

void Database::closeServerConnection()
{
    m_statements->close();
    m_catalog.forget();
    m_cancel.reset();
    endSession();
    m_server.reset();
}

void Database::executeUnprepared(const QString& sql)
{
    // Schema statements outside a unit are an administrator's (a database made or dropped, the
    // server's settings), which no unit may hold, sent as they stand; the program's own run in units,
    // which prove the session and carry its settings.
    m_unitWrote = m_unitWrote || m_transactionDepth > 0;
    ++m_schemaChanges;
    m_statements->clear();
    m_catalog.forget();
    m_keepsCommitMarks.reset();
    executeControl(sql);
}

Query Database::select(const QString& sql, const QVariantList& params)
{
    return Query(run(sql, params));
}

std::optional<Row> Database::selectOne(const QString& sql, const QVariantList& params)
{
    Query query = select(sql, params);
    if (!query.next())
        return std::nullopt;
    return query.row();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    StatementCache::Lease statement = run(sql, params);
    if (!statement->next())
        return {};
    return statement->value(0);
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    const int changed = run(sql, params)->rowsAffected();
    if (changed > 0)
        noteWrite(*this, inTransaction());
    return changed;
}

bool Database::tableExists(const QString& table)
{
    return !scalar(m_dialect->tableExistsQuery, {table.toUpper()}).isNull();
}

int Database::serverProcess() const
{
    const PGconn* pg = serverConnection();
    return pg ? PQbackendPID(pg) : 0;
}

bool Database::keepsCommitMarks()
{
    // With the time of each mark: a database still being upgraded to it has the id alone.
    if (!m_keepsCommitMarks)
        m_keepsCommitMarks = columnExists(QString::fromLatin1(CommitMarks::table), QStringLiteral("WRITTEN_AT"));
    return *m_keepsCommitMarks;
}

bool Database::viewExists(const QString& view)
{
    return !scalar(m_dialect->viewExistsQuery, {view.toUpper()}).isNull();
}

bool Database::columnExists(const QString& table, const QString& column)
{
    return !scalar(m_dialect->columnExistsQuery, {table.toUpper(), column.toUpper()}).isNull();
}

QDate Database::currentDate()
{
    const std::optional<Row> row = selectOne(QStringLiteral("SELECT ") + m_dialect->currentDate + QStringLiteral(" AS today"));
    return row ? row->date(QStringLiteral("today")) : QDate();
}

} // namespace platform
