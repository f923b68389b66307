#include "BenchDatabase.h"

#include "TestDatabase.h"

#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <QCoreApplication>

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

BenchDatabase::BenchDatabase(platform::Engine engine)
    : m_folderPath(m_folder.path())
{
    if (engine == platform::Engine::Postgres) {
        const QString name = QStringLiteral("quintara_bench_%1").arg(QCoreApplication::applicationPid());
        auto admin = platform::Database::open(postgresSettings(QStringLiteral("postgres")));
        admin->executeUnprepared(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin->executeUnprepared(QStringLiteral("CREATE DATABASE %1").arg(name));
        m_settings = postgresSettings(name);
    } else {
        m_settings.database = m_folder.filePath(QStringLiteral("bench.db"));
        m_settings.statementTimeoutSeconds = 120;
    }
    m_db = platform::Database::open(m_settings);
    platform::SchemaMigrator(*m_db, schema::allSchemaSteps()).migrate();
}

BenchDatabase::~BenchDatabase()
{
    m_db.reset();
    if (m_settings.driver == QLatin1String("QPSQL")) {
        auto admin = platform::Database::open(postgresSettings(QStringLiteral("postgres")));
        admin->executeUnprepared(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
    }
}

void BenchDatabase::analyze()
{
    if (m_db && m_db->engine() == platform::Engine::Postgres)
        m_db->executeUnprepared(QStringLiteral("VACUUM ANALYZE"));
}

} // namespace bench
