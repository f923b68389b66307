// A start proves its session on its own connection as every action does: with nothing to upgrade it
// makes one connection, straight to the server and through a pooler, as the server's and the
// pooler's logs count them. Only an upgrade's lock, which outlives the units that take it, asks a
// pooler's mode on a second connection first, and through a pooler that hands units to any server
// connection it is never left on another client's.
#include "ConnectionPooler.h"
#include "LibpqInfo.h"
#include "OwnCluster.h"
#include "ProgramStartWith.h"
#include "TestDatabase.h"

#include "common/StartupError.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"
#include "shell/Startup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <libpq-fe.h>

namespace {

using testing_support::ConnectionPooler;


class SessionProvesItself : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
            GTEST_SKIP() << "an embedded file has no server to connect to";
        if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    // A start of the program whose configuration names `settings`; its refusal, empty when it started.
    QString startWith(const platform::ConnectionSettings& settings, const platform::SchemaSteps& schema)
    {
        return testing_support::startProgramWith(m_program.path(), settings, schema);
    }

    QTemporaryDir m_program;
};

// A start with nothing to upgrade, straight to the server and through a pooler in session mode:
// one connection each, counted in the server's log (every connection it took) and the pooler's
// (every client's log-in).
TEST_F(SessionProvesItself, AnOpeningWithNoUpgradeDueMakesOneConnection)
{
    testing_support::OwnCluster cluster;
    testing_support::TestDatabase database;
    database.db().executeUnprepared(QStringLiteral("ALTER SYSTEM SET log_connections = on"));
    (void)database.db().scalar(QStringLiteral("SELECT pg_reload_conf()"));
    const platform::ConnectionSettings server = database.settings();
    ConnectionPooler pooler(server.host, server.port, server.user);
    platform::ConnectionSettings viaPooler = server;
    viaPooler.port = pooler.port();
    // The schema in place: the starts counted have nothing to upgrade.
    ASSERT_EQ(startWith(server, testing_support::oneTableSchema()), QString());
    const auto taken = [&] { return cluster.serverLog().count(QStringLiteral("connection received:")); };
    const auto loggedIn = [&] { return pooler.log().count(QStringLiteral("login attempt:")); };

    qsizetype before = taken();
    EXPECT_EQ(startWith(server, testing_support::oneTableSchema()), QString());
    EXPECT_EQ(taken() - before, 1) << cluster.serverLog().toStdString();

    before = taken();
    const qsizetype loggedInBefore = loggedIn();
    EXPECT_EQ(startWith(viaPooler, testing_support::oneTableSchema()), QString());
    EXPECT_EQ(loggedIn() - loggedInBefore, 1) << pooler.log().toStdString();
    // The pooler's own server connection, if it had none free.
    EXPECT_LE(taken() - before, 1) << cluster.serverLog().toStdString();
}

// A start with an upgrade due through a pooler in transaction mode as the distribution ships it,
// other clients running short statements and units through it: its lock, taken only once the
// pooler's mode is asked, is refused in the pooler's sentence and never left held on a server
// connection of the pooler; a workstation that starts after it, straight to the server, takes the
// lock and upgrades.
TEST_F(SessionProvesItself, TheUpgradeLockIsNeverLeftOnAnotherClientsServerConnection)
{
    testing_support::TestDatabase database;
    const platform::ConnectionSettings server = database.settings();
    ConnectionPooler pooler(server.host, server.port, server.user, ConnectionPooler::Mode::Transaction, {.lastUsedFirst = true});
    platform::ConnectionSettings viaPooler = server;
    viaPooler.port = pooler.port();
    std::atomic<bool> stop = false;
    std::vector<std::thread> others;
    for (int client = 0; client < 4; ++client) {
        others.emplace_back([&, client] {
            PGconn* connection = PQconnectdb(testing_support::libpqInfo(viaPooler).constData());
            const char* statements[] = {"SELECT pg_backend_pid()", "BEGIN; SELECT pg_backend_pid(); COMMIT", "SELECT pg_sleep(0.002)"};
            for (int run = client; !stop && PQstatus(connection) == CONNECTION_OK; ++run)
                PQclear(PQexec(connection, statements[run % 3]));
            PQfinish(connection);
        });
    }
    const auto locksHeld = [&] {
        return database.db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' "
                                   "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"))
            .toInt();
    };
    for (int start = 0; start < 10; ++start) {
        SCOPED_TRACE(start);
        const QString told = startWith(viaPooler, testing_support::oneTableSchema());
        EXPECT_TRUE(told.contains(platform::DatabaseError::sentence(platform::DatabaseFailure::PoolerNotInSessionMode))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("código"))) << told.toStdString();
        EXPECT_EQ(locksHeld(), 0);
    }
    stop = true;
    for (std::thread& client : others)
        client.join();
    EXPECT_FALSE(database.db().tableExists(QStringLiteral("AMOSTRA")));
    EXPECT_EQ(startWith(server, testing_support::oneTableSchema()), QString());
    EXPECT_TRUE(database.db().tableExists(QStringLiteral("AMOSTRA")));
}

} // namespace
