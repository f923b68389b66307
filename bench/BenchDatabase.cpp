/*
 * Makes, empties and drops the database a benchmark runs on. The constructor settles where it
 * lives, create() makes it empty there, and the migrator then adds the schema if asked. m_settings
 * keeps that place for the object's whole life, and create() and the destructor tell the engine by
 * its driver rather than by m_db, which is null once takeConnection() has been called.
 */
#include "BenchDatabase.h"

#include "TestDatabase.h"

#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <QCoreApplication>
#include <QFile>

namespace bench {

namespace {

platform::ConnectionSettings postgresSettings(const QString& database)
{
    platform::ConnectionSettings settings = testing_support::postgresServerSettings(database);
    settings.statementTimeoutSeconds = 120; // the bulk fill
    return settings;
}

} // namespace

bool BenchDatabase::postgresConfigured()
{
    return !qEnvironmentVariable("QUINTARA_PG_HOST").isEmpty();
}

std::vector<platform::Engine> BenchDatabase::engines()
{
    std::vector<platform::Engine> result { platform::Engine::Sqlite };
    if (postgresConfigured())
        result.push_back(platform::Engine::Postgres);
    return result;
}

std::string BenchDatabase::nameOn(const std::string& benchmark, platform::Engine engine)
{
    return benchmark + '/' + platform::Dialect::forEngine(engine).name.toStdString();
}

BenchDatabase::BenchDatabase(platform::Engine engine, Contents contents)
    : m_folderPath(m_folder.path())
{
    if (engine == platform::Engine::Postgres) {
        // Numbered, so that a benchmark may hold two at once.
        static int made = 0;
        // The process id keeps two programs running at once apart. The counter goes up before use,
        // so process 4321 makes quintara_bench_4321_1, then quintara_bench_4321_2.
        m_settings = postgresSettings(QStringLiteral("quintara_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made));
    } else {
        m_settings.database = m_folder.filePath(QStringLiteral("bench.db"));
        m_settings.statementTimeoutSeconds = 120;
    }
    create();
    if (contents == Contents::WholeSchema)
        platform::SchemaMigrator(*m_db, schema::allSchemaSteps()).migrate();
}

// A new empty database where the settings point, in place of any left there.
void BenchDatabase::create()
{
    if (m_settings.driver == QLatin1String("QPSQL")) {
        // Goes through the server's postgres database, because PostgreSQL can't drop the database
        // a session is connected to.
        auto admin = platform::Database::open(postgresSettings(QStringLiteral("postgres")));
        admin->executeUnprepared(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
        admin->executeUnprepared(QStringLiteral("CREATE DATABASE %1").arg(m_settings.database));
    } else {
        QFile::remove(m_settings.database);
    }
    m_db = platform::Database::open(m_settings);
}

void BenchDatabase::recreateEmpty()
{
    // Closed first, so that create() doesn't remove or drop a database this object still holds
    // open.
    m_db.reset();
    create();
}

BenchDatabase::~BenchDatabase()
{
    m_db.reset();
    if (m_settings.driver == QLatin1String("QPSQL")) {
        auto admin = platform::Database::open(postgresSettings(QStringLiteral("postgres")));
        // FORCE ends sessions still open on it, such as one handed out by takeConnection(), which
        // would otherwise make the drop fail.
        admin->executeUnprepared(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
    }
}

void BenchDatabase::analyze()
{
    // After takeConnection() there is no connection here to run it on.
    if (m_db && m_db->engine() == platform::Engine::Postgres)
        m_db->executeUnprepared(QStringLiteral("VACUUM ANALYZE"));
}

} // namespace bench
