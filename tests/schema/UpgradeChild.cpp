// A start of the program that upgrades a database, for the tests that kill it midway:
//   schema_upgrade_child <database file | postgres:<database>> [<pattern> [<table>]]
// (a database of the PostgreSQL server the tests use). It takes the upgrade's gate as a start
// does, and prints "GATE <ms>" once it holds it. Before each schema statement of the upgrade, and
// before each step's COMMIT, it prints the milliseconds since it began and the statement's first
// line; at the first statement that matches the pattern it prints "STOPPED" and waits there to be
// killed: on a server, the server waits (a long sleep in the step's transaction), as a long step
// keeps it working. Given a table (SQLite), the copy of that table's rows into its rebuilt table
// stops instead at the row in its middle, inside the statement, and waits there. At the end it
// prints "UPGRADED <steps>". On SQLite its page cache is small, as where the database outgrows
// the upgrade's cache: the rebuilt pages reach the file before the commit, and a kill leaves the
// file changed with the journal that undoes it.
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaProgress.h"
#include "platform/data/UpgradeGate.h"
#include "schema/SchemaCatalog.h"

#include "TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

class Reporter : public platform::SchemaProgress {
public:
    Reporter(platform::Database& db, const QString& pattern, const QString& copyStopped)
        : m_db(db)
        , m_stop(pattern)
        , m_copyStopped(copyStopped)
    {
        m_clock.start();
    }

    void stepStarted(int, int) override
    {
        if (m_db.engine() == platform::Engine::Sqlite)
            m_db.executeUnprepared(QStringLiteral("PRAGMA cache_size = -1024"));
    }

    void statementStarting(const QString& sql) override
    {
        const QString line = sql.section(QLatin1Char('\n'), 0, 0).simplified().left(160);
        std::printf("%lld %s\n", m_clock.elapsed(), line.toUtf8().constData());
        if (!m_stop.pattern().isEmpty() && m_stop.match(sql).hasMatch()) {
            if (m_copyStopped.isEmpty()) {
                std::printf("STOPPED\n");
                std::fflush(stdout);
                if (m_db.engine() == platform::Engine::Postgres)
                    (void)m_db.scalar(QStringLiteral("SELECT pg_sleep(3600)"));
                for (;;)
                    std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            stopCopyMidway();
        }
        std::fflush(stdout);
    }

private:
    // A trigger of this connection alone (the temporary schema: nothing of it reaches the
    // file) that counts for ever once the copy reaches the middle row.
    void stopCopyMidway()
    {
        const QString key = m_db.scalar(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk = 1"), {m_copyStopped}).toString();
        const qint64 middle = m_db.scalar(QStringLiteral("SELECT (MIN(%1) + MAX(%1)) / 2 FROM %2").arg(key, m_copyStopped)).toLongLong();
        m_db.executeUnprepared(QStringLiteral("CREATE TEMP TRIGGER COPY_STOPPED AFTER INSERT ON main.%1_REBUILT WHEN NEW.%2 = %3 BEGIN "
                                              "SELECT COUNT(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                              "SELECT x FROM n); END")
                                   .arg(m_copyStopped, key)
                                   .arg(middle));
    }

    platform::Database& m_db;
    QRegularExpression m_stop;
    QString m_copyStopped;
    QElapsedTimer m_clock;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: schema_upgrade_child <database file> [<pattern> [<table>]]\n");
        return 2;
    }
    try {
        QElapsedTimer clock;
        clock.start();
        const QString server = QStringLiteral("postgres:");
        platform::ConnectionSettings settings;
        if (arguments.at(1).startsWith(server))
            settings = testing_support::postgresServerSettings(arguments.at(1).mid(server.size()));
        else
            settings.database = arguments.at(1);
        platform::UpgradeGate gate(settings);
        const auto take = [&gate](platform::Database* connection) {
            while (!gate.tryTake(connection))
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        };
        if (!gate.needsConnection())
            take(nullptr);
        const std::unique_ptr<platform::Database> db = platform::Database::open(settings);
        if (gate.needsConnection())
            take(db.get());
        std::printf("GATE %lld\n", clock.elapsed());
        std::fflush(stdout);
        Reporter reporter(*db, arguments.value(2), arguments.value(3));
        platform::SchemaMigrator migrator(*db, schema::allSchemaSteps());
        migrator.setProgress(&reporter);
        std::printf("UPGRADED %d\n", migrator.migrate());
        gate.release();
    } catch (const platform::DatabaseError& error) {
        std::printf("FAILED %s\n", error.what());
        return 1;
    }
    return 0;
}
