#include "FullSchema.h"

#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>

namespace testing_support {

void createFullSchema(platform::Database& db)
{
    platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate();
}

namespace {

DatabaseTemplate buildTemplate()
{
    DatabaseTemplate made;
    if (TestDatabase::engine() == platform::Engine::Sqlite) {
        static QTemporaryDir folder;
        made.sqliteFile = folder.filePath(QStringLiteral("template.db"));
        platform::ConnectionSettings settings;
        settings.database = made.sqliteFile;
        createFullSchema(*platform::Database::open(settings));
    } else {
        // Left on the throwaway test server when the program ends; its name is unique.
        made.postgresDatabase = QStringLiteral("quintara_template_%1_%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(QRandomGenerator::global()->generate() % 1000000U);
        auto admin = platform::Database::open(postgresServerSettings(QStringLiteral("postgres")));
        admin->executeUnprepared(QStringLiteral("CREATE DATABASE ") + made.postgresDatabase);
        // The template must have no open connection when it is copied.
        createFullSchema(*platform::Database::open(postgresServerSettings(made.postgresDatabase)));
    }
    return made;
}

} // namespace

const DatabaseTemplate& fullSchemaTemplate()
{
    // One for each cluster: a suite may run on a cluster of its own (QUINTARA_PG_CLUSTER).
    static std::map<QString, DatabaseTemplate> made;
    const QString cluster = qEnvironmentVariable("QUINTARA_PG_CLUSTER");
    auto found = made.find(cluster);
    if (found == made.end())
        found = made.emplace(cluster, buildTemplate()).first;
    return found->second;
}

} // namespace testing_support
