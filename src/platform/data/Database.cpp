#include "platform/data/Database.h"

#include "platform/data/CommittedWrites.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/LibPq.h"
#include "platform/data/PostgresCancel.h"
#include "platform/data/PostgresStatement.h"
#include "platform/data/SqliteFunctions.h"
#include "platform/data/SqliteStatement.h"
#include "platform/data/StatementDeadline.h"
#include "platform/text/Decimal.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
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

// How long a statement waits for a row or the file another workstation holds.
int lockWaitMilliseconds(const ConnectionSettings& settings)
{
    return std::max(settings.statementTimeoutSeconds * 500, 100);
}

// A server that stops answering is a lost connection after a bounded time, whether the
// connection waits for an answer or sits idle: TCP keepalives probe an idle connection, and
// data the server does not acknowledge gives up after the statement time-out.
QString liveConnectionOptions(const ConnectionSettings& settings)
{
    const int idle = std::clamp(settings.statementTimeoutSeconds / 2, 1, 30);
    return QStringLiteral("keepalives=1;keepalives_idle=%1;keepalives_interval=%2;keepalives_count=3;tcp_user_timeout=%3")
        .arg(idle)
        .arg(std::max(idle / 2, 1))
        .arg(std::max(settings.statementTimeoutSeconds, 1) * 1000);
}

// How long past the statement time-out the program waits for the server's answer before it
// gives the statement up: the server's own time-out answers well within it.
constexpr int kAnswerGraceSeconds = 3;

// libpq's options of a connection that may wait `connectSeconds` for the server to take it.
QString connectOptions(const ConnectionSettings& settings, int connectSeconds)
{
    QString options = QStringLiteral("connect_timeout=%1;").arg(connectSeconds) + liveConnectionOptions(settings);
    if (!settings.sslMode.isEmpty())
        options += QStringLiteral(";sslmode=") + settings.sslMode;
    return options;
}

// A statement that cannot change a row: a SELECT (a row lock it takes stores nothing).
bool isPlainRead(const QString& sql)
{
    return QStringView(sql).trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

// libpq's connection status: whether the connection behind the driver's handle still stands.
bool postgresConnectionStands(const QSqlDatabase& db)
{
    using Status = int (*)(const void* connection);
    static const auto status = reinterpret_cast<Status>(libpq::call("PQstatus"));
    if (!status || !db.driver())
        return true;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return true;
    const void* connection = *static_cast<void* const*>(handle.data());
    return connection && status(connection) == 0; // CONNECTION_OK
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

QStringList namesOf(const ColumnValues& values)
{
    QStringList names;
    names.reserve(qsizetype(values.size()));
    for (const auto& entry : values)
        names << entry.first;
    return names;
}

QString joined(const ColumnValues& values, const QString& suffix, const QString& separator)
{
    QStringList parts;
    for (const auto& [column, value] : values)
        parts << sqlIdentifier(column) + suffix;
    return parts.join(separator);
}

QVariantList valuesOf(const ColumnValues& values)
{
    QVariantList list;
    for (const auto& entry : values)
        list << entry.second;
    return list;
}

// The SQL type a bound value of this kind is cast to where nothing else tells its type; empty
// when unknown (a null of no type).
QString sqlTypeOf(QMetaType type, const Dialect& dialect)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("BIGINT");
    case QMetaType::Bool:
        return QStringLiteral("BOOLEAN");
    case QMetaType::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case QMetaType::QString:
        return QStringLiteral("TEXT");
    case QMetaType::QDate:
        return QStringLiteral("DATE");
    case QMetaType::QTime:
        return QStringLiteral("TIME");
    case QMetaType::QDateTime:
        return QStringLiteral("TIMESTAMP");
    case QMetaType::QByteArray:
        return dialect.blobType;
    default:
        break;
    }
    if (type == QMetaType::fromType<Decimal>())
        return QStringLiteral("NUMERIC");
    if (type.isValid())
        throw DatabaseError::usage(QStringLiteral("Tipo de valor sem tipo SQL: %1").arg(QString::fromLatin1(type.name())));
    return {};
}

// "VALUES (?, ?), (?, ?) ..." with the parameters of one row given.
QString valuesText(const QStringList& parameters, qsizetype rows)
{
    const QString tuple = QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QStringLiteral("VALUES ") + QStringList(rows, tuple).join(QStringLiteral(", "));
}

// The text of an insert; built once for each shape written with names that are literals in
// the code (the usual case), since a record is added again and again with the same columns.
QString insertStatementOf(const Dialect& dialect, const QString& table, const QString& keyColumn, const ColumnValues& values);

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
    if (!QSqlDatabase::isDriverAvailable(dialect.qtDriver))
        throw DatabaseError::usage(QStringLiteral("O driver %1 do Qt SQL não está instalado.").arg(dialect.qtDriver));

    const QString name = QStringLiteral("quintara_%1").arg(++connectionCounter);
    std::unique_ptr<Database> db(new Database(settings, dialect, name));
    db->m_db = QSqlDatabase::addDatabase(dialect.qtDriver, name);
    db->m_db.setDatabaseName(settings.database);
    if (*engine == Engine::Sqlite) {
        // Half the time-out, as a row lock on the server: the one retry ends within it.
        db->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMilliseconds(settings)));
    } else {
        db->m_db.setHostName(settings.host);
        if (settings.port > 0)
            db->m_db.setPort(settings.port);
        db->m_db.setUserName(settings.user);
        db->m_db.setPassword(settings.password);
        db->m_db.setConnectOptions(connectOptions(settings, settings.connectTimeoutSeconds));
        // A statement given up leaves the connection lost (seen()): the server drops the unit
        // with it, and the next action reconnects.
        db->m_timeout->deadline = std::make_shared<StatementDeadline>(
            std::chrono::seconds(std::max(settings.statementTimeoutSeconds, 1) + kAnswerGraceSeconds));
    }
    // The program is not running yet: the server's own words say what to mend in the settings.
    if (!db->m_db.open())
        throw DatabaseError::fromSqlError(db->m_db.lastError()).as(DatabaseFailure::Refusal);
    db->startSession();
    return db;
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
        m_timeout->deadline->watchSocket(postgresSocket(m_db));
        const QSqlDatabase connection = m_db;
        m_session = std::make_shared<bool>(true);
        m_statements = std::make_shared<StatementCache>(
            [connection, session = PostgresStatement::Session(m_session), deadline = m_timeout->deadline](const QString& sql) {
                return std::make_unique<PostgresStatement>(connection, session, sql, deadline);
            },
            statementsKept);
        applySessionLimits();
        executeUnprepared(QStringLiteral("SET client_min_messages TO WARNING"));
        // Kept statements are planned for the values of each run. A plan made once for any
        // value takes a search's pattern for a selective one: with a trigram index it then
        // reads the whole index for a one-letter search, ten times the work of reading the rows.
        executeUnprepared(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    }
}

void Database::applySessionLimits()
{
    if (m_timeout->lifted) {
        for (const QString& statement : m_dialect->upgradeSession)
            executeUnprepared(statement);
        return;
    }
    if (engine() == Engine::Sqlite) {
        executeUnprepared(QStringLiteral("PRAGMA cache_size = -%1").arg(qint64(std::max(m_settings.sqliteCacheMegabytes, 1)) * 1024));
        return;
    }
    executeUnprepared(QStringLiteral("SET statement_timeout = %1").arg(m_settings.statementTimeoutSeconds * 1000));
    // A row held by another workstation is waited for half the time-out, so that the one
    // retry of the unit (TransactionRetry) still ends within it.
    executeUnprepared(QStringLiteral("SET lock_timeout = %1").arg(lockWaitMilliseconds(m_settings)));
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
}

void Database::endSession()
{
    if (m_session)
        *m_session = false;
    if (m_timeout->deadline)
        m_timeout->deadline->forgetSocket();
}

Database::~Database()
{
    if (m_statements)
        m_statements->close();
    endSession();
    if (m_db.isValid()) {
        if (m_db.isOpen() && sqliteHandle(m_db))
            sqlite3_progress_handler(sqliteHandle(m_db), 0, nullptr, nullptr);
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::allowInterrupts()
{
    m_interruptsAllowed = true;
    if (engine() != Engine::Postgres || m_cancel)
        return;
    const QVariant handle = m_db.driver()->handle();
    // The driver names the type by libpq's struct.
    if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
        m_cancel = PostgresCancel::of(*static_cast<void* const*>(handle.data()));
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
    try {
        StatementCache::Lease statement = StatementCache::acquire(m_statements, sql);
        armTimeout();
        try {
            statement->run(params);
        } catch (...) {
            disarmTimeout();
            throw;
        }
        disarmTimeout();
        return statement;
    } catch (const DatabaseError& error) {
        throw seen(error);
    }
}

void Database::executeControl(const QString& sql)
{
    reopenIfLost();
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
}

DatabaseError Database::seen(const DatabaseError& error)
{
    if (engine() != Engine::Postgres)
        return error;
    // Given up by the program: the connection is shut, and the clerk hears that the server
    // does not answer.
    if (m_timeout->deadline && m_timeout->deadline->expired()) {
        m_lost = true;
        return error.failure() == DatabaseFailure::ServerUnreachable ? error : error.as(DatabaseFailure::ServerUnreachable);
    }
    if (error.failure() != DatabaseFailure::ConnectionLost && postgresConnectionStands(m_db))
        return error;
    // The server has rolled back whatever was open on the connection.
    m_lost = true;
    return error.failure() == DatabaseFailure::ConnectionLost ? error : error.as(DatabaseFailure::ConnectionLost);
}

void Database::reopenIfLost()
{
    if (!m_lost)
        return;
    // The unit of work that met the loss is still unwinding: nothing of it may run on a new
    // connection, outside the transaction it began in.
    if (m_transactionDepth > 0)
        throw DatabaseError::usage(DatabaseError::sentence(DatabaseFailure::ConnectionLost)).as(DatabaseFailure::ConnectionLost);
    m_statements->close();
    m_catalog.forget();
    m_cancel.reset();
    endSession();
    m_db.close();
    // Still inside the clerk's wait for the statement that met the loss (the window reading what
    // is stored at once): the server gets what is left of it to take the connection, at least
    // libpq's own minimum. Any later action waits the whole connect time-out.
    const qint64 left = m_settings.clerkWait().count() - m_timeout->clock.elapsed();
    const int connectSeconds = left > 0 ? std::clamp(int(left / 1000), 2, std::max(m_settings.connectTimeoutSeconds, 2))
                                        : m_settings.connectTimeoutSeconds;
    m_db.setConnectOptions(connectOptions(m_settings, connectSeconds));
    if (!m_db.open()) {
        const DatabaseError error = DatabaseError::fromSqlError(m_db.lastError());
        qWarning().noquote() << "the database server cannot be reached again:" << error.reason();
        throw error.as(DatabaseFailure::ServerUnreachable);
    }
    m_lost = false;
    try {
        startSession();
    } catch (const DatabaseError& error) {
        m_lost = true;
        throw error.failure() == DatabaseFailure::ConnectionLost ? error : error.as(DatabaseFailure::ServerUnreachable);
    }
    if (m_interruptsAllowed) {
        m_interruptsAllowed = false;
        allowInterrupts();
    }
}

void Database::executeUnprepared(const QString& sql)
{
    m_unitWrote = m_unitWrote || m_transactionDepth > 0;
    ++m_schemaChanges;
    m_statements->clear();
    m_catalog.forget();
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

std::optional<ColumnCapacity> Database::columnCapacity(const QString& table, const QString& column)
{
    return m_catalog.capacity(table, column);
}

namespace {

QString refusalOf(const ColumnCapacity* capacity, const QString& column, const QVariant& value)
{
    return capacity ? ColumnCatalog::refusal(*capacity, column, value) : ColumnCatalog::nulRefusal(column, value);
}

} // namespace

QString Database::checkValue(const QString& table, const QString& column, const QVariant& value)
{
    return refusalOf(m_catalog.find(table, column), column, value);
}

void Database::checkValues(const QString& table, const QStringList& columns, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (const QString refused = checkValue(table, columns.at(i % columns.size()), values.at(i)); !refused.isEmpty())
            throw DatabaseError::usage(refused);
    }
}

void Database::keyPastStoredKeys(const QString& table, const QString& keyColumn)
{
    if (m_dialect->keyPastStoredKeys.isEmpty())
        return;
    (void)scalar(m_dialect->keyPastStoredKeys.arg(checkedIdentifier(table), sqlIdentifier(keyColumn)), {table, keyColumn.toLower()});
}

void Database::keysPastWrittenKeys(const QString& table, const QStringList& columns)
{
    if (m_dialect->keyPastStoredKeys.isEmpty())
        return;
    for (const QString& column : columns) {
        if (const ColumnCapacity* capacity = m_catalog.find(table, column); capacity && capacity->generated)
            keyPastStoredKeys(table, column);
    }
}

qint64 Database::insert(const QString& table, const QString& keyColumn, const ColumnValues& values)
{
    QString sql = insertStatementOf(*m_dialect, table, keyColumn, values);
    QVariantList params;
    params.reserve(qsizetype(values.size()));
    bool keyWritten = false;
    for (const auto& [column, value] : values) {
        const ColumnCapacity* capacity = m_catalog.find(table, column);
        if (const QString refused = refusalOf(capacity, column, value); !refused.isEmpty())
            throw DatabaseError::usage(refused);
        keyWritten = keyWritten || (capacity && capacity->generated);
        params << value;
    }
    const auto noKey = [&] {
        return DatabaseError::usage(QStringLiteral("O banco não devolveu a chave do registro incluído em %1").arg(table));
    };
    const StatementCache::Lease statement = runChecked(sql, params);
    noteWrite(*this, inTransaction());
    qint64 key = 0;
    if (m_dialect->insertReturning.isEmpty()) {
        if (statement->rowsAffected() == 0)
            throw noKey();
        key = statement->insertedRowId();
    } else {
        if (!statement->next() || statement->isNull(0))
            throw noKey();
        key = statement->int64(0);
    }
    if (keyWritten)
        keysPastWrittenKeys(table, namesOf(values));
    // Known before the COMMIT: after one whose answer is lost, the window shows this row once
    // the server says the COMMIT stored it.
    if (inTransaction())
        noteInsert(*this, table, key);
    return key;
}

void Database::insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows)
{
    if (columns.isEmpty() || rows.empty())
        return;
    QStringList names;
    for (const QString& column : columns)
        names << sqlIdentifier(column);
    const QString head = QStringLiteral("INSERT INTO ") + checkedIdentifier(table) + QStringLiteral(" (") + names.join(QStringLiteral(", "))
        + QStringLiteral(") ");
    const QString tuple = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    // SQLite binds at most 32,766 values per statement.
    const size_t perStatement = std::max<size_t>(1, std::min<size_t>(500, 30000 / size_t(columns.size())));
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        const size_t count = std::min(perStatement, rows.size() - first);
        for (size_t r = first; r < first + count; ++r) {
            if (rows[r].size() != columns.size())
                throw DatabaseError::usage(QStringLiteral("Linha com %1 valores para %2 colunas em %3").arg(rows[r].size()).arg(columns.size()).arg(table));
        }
        // A value every row shares is bound once: PostgreSQL plans a statement of thousands of
        // values many times slower than the same rows with a few hundred.
        const std::optional<QStringList> parameters = count > 1 ? columnParameters(table, columns) : std::nullopt;
        std::vector<bool> shared(size_t(columns.size()), parameters.has_value());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QVariant& value = rows[first].at(c);
            for (size_t r = first + 1; r < first + count && shared[size_t(c)]; ++r)
                shared[size_t(c)] = rows[r].at(c).metaType() == value.metaType() && rows[r].at(c) == value;
        }
        const qsizetype sharedCount = qsizetype(std::count(shared.begin(), shared.end(), true));
        QVariantList params;
        if (sharedCount == 0 || sharedCount == columns.size()) {
            params.reserve(qsizetype(count * size_t(columns.size())));
            for (size_t r = first; r < first + count; ++r)
                params += rows[r];
            checkValues(table, columns, params);
            execute(head + QStringLiteral("VALUES ") + QStringList(qsizetype(count), tuple).join(QStringLiteral(", ")), params);
            continue;
        }
        QStringList selected;
        QStringList listed;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (shared[size_t(c)]) {
                const QVariant& value = rows[first].at(c);
                if (const QString refused = checkValue(table, columns.at(c), value); !refused.isEmpty())
                    throw DatabaseError::usage(refused);
                selected << parameters->at(c);
                params << value;
            } else {
                listed << parameters->at(c);
                selected << QStringLiteral("v.column%1").arg(listed.size());
            }
        }
        for (size_t r = first; r < first + count; ++r) {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (shared[size_t(c)])
                    continue;
                if (const QString refused = checkValue(table, columns.at(c), rows[r].at(c)); !refused.isEmpty())
                    throw DatabaseError::usage(refused);
                params << rows[r].at(c);
            }
        }
        execute(head + QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM (")
                + valuesText(listed, qsizetype(count)) + QStringLiteral(") AS v"),
            params);
    }
    keysPastWrittenKeys(table, columns);
}

std::optional<QStringList> Database::columnParameters(const QString& table, const QStringList& columns)
{
    QStringList parameters;
    for (const QString& column : columns) {
        if (m_dialect->typedParameter.isEmpty()) {
            parameters << QStringLiteral("?");
            continue;
        }
        const std::optional<ColumnCapacity> capacity = m_catalog.capacity(table, column);
        if (!capacity || capacity->declared.isEmpty())
            return std::nullopt;
        parameters << m_dialect->typedParameter.arg(capacity->declared);
    }
    return parameters;
}

QString Database::valuesList(const std::vector<QVariantList>& rows) const
{
    if (rows.empty())
        return {};
    const qsizetype width = rows.front().size();
    QStringList parameters;
    for (qsizetype column = 0; column < width; ++column) {
        QMetaType type;
        for (const QVariantList& row : rows) {
            if (row.size() != width)
                throw DatabaseError::usage(QStringLiteral("Linhas de tamanhos diferentes numa lista de valores"));
            if (row.at(column).isValid()) {
                type = row.at(column).metaType();
                break;
            }
        }
        const QString name = sqlTypeOf(type, *m_dialect);
        parameters << (name.isEmpty() || m_dialect->typedParameter.isEmpty() ? QStringLiteral("?") : m_dialect->typedParameter.arg(name));
    }
    const QString tuple = QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QStringLiteral("VALUES ") + QStringList(qsizetype(rows.size()), tuple).join(QStringLiteral(", "));
}

int Database::updateRows(const QString& table, const QString& keyColumn, const QStringList& columns,
    const std::vector<QVariantList>& rows)
{
    if (columns.isEmpty() || rows.empty())
        return 0;
    QStringList assignments;
    for (qsizetype i = 0; i < columns.size(); ++i)
        assignments << sqlIdentifier(columns.at(i)) + QStringLiteral(" = v.column%1").arg(i + 2);
    const QString head = QStringLiteral("UPDATE ") + checkedIdentifier(table) + QStringLiteral(" SET ")
        + assignments.join(QStringLiteral(", ")) + QStringLiteral(" FROM (");
    const QString tail = QStringLiteral(") AS v WHERE ") + table + QLatin1Char('.') + sqlIdentifier(keyColumn)
        + QStringLiteral(" = v.column1");
    const size_t perStatement = std::max<size_t>(1, std::min<size_t>(500, 30000 / size_t(columns.size() + 1)));
    // Each value bound as its column is declared, or else as its own type says.
    const std::optional<QStringList> parameters = columnParameters(table, QStringList { keyColumn } + columns);
    int changed = 0;
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        const std::vector<QVariantList> chunk(rows.begin() + qsizetype(first),
            rows.begin() + qsizetype(std::min(rows.size(), first + perStatement)));
        QVariantList params;
        params.reserve(qsizetype(chunk.size()) * (columns.size() + 1));
        for (const QVariantList& row : chunk) {
            if (row.size() != columns.size() + 1)
                throw DatabaseError::usage(QStringLiteral("Linha com %1 valores para a chave e %2 colunas em %3").arg(row.size()).arg(columns.size()).arg(table));
            for (qsizetype i = 0; i < columns.size(); ++i) {
                if (const QString refused = checkValue(table, columns.at(i), row.at(i + 1)); !refused.isEmpty())
                    throw DatabaseError::usage(refused);
            }
            params += row;
        }
        changed += execute(head + (parameters ? valuesText(*parameters, qsizetype(chunk.size())) : valuesList(chunk)) + tail, params);
    }
    return changed;
}

int Database::update(const QString& table, const QString& keyColumn, qint64 key, const ColumnValues& values)
{
    if (values.empty())
        return 0;
    const QString sql = QStringLiteral("UPDATE ") + checkedIdentifier(table) + QStringLiteral(" SET ")
        + joined(values, QStringLiteral(" = ?"), QStringLiteral(", ")) + QStringLiteral(" WHERE ")
        + sqlIdentifier(keyColumn) + QStringLiteral(" = ?");
    QVariantList params = valuesOf(values);
    checkValues(table, namesOf(values), params);
    params << key;
    return execute(sql, params);
}

int Database::remove(const QString& table, const QString& keyColumn, qint64 key)
{
    return execute(QStringLiteral("DELETE FROM ") + checkedIdentifier(table) + QStringLiteral(" WHERE ")
            + sqlIdentifier(keyColumn) + QStringLiteral(" = ?"),
        {key});
}

std::optional<QByteArray> Database::readBlob(const QString& table, const QString& column, const QString& keyColumn, qint64 key)
{
    const std::optional<Row> row = selectOne(QStringLiteral("SELECT ") + sqlIdentifier(column) + QStringLiteral(" FROM ")
            + checkedIdentifier(table) + QStringLiteral(" WHERE ") + sqlIdentifier(keyColumn) + QStringLiteral(" = ?"),
        {key});
    if (!row)
        return std::nullopt;
    return row->blob(column);
}

void Database::writeBlob(const QString& table, const QString& column, const QString& keyColumn, qint64 key, const QByteArray& bytes)
{
    if (update(table, keyColumn, key, {{column, bytes}}) != 1)
        throw DatabaseError::usage(QStringLiteral("Registro %1 não encontrado em %2").arg(key).arg(table));
}

bool Database::tableExists(const QString& table)
{
    return !scalar(m_dialect->tableExistsQuery, {table.toUpper()}).isNull();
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

namespace {

QString buildInsertStatement(const Dialect& dialect, const QString& table, const QString& keyColumn, const ColumnValues& values)
{
    QString sql = QStringLiteral("INSERT INTO ") + checkedIdentifier(table);
    if (values.empty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + joined(values, QString(), QStringLiteral(", ")) + QStringLiteral(") VALUES (")
            + QStringList(qsizetype(values.size()), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString key = sqlIdentifier(keyColumn);
    return dialect.insertReturning.isEmpty() ? sql : sql + dialect.insertReturning.arg(key);
}

bool isLiteral(const QString& text)
{
    return !text.data_ptr().isMutable() && !text.isEmpty();
}

// One shape of insert known by the addresses of its literal names.
struct InsertShape {
    const Dialect* dialect;
    std::vector<const QChar*> names; // table, key column, then the columns
    std::vector<qsizetype> sizes;
    QString sql;
};

QString insertStatementOf(const Dialect& dialect, const QString& table, const QString& keyColumn, const ColumnValues& values)
{
    if (!isLiteral(table) || !isLiteral(keyColumn)
        || !std::all_of(values.begin(), values.end(), [](const auto& entry) { return isLiteral(entry.first); }))
        return buildInsertStatement(dialect, table, keyColumn, values);
    const auto sameShape = [&](const InsertShape& shape) {
        if (shape.dialect != &dialect || shape.names.size() != values.size() + 2 || shape.names[0] != table.constData() || shape.sizes[0] != table.size()
            || shape.names[1] != keyColumn.constData() || shape.sizes[1] != keyColumn.size())
            return false;
        for (size_t i = 0; i < values.size(); ++i) {
            if (shape.names[i + 2] != values[i].first.constData() || shape.sizes[i + 2] != values[i].first.size())
                return false;
        }
        return true;
    };
    // Per thread, since connections of other threads insert too; a few hundred shapes at most.
    thread_local std::vector<InsertShape> shapes;
    thread_local size_t lastHit = 0;
    if (lastHit < shapes.size() && sameShape(shapes[lastHit]))
        return shapes[lastHit].sql;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (sameShape(shapes[i])) {
            lastHit = i;
            return shapes[i].sql;
        }
    }
    InsertShape shape { &dialect, {table.constData(), keyColumn.constData()}, {table.size(), keyColumn.size()},
        buildInsertStatement(dialect, table, keyColumn, values) };
    for (const auto& [column, value] : values) {
        shape.names.push_back(column.constData());
        shape.sizes.push_back(column.size());
    }
    if (shapes.size() >= 512)
        shapes.clear();
    shapes.push_back(std::move(shape));
    lastHit = shapes.size() - 1;
    return shapes.back().sql;
}

} // namespace

} // namespace platform
