// A pooler in transaction mode as the distribution ships it (a pool of 20, the server connection
// used last handed out first), other clients running short statements and units through it the
// whole time: whatever they do, every start of the program through it (its opening, the upgrade's
// lock, a save) is refused in the pooler's sentence, nothing written, no code on screen. The
// question rests on no chance of which server connection comes free when: only a notification
// that reaches the program while it sends nothing passes it. While the question cannot be asked, a
// read runs only on the program's own server connection, or is refused in the same sentence.
#include "ConnectionPooler.h"
#include "LibpqInfo.h"
#include "TestDatabase.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/UpgradeGate.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <libpq-fe.h>

namespace pooler_under_other_clients {

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using testing_support::ConnectionPooler;
using testing_support::TestDatabase;

constexpr int kOpenings = 200;
constexpr int kWorkstations = 4;
constexpr int kOtherClients = 4;

// Other clients of the pooler, each on a thread of its own, running a statement or a short unit
// after another until they are stopped.
class OtherClients {
public:
    explicit OtherClients(const platform::ConnectionSettings& viaPooler)
    {
        const QByteArray info = testing_support::libpqInfo(viaPooler);
        for (int client = 0; client < kOtherClients; ++client) {
            m_clients.emplace_back([this, info, client] {
                PGconn* connection = PQconnectdb(info.constData());
                const char* statements[] = {"SELECT pg_backend_pid()", "BEGIN; SELECT pg_backend_pid(); COMMIT", "SELECT pg_sleep(0.002)"};
                for (int run = client; !m_stop.load() && PQstatus(connection) == CONNECTION_OK; ++run) {
                    PGresult* result = PQexec(connection, statements[run % 3]);
                    const ExecStatusType status = PQresultStatus(result);
                    PQclear(result);
                    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
                        ++m_ran;
                    else
                        ++m_failed;
                }
                PQfinish(connection);
            });
        }
    }
    ~OtherClients() { stop(); }
    OtherClients(const OtherClients&) = delete;
    OtherClients& operator=(const OtherClients&) = delete;

    void stop()
    {
        m_stop = true;
        for (std::thread& client : m_clients) {
            if (client.joinable())
                client.join();
        }
    }
    [[nodiscard]] long ran() const { return m_ran.load(); }
    [[nodiscard]] long failed() const { return m_failed.load(); }

private:
    std::vector<std::thread> m_clients;
    std::atomic<bool> m_stop { false };
    std::atomic<long> m_ran { 0 };
    std::atomic<long> m_failed { 0 };
};

// A start of the program as it writes: the connection opened, the pooler's mode known before
// anything is written, the upgrade's lock taken, a row saved.
struct Start {
    QString told;
    DatabaseFailure failure = DatabaseFailure::Refusal;
    bool lockTaken = false;
};

Start startThrough(const platform::ConnectionSettings& viaPooler)
{
    Start start;
    try {
        const std::unique_ptr<Database> db = Database::open(viaPooler);
        db->requireSessionKept();
        platform::UpgradeGate gate(viaPooler);
        start.lockTaken = gate.tryTake(db.get());
        platform::TransactionRetry::run(*db, [&] {
            platform::Transaction unit(*db);
            (void)db->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, u"Pelo pool"_s}});
            unit.commit();
        });
    } catch (const DatabaseError& error) {
        start.told = error.userText();
        start.failure = error.failure();
    }
    return start;
}

// A database with the tables a start writes, on the server behind a pooler in transaction mode.
class PoolerUnderOtherClients : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestDatabase::engine() != platform::Engine::Postgres)
            GTEST_SKIP() << "an embedded file has no server to pool";
        if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_database.emplace();
        Database& db = m_database->db();
        db.executeUnprepared(u"CREATE TABLE SAMPLE (ID_SAMPLE %1, NOME VARCHAR(60) NOT NULL)"_s.arg(db.dialect().keyColumnType));
        db.executeUnprepared(platform::CommitMarks::createTableSql());
    }

    // The pooler started with `limits`, the server connections used last handed out first; the
    // program's settings through it.
    platform::ConnectionSettings throughPooler(ConnectionPooler::Limits limits)
    {
        const platform::ConnectionSettings server = m_database->settings();
        limits.lastUsedFirst = true;
        m_pooler.emplace(server.host, server.port, server.user, ConnectionPooler::Mode::Transaction, limits);
        platform::ConnectionSettings viaPooler = server;
        viaPooler.port = m_pooler->port();
        viaPooler.sslMode = u"disable"_s;
        viaPooler.statementTimeoutSeconds = 2;
        viaPooler.connectTimeoutSeconds = 2;
        return viaPooler;
    }
    [[nodiscard]] qint64 rowsWritten() { return m_database->db().scalar(u"SELECT COUNT(*) FROM SAMPLE"_s).toLongLong(); }

    std::optional<TestDatabase> m_database;
    std::optional<ConnectionPooler> m_pooler;
};

TEST_F(PoolerUnderOtherClients, EveryStartRefusedWhateverTheyDo)
{
    const platform::ConnectionSettings viaPooler = throughPooler({});

    OtherClients others(viaPooler);
    QElapsedTimer warming;
    warming.start();
    while (others.ran() < 50 && warming.elapsed() < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(others.ran(), 50) << m_pooler->log().toStdString();

    std::mutex mutex;
    std::vector<Start> starts;
    std::vector<std::thread> workstations;
    for (int workstation = 0; workstation < kWorkstations; ++workstation) {
        workstations.emplace_back([&] {
            for (int opening = 0; opening < kOpenings / kWorkstations; ++opening) {
                const Start start = startThrough(viaPooler);
                const std::lock_guard lock(mutex);
                starts.push_back(start);
            }
        });
    }
    for (std::thread& workstation : workstations)
        workstation.join();
    const long ranMeanwhile = others.ran();
    others.stop();

    ASSERT_EQ(starts.size(), size_t(kOpenings));
    int refused = 0;
    for (const Start& start : starts) {
        refused += start.failure == DatabaseFailure::PoolerNotInSessionMode ? 1 : 0;
        EXPECT_EQ(start.told, DatabaseError::sentence(DatabaseFailure::PoolerNotInSessionMode)) << start.told.toStdString();
        EXPECT_FALSE(start.told.contains(u"código"_s)) << start.told.toStdString();
        EXPECT_FALSE(start.lockTaken);
    }
    EXPECT_EQ(refused, kOpenings);
    EXPECT_EQ(rowsWritten(), 0);
    // The other clients were served the whole time, and nothing of theirs failed.
    EXPECT_GT(ranMeanwhile, 200);
    EXPECT_EQ(others.failed(), 0) << m_pooler->log().toStdString();
}

// Behind a pooler in transaction mode whose mode the program cannot ask (its limit of clients
// reached: the question's second connection is refused), a read outside a unit runs only on the
// server connection the program's session is on. While the pooler hands it that one back, the read
// sees the settings it carries; once another client holds it (the pooler then gives the program
// another server connection, which has no mark of the program's), the read is refused in the
// pooler's sentence, never answered from the other server connection, never with a code. A save
// is refused, nothing written.
TEST_F(PoolerUnderOtherClients, AReadWhileTheModeCannotBeAskedRunsOnlyOnTheProgramsServerConnection)
{
    // The program and one other client: the question's connection would be a third.
    const platform::ConnectionSettings viaPooler = throughPooler({.clients = 2});
    PGconn* other = PQconnectdb(testing_support::libpqInfo(viaPooler).constData());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
    const std::unique_ptr<Database> program = Database::open(viaPooler);

    // The program's own settings, as a read sees them.
    const auto read = [&]() -> std::pair<QString, DatabaseError> {
        try {
            return {program->scalar(u"SELECT current_setting('bytea_output')"_s).toString(), DatabaseError::usage(QString())};
        } catch (const DatabaseError& error) {
            return {QString(), error};
        }
    };
    for (int time = 0; time < 3; ++time)
        EXPECT_EQ(read().first, u"escape"_s) << "read " << time;

    // The other client holds the server connection the program's session is on (used last).
    PGresult* held = PQexec(other, "BEGIN; SELECT 1");
    ASSERT_EQ(PQresultStatus(held), PGRES_TUPLES_OK) << PQerrorMessage(other);
    PQclear(held);
    const auto [seen, refused] = read();
    EXPECT_NE(seen, u"hex"_s) << "read on another server connection";
    EXPECT_EQ(refused.failure(), DatabaseFailure::PoolerNotInSessionMode) << refused.userText().toStdString();
    EXPECT_EQ(refused.userText(), DatabaseError::sentence(DatabaseFailure::PoolerNotInSessionMode));

    const auto saved = [&]() -> QString {
        try {
            platform::Transaction unit(*program);
            (void)program->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, u"Pelo pool"_s}});
            unit.commit();
        } catch (const DatabaseError& error) {
            return error.userText();
        }
        return {};
    }();
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_FALSE(saved.contains(u"código"_s)) << saved.toStdString();
    PQclear(PQexec(other, "COMMIT"));
    PQfinish(other);
    EXPECT_EQ(rowsWritten(), 0);
}

} // namespace pooler_under_other_clients
