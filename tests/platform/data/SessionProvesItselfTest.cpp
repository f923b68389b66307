// Whether work may run is proven on its own connection, in the message that carries it: every unit
// finds the session's mark as it begins, and every statement outside a unit proves it in the same
// implicit transaction. Nothing needs a second connection nor another session's activity, so
// nothing that hides the server's activity, fills its slots, or lets the pooler keep idle server
// connections stops a workstation that holds its connection; behind a pooler that hands units to
// any server connection, nothing runs, shows or writes off the program's own. On a cluster of the
// suite's own with a small max_connections, through PgBouncer as the distribution ships it.
#include "ConnectionPooler.h"
#include "FaultInjection.h"
#include "HeldConnectionFixture.h"
#include "LibpqInfo.h"
#include "ServerLink.h"

#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <libpq-fe.h>

namespace held_connection {

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using testing_support::ConnectionPooler;

class SessionProvesItself : public ClusterAtItsLimit {
protected:
    // The program's settings through `pooler`.
    [[nodiscard]] platform::ConnectionSettings through(const ConnectionPooler& pooler) const
    {
        platform::ConnectionSettings viaPooler = m_settings;
        viaPooler.port = pooler.port();
        viaPooler.sslMode = u"disable"_s;
        return viaPooler;
    }
    // A statement of a client of the test's own, which must work.
    static void run(PGconn* client, const char* sql)
    {
        PGresult* result = PQexec(client, sql);
        const ExecStatusType status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(result);
        PQclear(result);
    }
    // The rows stored of that name, as the program reads them outside a unit.
    static qint64 readBack(Database& db, const QString& nome)
    {
        return db.scalar(u"SELECT COUNT(*) FROM SAMPLE WHERE NOME = ?"_s, {nome}).toLongLong();
    }
};

// A server whose administrator hid its activity from plain logins (pg_stat_activity revoked from
// PUBLIC): the program opens, saves and reads, straight to the server and through a pooler.
TEST_F(SessionProvesItself, AServerThatHidesItsActivityStopsNothing)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    m_database->db().executeUnprepared(u"REVOKE SELECT ON pg_catalog.pg_stat_activity FROM PUBLIC"_s);
    useLoginLimitedTo(-1);
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user);
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "through the pooler" : "straight to the server");
        const QString nome = pooled ? u"Pelo pool"_s : u"Direta"_s;
        const Told told = attempt([&] {
            const std::unique_ptr<Database> program = Database::open(pooled ? through(pooler) : m_settings);
            EXPECT_THROW((void)program->scalar(u"SELECT COUNT(*) FROM pg_stat_activity"_s), DatabaseError) << "the activity is hidden";
            (void)save(*program, nome);
            EXPECT_EQ(readBack(*program, nome), 1);
        });
        EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
        EXPECT_EQ(stored(nome), 1);
    }
}

// Behind a pooler in session mode, a login at CONNECTION LIMIT 2 whose two server connections the
// pooler holds, one the program's, the other idle in the pool since its client left: the program's
// saves are stored at once, every time, and read back.
TEST_F(SessionProvesItself, ThePoolersIdleServerConnectionsAreNotTheLimit)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    useLoginLimitedTo(2);
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user);
    PGconn* other = PQconnectdb(testing_support::libpqInfo(through(pooler)).constData());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
    run(other, "SELECT 1");
    const std::unique_ptr<Database> program = Database::open(through(pooler));
    PQfinish(other);
    // Both server connections of the login stand: the program's and the idle one.
    EXPECT_EQ(m_database->db().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE usename = ?"_s, {m_login}).toInt(), 2);
    for (int time = 0; time < 4; ++time) {
        const QString nome = u"Guardada %1"_s.arg(time);
        const Told told = attempt([&] {
            (void)save(*program, nome);
            EXPECT_EQ(readBack(*program, nome), 1);
        });
        EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
        EXPECT_LT(told.ms, kTimeoutSeconds * 1000);
        EXPECT_EQ(stored(nome), 1);
    }
}

// Behind a pooler in session mode, the program's line to the pooler cut while other clients take
// every slot the server has left: the pooler keeps the program's server connection idle, and the
// program, once reconnected through it, saves; no action is told the server's limit, for the
// server never refused the program anything.
TEST_F(SessionProvesItself, AReconnectionThroughThePoolerToAFullServerSaves)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user);
    testing_support::ServerLink line(m_settings.host, pooler.port());
    platform::ConnectionSettings viaLine = through(pooler);
    viaLine.port = line.port();
    const std::unique_ptr<Database> program = Database::open(viaLine);
    ASSERT_TRUE(attempt([&] { (void)save(*program, u"Antes"_s); }).text.isEmpty());
    OtherClients others(m_settings, 4 * kMaxConnections);
    ASSERT_FALSE(others.refusal().isEmpty()) << "the server took every connection asked";
    line.close();
    line.reopen();
    std::vector<Told> told;
    for (int action = 0; action < 3 && (told.empty() || !told.back().text.isEmpty()); ++action)
        told.push_back(attempt([&] { (void)save(*program, u"Depois"_s); }));
    ASSERT_TRUE(told.back().text.isEmpty()) << told.back().text.toStdString() << pooler.log().toStdString();
    for (const Told& one : told) {
        EXPECT_NE(one.failure, DatabaseFailure::ServerFull) << one.text.toStdString();
        EXPECT_FALSE(one.text.contains(u"código"_s)) << one.text.toStdString();
    }
    EXPECT_EQ(stored(u"Depois"_s), 1);
}

// Another login's parallel query running (its workers show to a plain login with no kind of their
// own) while the program, through a pooler in session mode, holds the one slot its login had left:
// every save is stored.
TEST_F(SessionProvesItself, AnotherLoginsParallelQueryStopsNoSave)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    useLoginLimitedTo(-1);
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user);
    PGconn* parallel = PQconnectdb(testing_support::libpqInfo(m_database->settings()).constData());
    ASSERT_EQ(PQstatus(parallel), CONNECTION_OK) << PQerrorMessage(parallel);
    run(parallel, "SET max_parallel_workers_per_gather = 4; SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0; "
                  "SET min_parallel_table_scan_size = 0; SET force_parallel_mode = on");
    run(parallel, "CREATE TABLE WIDE AS SELECT g AS N FROM generate_series(1, 200000) g");
    // All but one of the slots a login may have, taken by the superuser's clients.
    const int free = m_database->db()
                         .scalar(u"SELECT current_setting('max_connections')::int - current_setting('superuser_reserved_connections')::int "
                                 u"- COUNT(*) FROM pg_stat_activity WHERE backend_type = 'client backend'"_s)
                         .toInt();
    OtherClients others(m_database->settings(), free - 1);
    ASSERT_EQ(others.count(), free - 1) << others.refusal().toStdString();
    const std::unique_ptr<Database> program = Database::open(through(pooler));
    // A query whose workers run for as long as the saves.
    ASSERT_TRUE(PQsendQuery(parallel, "SELECT count(*) FROM WIDE a WHERE pg_sleep(0.00002) IS NOT NULL"));
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 5000
           && m_database->db().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE backend_type = 'parallel worker'"_s).toInt() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(m_database->db().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE backend_type = 'parallel worker'"_s).toInt(), 0);
    for (int time = 0; time < 3; ++time) {
        const QString nome = u"Paralela %1"_s.arg(time);
        const Told told = attempt([&] { (void)save(*program, nome); });
        EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
        EXPECT_EQ(stored(nome), 1);
    }
    PQrequestCancel(parallel);
    while (PGresult* result = PQgetResult(parallel))
        PQclear(result);
    PQfinish(parallel);
}

// A start as a workstation makes it with nothing to upgrade, through a pooler in transaction mode
// as the distribution ships it, other clients running short statements and units through it the
// whole time: the connection opened, the session's mark read outside a unit, a row saved with the
// mark its unit found. Whatever runs, runs on the program's own server connection: every row holds
// the mark its workstation read, every read the workstation's own; whatever does not is refused in
// the pooler's sentence, no code, nothing written.
TEST_F(SessionProvesItself, ThroughATransactionPoolerNothingRunsOffTheProgramsServerConnection)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    constexpr int kOpenings = 200;
    constexpr int kWorkstations = 4;
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user, ConnectionPooler::Mode::Transaction,
        {.lastUsedFirst = true});
    const platform::ConnectionSettings viaPooler = through(pooler);
    std::atomic<bool> stop = false;
    std::atomic<long> othersRan = 0;
    std::vector<std::thread> others;
    for (int client = 0; client < 4; ++client) {
        others.emplace_back([&, client] {
            PGconn* connection = PQconnectdb(testing_support::libpqInfo(viaPooler).constData());
            const char* statements[] = {"SELECT pg_backend_pid()", "BEGIN; SELECT pg_backend_pid(); COMMIT", "SELECT pg_sleep(0.002)"};
            for (int run = client; !stop && PQstatus(connection) == CONNECTION_OK; ++run) {
                PQclear(PQexec(connection, statements[run % 3]));
                ++othersRan;
            }
            PQfinish(connection);
        });
    }
    std::mutex mutex;
    std::set<QString> marks;
    std::vector<QString> refusals;
    int saved = 0;
    std::vector<std::thread> workstations;
    for (int workstation = 0; workstation < kWorkstations; ++workstation) {
        workstations.emplace_back([&] {
            for (int opening = 0; opening < kOpenings / kWorkstations; ++opening) {
                QString mark;
                bool committed = false;
                const Told told = attempt([&] {
                    const std::unique_ptr<Database> db = Database::open(viaPooler);
                    mark = db->scalar(u"SELECT current_setting('quintara.session', true)"_s).toString();
                    platform::Transaction unit(*db);
                    (void)db->execute(u"INSERT INTO SAMPLE (NOME) VALUES (current_setting('quintara.session', true))"_s);
                    unit.commit();
                    committed = true;
                    EXPECT_EQ(db->scalar(u"SELECT current_setting('quintara.session', true)"_s).toString(), mark);
                });
                const std::lock_guard lock(mutex);
                if (committed) {
                    ++saved;
                    marks.insert(mark);
                }
                if (!told.text.isEmpty())
                    refusals.push_back(told.text);
            }
        });
    }
    for (std::thread& workstation : workstations)
        workstation.join();
    stop = true;
    for (std::thread& client : others)
        client.join();

    EXPECT_GT(othersRan.load(), 200);
    static const QRegularExpression token(u"^[0-9a-f]{16}$"_s);
    for (const QString& mark : marks)
        EXPECT_TRUE(token.match(mark).hasMatch()) << mark.toStdString();
    for (const QString& refusal : refusals)
        EXPECT_EQ(refusal.toStdString(), DatabaseError::sentence(DatabaseFailure::PoolerNotInSessionMode).toStdString());
    EXPECT_GT(int(refusals.size()), 0) << "nothing ran off the program's own server connection: the test proved nothing";
    // Every row written holds the mark of a workstation whose save was stored, one row each.
    platform::Query rows = m_database->db().select(u"SELECT NOME FROM SAMPLE"_s);
    int written = 0;
    for (; rows.next(); ++written)
        EXPECT_TRUE(marks.contains(rows.valueAt(0).toString())) << rows.valueAt(0).toString().toStdString();
    EXPECT_EQ(written, saved);
    EXPECT_EQ(int(marks.size()), saved);
}

// The session reset by another hand (RESET ALL on the program's own connection), on a database
// whose own date style is not the program's: the reset took the session's mark, so the next read
// outside a unit is refused in the pooler's sentence, nothing shown, straight to the server and
// through a pooler in session mode; the read after it, on a connection opened afresh, reads its
// date, carrying the program's date style; never a date read as none.
TEST_F(SessionProvesItself, AfterAResetByAnotherHandAReadReadsItsDateOrIsTold)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    Database& admin = m_database->db();
    admin.executeUnprepared(u"ALTER DATABASE \"%1\" SET DateStyle = 'SQL, DMY'"_s.arg(m_settings.database));
    admin.executeUnprepared(u"CREATE TABLE NOTA (ID_NOTA %1, DIA DATE)"_s.arg(admin.dialect().keyColumnType));
    const QDate day(2026, 3, 9);
    admin.insert(u"NOTA"_s, u"ID_NOTA"_s, {{u"DIA"_s, day}});
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user);
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "through the pooler" : "straight to the server");
        const std::unique_ptr<Database> program = Database::open(pooled ? through(pooler) : m_settings);
        for (int time = 0; time < 3; ++time) {
            PGconn* own = pooled ? testing_support::sessionOnPort(pooler.port()) : testing_support::sessionOf(*program);
            ASSERT_NE(own, nullptr);
            run(own, "RESET ALL");
            QDate read;
            const Told refused = attempt([&] { read = program->scalar(u"SELECT DIA FROM NOTA"_s).toDate(); });
            EXPECT_EQ(refused.text, DatabaseError::sentence(DatabaseFailure::PoolerNotInSessionMode));
            EXPECT_FALSE(read.isValid());
            const Told told = attempt([&] { read = program->scalar(u"SELECT DIA FROM NOTA"_s).toDate(); });
            EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
            EXPECT_EQ(read, day);
        }
    }
}

// Behind a pooler in session mode whose one server connection another client holds, the program's
// first statement waits for it; near the end of the clerk's wait it is asked to stop, which the
// pooler closes at once without a word (the client still waiting), and the other client leaves
// right after: the first statement is answered after all. A request to stop that went through a
// pooler may still land later on whatever then runs there, so that connection is given up and the
// program opens afresh, within the wait, and saves on the new one.
TEST_F(SessionProvesItself, AFirstStatementStoppedThroughThePoolerGivesItsConnectionUp)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user, ConnectionPooler::Mode::Session, {.serverConnections = 1});
    PGconn* holder = PQconnectdb(testing_support::libpqInfo(through(pooler)).constData());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
    run(holder, "SELECT 1");
    const auto count = [&](const QString& words) { return pooler.log().count(words); };
    const qsizetype loggedIn = count(u"login attempt:"_s);
    // The holder leaves as soon as the pooler has closed the program's request to stop.
    std::thread leaving([&] {
        QElapsedTimer waited;
        waited.start();
        while (count(u"cancel request for idle client"_s) == 0 && waited.elapsed() < 30000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        PQfinish(holder);
    });
    std::unique_ptr<Database> program;
    const platform::ConnectionSettings viaPooler = through(pooler);
    const Told opened = attempt([&] {
        program = Database::open(viaPooler);
        (void)save(*program, u"Depois da espera"_s);
    });
    leaving.join();
    ASSERT_EQ(count(u"cancel request for idle client"_s), 1) << pooler.log().toStdString();
    EXPECT_TRUE(opened.text.isEmpty()) << opened.text.toStdString() << pooler.log().toStdString();
    EXPECT_LE(opened.ms, viaPooler.clerkWait().count() + 2000);
    // The connection the request was sent for given up, one opened afresh.
    EXPECT_EQ(count(u"login attempt:"_s) - loggedIn, 2) << pooler.log().toStdString();
    EXPECT_EQ(stored(u"Depois da espera"_s), 1);
}

} // namespace held_connection
