// A workstation that holds its connection saves, whatever keeps a second connection from being had:
// the server at its max_connections, its login at its CONNECTION LIMIT. Nothing the program does but
// an upgrade's lock needs a second connection: every unit and every statement outside one proves the
// session on its own connection. A link with nothing between the program and the server is
// recognised on the program's own connection (the server sees the socket the program holds, and the
// process whose key the log-in gave answers). A start at the limit is told the sentence of that limit,
// the server's or the login's; a server restarted behind a pooler the lost connection's, and the
// pooler's log-in pause that pause, at once, never a full pool. On a cluster of the suite's own, with
// a small max_connections: the cluster the other tests share goes on serving them.
#include "ConnectionPooler.h"
#include "FaultInjection.h"
#include "HeldConnectionFixture.h"
#include "LibpqInfo.h"
#include "ServerLink.h"

#include "platform/data/ConnectRefusal.h"
#include "platform/data/PostgresSessionOptions.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>
#include <vector>

#include <libpq-fe.h>

namespace held_connection {

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using testing_support::ConnectionPooler;

class HeldConnectionSaves : public ClusterAtItsLimit {};

// Every slot but the program's taken by other clients, on the server (its max_connections) or for
// the login (its CONNECTION LIMIT): the program's own connection saves at once, every time, with
// nothing told; a start then is refused in the sentence of that limit, the server's or the login's,
// within the time-out, nothing written; and once a slot is free again, a start opens and saves.
TEST_F(HeldConnectionSaves, AtTheConnectionLimit)
{
    const struct {
        Limit limit;
        const char* refused; // the server's words for the other clients' last connection
        DatabaseFailure told;
    } cases[] = {
        {Limit::Server, "too many clients", DatabaseFailure::ServerFull},
        {Limit::Login, "too many connections for role", DatabaseFailure::LoginFull},
    };
    for (const auto& limit : cases) {
        SCOPED_TRACE(limit.refused);
        if (limit.limit == Limit::Login)
            useLoginLimitedTo(3);
        const QString mark = QString::fromLatin1(limit.refused);
        const std::unique_ptr<Database> program = Database::open(m_settings);
        std::optional<OtherClients> others(std::in_place, m_settings, 4 * kMaxConnections);
        ASSERT_FALSE(others->refusal().isEmpty()) << "the server took every connection asked";
        EXPECT_TRUE(others->refusal().contains(mark)) << others->refusal().toStdString();

        for (int time = 0; time < 5; ++time) {
            const QString nome = u"Guardada %1 %2"_s.arg(time).arg(mark);
            const Told told = attempt([&] { (void)save(*program, nome); });
            EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
            // Never the time-out's wait: a save of one row, however busy the machine.
            EXPECT_LT(told.ms, kTimeoutSeconds * 1000) << "save " << time;
            EXPECT_EQ(stored(nome), 1);
        }

        const QString started = u"Nova estação "_s + mark;
        const Told start = attempt([&] {
            const std::unique_ptr<Database> another = Database::open(m_settings);
            (void)save(*another, started);
        });
        EXPECT_EQ(start.failure, limit.told) << start.text.toStdString();
        EXPECT_EQ(start.text, DatabaseError::sentence(limit.told));
        EXPECT_LE(start.ms, m_settings.clerkWait().count());
        EXPECT_EQ(stored(started), 0);

        others.reset();
        const Told freed = attempt([&] {
            const std::unique_ptr<Database> another = Database::open(m_settings);
            (void)save(*another, started);
        });
        EXPECT_TRUE(freed.text.isEmpty()) << freed.text.toStdString();
        EXPECT_EQ(stored(started), 1);
    }
}

// Behind a pooler in session mode, every slot but one taken by other clients, on the server (its
// max_connections: for a superuser, or for a login of its own among other logins' clients, whose
// kind the server does not show it) or for the login (its CONNECTION LIMIT), and the program opening
// through the pooler on that last one. Nothing asks the pooler a question, which would need one
// more: a log-in the server refuses would have the pooler open no connection to the server for a
// while (server_login_retry), not even a cancel request's. So a statement gone silent is stopped by
// its cancel request at the time-out, and the program's connection serves on; a save is stored at
// once, and again once another client leaves.
TEST_F(HeldConnectionSaves, SilentStatementCancelledBehindThePoolerAtTheLimit)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        const char* name;
        Limit limit;
        bool ownLogin; // else the suite's superuser
    } cases[] = {
        {"max_connections, a superuser", Limit::Server, false},
        {"max_connections, a login among others'", Limit::Server, true},
        {"CONNECTION LIMIT", Limit::Login, true},
    };
    for (const auto& limit : cases) {
        const QString limitName = QString::fromLatin1(limit.name);
        SCOPED_TRACE(limit.name);
        if (limit.ownLogin)
            useLoginLimitedTo(limit.limit == Limit::Login ? 3 : -1);
        ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user);
        platform::ConnectionSettings viaPooler = m_settings;
        viaPooler.port = pooler.port();
        viaPooler.sslMode = u"disable"_s;
        std::optional<OtherClients> others;
        if (limit.limit == Limit::Server && limit.ownLogin) {
            // The superuser's clients, on all but one of the slots a login may have.
            const int free = m_database->db()
                                 .scalar(u"SELECT current_setting('max_connections')::int - "
                                         u"current_setting('superuser_reserved_connections')::int - COUNT(*) "
                                         u"FROM pg_stat_activity WHERE backend_type = 'client backend'"_s)
                                 .toInt();
            others.emplace(m_database->settings(), free - 1);
            ASSERT_EQ(others->count(), free - 1) << others->refusal().toStdString();
        } else {
            others.emplace(m_settings, 4 * kMaxConnections);
            ASSERT_FALSE(others->refusal().isEmpty()) << "the server took every connection asked";
            awaitSlotFreed(others->letOneGo());
        }
        const std::unique_ptr<Database> program = Database::open(viaPooler);
        const int clientKey = program->serverProcess();

        const Told silent = attempt([&] { (void)program->scalar(u"SELECT pg_sleep(30)"_s); });
        EXPECT_EQ(silent.failure, DatabaseFailure::TimedOut) << silent.text.toStdString();
        EXPECT_GE(silent.ms, kTimeoutSeconds * 1000 - 50);
        EXPECT_LT(silent.ms, (kTimeoutSeconds + platform::kAnswerGraceSeconds) * 1000);
        const Told next = attempt([&] { EXPECT_EQ(program->scalar(u"SELECT 7"_s).toInt(), 7); });
        EXPECT_TRUE(next.text.isEmpty()) << next.text.toStdString();
        EXPECT_EQ(program->serverProcess(), clientKey) << "the connection was given up";

        const Told atTheLimit = attempt([&] { (void)save(*program, u"No limite "_s + limitName); });
        EXPECT_TRUE(atTheLimit.text.isEmpty()) << atTheLimit.text.toStdString();
        EXPECT_LT(atTheLimit.ms, kTimeoutSeconds * 1000);
        EXPECT_EQ(stored(u"No limite "_s + limitName), 1);

        awaitSlotFreed(others->letOneGo());
        const Told freed = attempt([&] { (void)save(*program, u"Com vaga "_s + limitName); });
        EXPECT_TRUE(freed.text.isEmpty()) << freed.text.toStdString();
        EXPECT_EQ(stored(u"Com vaga "_s + limitName), 1);
        EXPECT_EQ(program->serverProcess(), clientKey);
        EXPECT_FALSE(pooler.log().contains(u"login failed"_s)) << pooler.log().toStdString();
    }
}

// What the link's recognition rests on, with a login limited to one connection (no second one to
// be had): straight to the server, over the network or its local socket, the program's own
// connection is known to reach the server itself (the server sees the socket the program holds, or
// a local client on the socket the program reached): it opens and saves, asking nothing more. Through
// a relay that carries every byte, the server sees the relay's socket and a pooler could be there:
// every save proves the session on the program's own connection, and is stored at once, the login
// having no slot for a second one.
TEST_F(HeldConnectionSaves, LinkRecognisedOnItsOwnConnection)
{
    useLoginLimitedTo(1);
    // Over the network, and over the server's local socket (in the cluster's folder).
    for (const QString& host : {m_settings.host, qEnvironmentVariable("QUINTARA_PG_CLUSTER")}) {
        SCOPED_TRACE(host.toStdString());
        ASSERT_FALSE(host.isEmpty());
        platform::ConnectionSettings direct = m_settings;
        direct.host = host;
        const std::unique_ptr<Database> program = Database::open(direct);
        const Told told = attempt([&] { (void)save(*program, u"Direta "_s + host); });
        EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
        EXPECT_EQ(stored(u"Direta "_s + host), 1);
    }
    testing_support::ServerLink relay(m_settings.host, m_settings.port);
    platform::ConnectionSettings viaRelay = m_settings;
    viaRelay.port = relay.port();
    viaRelay.sslMode = u"disable"_s;
    const std::unique_ptr<Database> relayed = Database::open(viaRelay);
    for (int time = 0; time < 3; ++time) {
        const Told told = attempt([&] { (void)save(*relayed, u"Pelo relé"_s); });
        EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
        EXPECT_LT(told.ms, kTimeoutSeconds * 1000);
    }
    EXPECT_EQ(stored(u"Pelo relé"_s), 3);
}

// A server that takes the log-in and then does not run the first statement within the wait (here
// a login whose every transaction waits, deferrable, for a serializable writer of another client
// to end): asked to stop near the end of the wait, the server stops it and says so, and the clerk is
// told that the server is not answering, at a start straight to the server (whose refusal names
// the server's key) and at a reconnection after the line was cut, within the clerk's wait; never a
// full pool, for there is none. A pooler still waiting for a free server connection says nothing
// to the request: that is the full pool's sentence, as the pooler's tests check. Once the writer
// ends, the program opens and reads.
TEST_F(HeldConnectionSaves, FirstStatementHeldUpIsToldAsTheServerNotAnswering)
{
    useLoginLimitedTo(-1);
    for (const char* setting : {"default_transaction_isolation = 'serializable'", "default_transaction_read_only = on",
             "default_transaction_deferrable = on"})
        m_database->db().executeUnprepared(u"ALTER ROLE %1 SET %2"_s.arg(m_login, QLatin1String(setting)));
    PGconn* writer = PQconnectdb(testing_support::libpqInfo(m_database->settings()).constData());
    ASSERT_EQ(PQstatus(writer), CONNECTION_OK) << PQerrorMessage(writer);
    testing_support::ServerLink relay(m_settings.host, m_settings.port);
    platform::ConnectionSettings viaRelay = m_settings;
    viaRelay.port = relay.port();
    viaRelay.sslMode = u"disable"_s;

    for (const bool reconnection : {false, true}) {
        SCOPED_TRACE(reconnection ? "reconnection" : "start");
        const platform::ConnectionSettings& settings = reconnection ? viaRelay : m_settings;
        std::unique_ptr<Database> program;
        if (reconnection)
            program = Database::open(settings);
        PQclear(PQexec(writer, "BEGIN ISOLATION LEVEL SERIALIZABLE; SELECT 1"));
        if (reconnection) {
            relay.close();
            relay.reopen();
        }
        std::optional<DatabaseError> told;
        qint64 took = 0;
        // A reconnection's first action may meet the cut line; the next one opens again.
        for (int action = 0; action < 3 && !(told && told->failure() == DatabaseFailure::ServerUnreachable); ++action) {
            QElapsedTimer clock;
            clock.start();
            told.reset();
            try {
                if (reconnection)
                    (void)program->scalar(u"SELECT 1"_s);
                else
                    program = Database::open(settings);
            } catch (const DatabaseError& error) {
                told = error;
            }
            took = clock.elapsed();
        }
        PQclear(PQexec(writer, "COMMIT"));
        ASSERT_TRUE(told) << "the action worked with the writer running";
        EXPECT_EQ(told->failure(), DatabaseFailure::ServerUnreachable) << told->userText().toStdString();
        EXPECT_EQ(told->userText(), DatabaseError::sentence(DatabaseFailure::ServerUnreachable));
        if (!reconnection) {
            EXPECT_EQ(platform::connectRefusalOf(*told), platform::ConnectRefusal::NotResponding);
        }
        EXPECT_LE(took, settings.clerkWait().count() + 1000);
        if (!reconnection)
            program = Database::open(settings);
        EXPECT_TRUE(attempt([&] { EXPECT_EQ(program->scalar(u"SELECT 2"_s).toInt(), 2); }).text.isEmpty());
    }
    PQfinish(writer);
}

// A start straight to the server through a relay that stops carrying the program's connection as its
// first statement goes out, its cancel request carried: the first answer never comes, the request
// to stop it answered by nothing either. No pooler answered the log-in (the key is the server
// process's): the start is told that the server is not answering, naming the server's key, within
// the clerk's wait; never a full pool, for there is none.
TEST_F(HeldConnectionSaves, FirstAnswerHeldOnTheLineIsToldAsTheServerNotAnswering)
{
    testing_support::ServerLink relay(m_settings.host, m_settings.port);
    platform::ConnectionSettings viaRelay = m_settings;
    viaRelay.port = relay.port();
    viaRelay.sslMode = u"disable"_s;
    relay.beforeNextSending("pg_backend_pid", [&relay] { relay.stallOpenLinks(); });
    std::optional<DatabaseError> told;
    QElapsedTimer clock;
    clock.start();
    try {
        (void)Database::open(viaRelay);
    } catch (const DatabaseError& error) {
        told = error;
    }
    const qint64 took = clock.elapsed();
    relay.carry();
    ASSERT_TRUE(told) << "the start opened with its first answer held";
    EXPECT_EQ(told->failure(), DatabaseFailure::ServerUnreachable) << told->userText().toStdString();
    EXPECT_EQ(platform::connectRefusalOf(*told), platform::ConnectRefusal::NotResponding);
    EXPECT_LE(took, viaRelay.clerkWait().count() + 1000);
}

// The server restarted behind a pooler in session mode, the program's connection through it, which
// the pooler closes as its server connection ends: every action until the pooler serves again, the
// first too as it reconnects, is told the lost connection's sentence (not got back), or, once the
// server refused the pooler a log-in (away, or starting), the pooler's pause, each within the clerk's
// wait, never a full pool; then a save is stored.
TEST_F(HeldConnectionSaves, ServerRestartedBehindThePooler)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user);
    platform::ConnectionSettings viaPooler = m_settings;
    viaPooler.port = pooler.port();
    viaPooler.sslMode = u"disable"_s;
    const std::unique_ptr<Database> program = Database::open(viaPooler);
    ASSERT_TRUE(attempt([&] { (void)save(*program, u"Antes"_s); }).text.isEmpty());

    ASSERT_TRUE(s_cluster->stopImmediately());
    std::vector<Told> toldWhileAway;
    for (int time = 0; time < 2; ++time)
        toldWhileAway.push_back(attempt([&] { (void)save(*program, u"Fora %1"_s.arg(time)); }));
    s_cluster->startAgain();
    ASSERT_TRUE(s_cluster->awaitServing());
    QElapsedTimer since;
    since.start();
    std::vector<Told> toldAfter;
    bool saved = false;
    // As a clerk tries again, a moment apart, until the pooler's own pause after its failed log-ins
    // to the server (server_login_retry, 15 s) has passed.
    while (!saved && since.elapsed() < 60000) {
        const Told told = attempt([&] { (void)save(*program, u"Depois"_s); });
        saved = told.text.isEmpty();
        if (!saved) {
            toldAfter.push_back(told);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    EXPECT_TRUE(saved) << pooler.log().toStdString();
    for (const std::vector<Told>* told : {&toldWhileAway, &toldAfter}) {
        for (const Told& one : *told) {
            EXPECT_TRUE(one.failure == DatabaseFailure::ConnectionLost || one.failure == DatabaseFailure::PoolerLoginPaused)
                << one.text.toStdString();
            EXPECT_EQ(one.text, DatabaseError::sentence(one.failure));
            EXPECT_LE(one.ms, viaPooler.clerkWait().count() + 2000);
        }
    }
}

// A login at its CONNECTION LIMIT behind a pooler in session mode, the program's own server
// connection ended and its slot taken by another client: the server refuses the pooler's log-in, and
// PgBouncer pauses its log-ins for that login (server_login_retry, 15 s), saying so at once to every
// client that logs in meanwhile. The pooler closed the program's connection as its server connection
// ended, while it sat idle: nothing of any work was lost with it. Every save, the first after the end
// too, is told the pooler's pause within 2 s, never the lost connection, nothing stored: the first
// reconnects before it sends, in a reconnection the pooler keeps waiting in silence as it asks the
// server for a connection, and logs in again within a moment. A start is told the pause. Once a slot
// is free and the pause over, a save is stored.
TEST_F(HeldConnectionSaves, PoolerLoginPauseToldAtOnce)
{
    if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    useLoginLimitedTo(3);
    ConnectionPooler pooler(m_settings.host, m_settings.port, m_settings.user);
    platform::ConnectionSettings viaPooler = m_settings;
    viaPooler.port = pooler.port();
    viaPooler.sslMode = u"disable"_s;
    const std::unique_ptr<Database> program = Database::open(viaPooler);
    const qint64 backend = program->scalar(u"SELECT pg_backend_pid()"_s).toLongLong();
    PGconn* const session = testing_support::sessionOnPort(pooler.port());
    OtherClients others(m_settings, 4 * kMaxConnections);
    ASSERT_TRUE(others.refusal().contains(u"too many connections for role"_s)) << others.refusal().toStdString();
    m_database->db().scalar(u"SELECT pg_terminate_backend(?)"_s, {backend});
    awaitSlotFreed(backend);
    ASSERT_TRUE(testing_support::awaitLinkEnded(session)) << "the pooler kept the program's connection";
    OtherClients taking(m_settings, 1);
    ASSERT_EQ(taking.count(), 1) << taking.refusal().toStdString();

    const QString paused = DatabaseError::sentence(DatabaseFailure::PoolerLoginPaused);
    for (int time = 0; time < 4; ++time) {
        const Told told = attempt([&] { (void)save(*program, u"Na pausa"_s); });
        EXPECT_EQ(told.text, paused) << "save " << time;
        EXPECT_LT(told.ms, 2000) << "save " << time;
    }
    const Told start = attempt([&] { (void)Database::open(viaPooler); });
    EXPECT_EQ(start.text, paused);
    EXPECT_LT(start.ms, 2000);
    try {
        (void)Database::open(viaPooler);
    } catch (const DatabaseError& error) {
        EXPECT_EQ(platform::connectRefusalOf(error), platform::ConnectRefusal::PoolerLoginPaused);
    }
    EXPECT_EQ(stored(u"Na pausa"_s), 0);

    // A slot free again: the pooler logs in once its pause is over, each save till then told it.
    awaitSlotFreed(others.letOneGo());
    QElapsedTimer since;
    since.start();
    bool saved = false;
    while (!saved && since.elapsed() < 40000) {
        const Told told = attempt([&] { (void)save(*program, u"Depois da pausa"_s); });
        saved = told.text.isEmpty();
        if (!saved) {
            EXPECT_EQ(told.text, paused);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    EXPECT_TRUE(saved) << pooler.log().toStdString();
    EXPECT_EQ(stored(u"Depois da pausa"_s), 1);
}

// The program's server connection ended while it sat idle (pg_terminate_backend), straight to the
// server and behind a pooler in session mode, which closes its client as its server connection
// ends: nothing of any work was on its way, and the next save reconnects before it sends, nothing
// told, stored once, on another server process.
TEST_F(HeldConnectionSaves, EndedWhileIdleTheNextSaveReconnects)
{
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "behind the pooler" : "direct");
        if (pooled && !ConnectionPooler::unavailable().isEmpty())
            continue;
        std::optional<ConnectionPooler> pooler;
        platform::ConnectionSettings settings = m_settings;
        if (pooled) {
            pooler.emplace(m_settings.host, m_settings.port, m_settings.user);
            settings.port = pooler->port();
            settings.sslMode = u"disable"_s;
        }
        const std::unique_ptr<Database> program = Database::open(settings);
        const QString before = pooled ? u"Antes, no pooler"_s : u"Antes, direto"_s;
        const QString after = pooled ? u"Depois, no pooler"_s : u"Depois, direto"_s;
        ASSERT_TRUE(attempt([&] { (void)save(*program, before); }).text.isEmpty());
        const qint64 backend = program->scalar(u"SELECT pg_backend_pid()"_s).toLongLong();
        PGconn* const session = pooled ? testing_support::sessionOnPort(settings.port) : testing_support::sessionOf(*program);
        m_database->db().scalar(u"SELECT pg_terminate_backend(?)"_s, {backend});
        awaitSlotFreed(backend);
        ASSERT_TRUE(testing_support::awaitLinkEnded(session));

        const Told told = attempt([&] { (void)save(*program, after); });
        EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
        EXPECT_EQ(stored(before), 1);
        EXPECT_EQ(stored(after), 1);
        EXPECT_NE(program->scalar(u"SELECT pg_backend_pid()"_s).toLongLong(), backend);
    }
}

} // namespace held_connection
