/*
 * Makes a database for one test and removes it afterwards. The environment picks the engine:
 * SQLite gets a file in a temporary folder, PostgreSQL a newly named database created, and later
 * dropped, through a separate connection to the server's "postgres" database. Both start from a
 * template when one is given. The settings kept from construction serve every further connection,
 * among them the ones that watch the server's activity views for lock waits, open sessions and
 * deadlocks.
 */
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

// A variable that is set but empty counts as unset.
QString env(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// The process id parts test programs running at once, the random number the databases within one.
// The name holds just lower-case letters, digits and underscores, so it goes into SQL without
// quotes.
QString newDatabaseName()
{
    return QStringLiteral("quintara_test_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64() % 1000000000ULL);
}

} // namespace

platform::ConnectionSettings postgresServerSettings(const QString& database)
{
    platform::ConnectionSettings settings;
    settings.driver = QStringLiteral("QPSQL");
    settings.host = env("QUINTARA_PG_HOST", QStringLiteral("127.0.0.1"));
    // Text that is no number gives port 0.
    settings.port = env("QUINTARA_PG_PORT", QStringLiteral("5432")).toInt();
    settings.user = env("QUINTARA_PG_USER", QStringLiteral("postgres"));
    settings.password = env("QUINTARA_PG_PASSWORD", QString());
    settings.database = database;
    return settings;
}

// Reads the environment at each call, so the variable has to stay the same while a test database
// lives. An unknown name throws rather than falling back to SQLite, which would hide a misspelt
// setting.
platform::Engine TestDatabase::engine()
{
    const QString name = env("QUINTARA_TEST_ENGINE", QStringLiteral("sqlite"));
    if (name == QLatin1String("postgres"))
        return platform::Engine::Postgres;
    if (name != QLatin1String("sqlite"))
        throw std::invalid_argument("QUINTARA_TEST_ENGINE must be sqlite or postgres");
    return platform::Engine::Sqlite;
}

QString TestDatabase::engineName()
{
    return platform::Dialect::forEngine(engine()).name;
}

TestDatabase::TestDatabase()
    : TestDatabase(DatabaseTemplate {})
{
}

TestDatabase::TestDatabase(const DatabaseTemplate& from)
{
    if (engine() == platform::Engine::Sqlite) {
        m_settings.driver = QStringLiteral("QSQLITE");
        // The file has to be in place before the connection opens below, since SQLite would create
        // an empty one and QFile::copy does not overwrite.
        m_settings.database = m_folder.filePath(QStringLiteral("test.db"));
        if (!from.sqliteFile.isEmpty() && !QFile::copy(from.sqliteFile, m_settings.database))
            throw std::runtime_error("cannot copy the template database");
    } else {
        const QString name = newDatabaseName();
        // The new database does not exist yet, so the command has to come from a connection to
        // another one.
        auto admin = platform::Database::open(postgresServerSettings(QStringLiteral("postgres")));
        QString create = QStringLiteral("CREATE DATABASE ") + name;
        if (!from.postgresDatabase.isEmpty()) {
            // An identifier cannot be bound as a parameter, so the template's name is checked
            // before it is joined to the text.
            create += QStringLiteral(" TEMPLATE ") + platform::checkedIdentifier(from.postgresDatabase);
            // From version 15 a copy is written page by page through the server's log by default:
            // with many tests making databases at once that log is the suite's bottleneck.
            // Copying the files costs a checkpoint the concurrent copies share.
            if (admin->scalar(QStringLiteral("SHOW server_version_num")).toInt() >= 150000)
                create += QStringLiteral(" STRATEGY FILE_COPY");
        }
        admin->executeUnprepared(create);
        m_settings = postgresServerSettings(name);
    }
    m_db = platform::Database::open(m_settings);
}

TestDatabase::~TestDatabase()
{
    // This object's own connection closes first, before its database is dropped or the temporary
    // folder deletes its file.
    m_db.reset();
    if (m_settings.driver == QLatin1String("QPSQL")) {
        try {
            auto admin = platform::Database::open(postgresServerSettings(QStringLiteral("postgres")));
            // FORCE ends sessions still open from takeConnection() or openAnother(), which would
            // otherwise make the drop fail.
            admin->executeUnprepared(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
        } catch (const platform::DatabaseError&) {
            // A database left behind on a throwaway server harms nothing.
        }
    }
}

std::unique_ptr<platform::Database> TestDatabase::openAnother() const
{
    return platform::Database::open(m_settings);
}

bool TestDatabase::waitForLockWaiter() const
{
    if (engine() != platform::Engine::Postgres)
        return true;
    // Watched from a connection of its own: inside a transaction the activity view stays as first read.
    const auto watcher = openAnother();
    // 2000 polls 5 ms apart make the 10 seconds; running out of them gives false.
    for (int poll = 0; poll < 2000; ++poll) {
        if (watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'"))
                .toInt()
            > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

namespace {

// Leaves out the connection that asks, so a watcher does not count itself.
const QString kOtherSessions = QStringLiteral(
    "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");

} // namespace

int TestDatabase::sessionsOpen() const
{
    if (engine() != platform::Engine::Postgres)
        return 0;
    return openAnother()->scalar(kOtherSessions).toInt();
}

std::optional<qint64> TestDatabase::deadlocksBroken(int sessionsKept) const
{
    if (engine() != platform::Engine::Postgres)
        return std::nullopt;
    const auto watcher = openAnother();
    // The activity and the counts are read afresh each time, not from the session's snapshot.
    const QString fresh = QStringLiteral("SELECT pg_stat_clear_snapshot()");
    // Waits about 5 seconds at most (1000 polls of 5 ms). If more sessions than sessionsKept
    // remain by then, the count is read all the same and may lack what they have yet to report.
    for (int poll = 0; poll < 1000; ++poll) {
        (void)watcher->scalar(fresh);
        if (watcher->scalar(kOtherSessions).toInt() <= sessionsKept)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    (void)watcher->scalar(fresh);
    return watcher->scalar(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()")).toLongLong();
}

} // namespace testing_support
