/*
 * Fills the connection slots of a small PostgreSQL cluster and measures what a program's action is
 * told meanwhile. The fixture creates the tables over its own connection, then derives from it the
 * settings that tests open programs and other clients with, under a limited login when one is
 * asked for. Closing a client does not free its slot at once, so the code that gives slots back
 * pairs PQfinish with a wait on the server process.
 */
#include "HeldConnectionFixture.h"

#include "LibpqInfo.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <chrono>
#include <thread>

#include <libpq-fe.h>

namespace held_connection {

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using testing_support::TestDatabase;

Told attempt(const std::function<void()>& action)
{
    QElapsedTimer clock;
    clock.start();
    try {
        action();
    } catch (const DatabaseError& error) {
        return {error.userText(), error.failure(), clock.elapsed()};
    }
    // Success carries Refusal as well, so only the empty text tells it from a failure.
    return {QString(), platform::DatabaseFailure::Refusal, clock.elapsed()};
}

void awaitSlotFreed(qint64 backend)
{
    // 2000 polls 5 ms apart make about ten seconds; running out returns silently, as an ended
    // process does.
    for (int poll = 0; poll < 2000; ++poll) {
        QFile stat(u"/proc/%1/stat"_s.arg(backend));
        if (!stat.open(QIODevice::ReadOnly))
            return;
        // Its state follows its name, in parentheses: Z once it has ended, waiting for its parent.
        const QByteArray line = stat.readAll();
        // The last parenthesis, since the name may hold some itself. In "4711 (postgres) S 1" it
        // is at 14 and the state at 16. An empty read gives -1 and counts as ended.
        const qsizetype nameEnd = line.lastIndexOf(')');
        if (nameEnd < 0 || line.mid(nameEnd + 2, 1) == "Z")
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

OtherClients::OtherClients(const platform::ConnectionSettings& settings, int most)
{
    const QByteArray info = testing_support::libpqInfo(settings);
    for (int taken = 0; taken < most; ++taken) {
        PGconn* connection = PQconnectdb(info.constData());
        if (PQstatus(connection) != CONNECTION_OK) {
            // Copied before PQfinish, which frees the message along with the connection; a failed
            // connection needs PQfinish too.
            m_refusal = QString::fromUtf8(PQerrorMessage(connection));
            PQfinish(connection);
            return;
        }
        m_connections.push_back(connection);
    }
}

OtherClients::~OtherClients()
{
    std::vector<qint64> backends;
    for (PGconn* connection : m_connections) {
        // Read first, as PQfinish frees the connection. All are closed before the first wait, so
        // the processes end side by side.
        backends.push_back(PQbackendPID(connection));
        PQfinish(connection);
    }
    // Gone once their server processes have ended: only then are their slots free.
    for (const qint64 backend : backends)
        awaitSlotFreed(backend);
}

qint64 OtherClients::letOneGo()
{
    if (m_connections.empty())
        return 0;
    const qint64 backend = PQbackendPID(m_connections.back());
    PQfinish(m_connections.back());
    // Taken off the list so that the destructor does not finish it a second time.
    m_connections.pop_back();
    return backend;
}

qint64 save(Database& db, const QString& nome)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const qint64 id = db.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, nome}});
        transaction.commit();
        return id;
    });
}

std::unique_ptr<testing_support::OwnCluster> ClusterAtItsLimit::s_cluster;

void ClusterAtItsLimit::SetUpTestSuite()
{
    if (TestDatabase::engine() == platform::Engine::Postgres)
        s_cluster = std::make_unique<testing_support::OwnCluster>(kMaxConnections);
}

void ClusterAtItsLimit::SetUp()
{
    // Skipping here leaves m_database empty, which dropLogin, still run by TearDown, checks for.
    if (!s_cluster)
        GTEST_SKIP() << "an embedded file has no server whose connections run out";
    m_database.emplace();
    Database& admin = m_database->db();
    admin.executeUnprepared(u"CREATE TABLE SAMPLE (ID_SAMPLE %1, NOME VARCHAR(60) NOT NULL)"_s.arg(admin.dialect().keyColumnType));
    admin.executeUnprepared(platform::CommitMarks::createTableSql());
    m_settings = m_database->settings();
    m_settings.statementTimeoutSeconds = kTimeoutSeconds;
    m_settings.connectTimeoutSeconds = kTimeoutSeconds;
}

void ClusterAtItsLimit::useLoginLimitedTo(int limit)
{
    // An earlier login goes first, while m_login still names it. A limit of -1 means none to
    // PostgreSQL.
    dropLogin();
    m_login = u"clerk_%1"_s.arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    Database& admin = m_database->db();
    admin.executeUnprepared(u"CREATE ROLE %1 LOGIN CONNECTION LIMIT %2"_s.arg(m_login).arg(limit));
    // Covers only the tables that exist by now, hence after SetUp has created them.
    admin.executeUnprepared(u"GRANT ALL ON ALL TABLES IN SCHEMA public TO %1"_s.arg(m_login));
    admin.executeUnprepared(u"GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1"_s.arg(m_login));
    m_settings.user = m_login;
}

void ClusterAtItsLimit::dropLogin()
{
    if (m_login.isEmpty() || !m_database)
        return;
    // PostgreSQL refuses to drop a role that still holds privileges, so the grants go first.
    m_database->db().executeUnprepared(u"DROP OWNED BY %1"_s.arg(m_login));
    m_database->db().executeUnprepared(u"DROP ROLE %1"_s.arg(m_login));
    m_login.clear();
    m_settings.user = m_database->settings().user;
}

qint64 ClusterAtItsLimit::stored(const QString& nome)
{
    return m_database->db().scalar(u"SELECT COUNT(*) FROM SAMPLE WHERE NOME = ?"_s, {nome}).toLongLong();
}

} // namespace held_connection
