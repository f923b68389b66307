// What the program leaves on the server connections of a pool other clients share: the settings it
// relies on travel with each unit and read, so other clients of the same server connections find the
// database's own values whatever the program did (its start, with an upgrade due or not, its units
// and reads refused or not, others' resets, a reconnection, its exit); its mark is set by its opening
// alone, never again; a unit or read that meets no mark, or another's, is refused at once in the
// pooler's sentence. Through PgBouncer as the distribution ships it, in transaction mode.
#include "ConnectionPooler.h"
#include "LibpqInfo.h"
#include "ServerLink.h"
#include "ProgramStartWith.h"
#include "TestDatabase.h"

#include "common/StartupError.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"
#include "shell/Startup.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include <libpq-fe.h>

namespace session_holds_the_mark_alone {

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using testing_support::ConnectionPooler;


// The database's own values of the settings the program relies on, none of them the program's.
const char* const kDatabaseOwn[][2] = {
    {"statement_timeout", "5min"}, {"lock_timeout", "7s"}, {"idle_in_transaction_session_timeout", "9min"}, {"bytea_output", "hex"}};

// A server connection of the pool as another client finds it.
struct ServerConnection {
    int process = 0;
    QString settings; // the values of kDatabaseOwn's settings, joined by blanks
    QString mark;     // the program's mark, empty for none
    QStringList prepared;
};

// A client of the test's own through the pooler.
class Client {
public:
    explicit Client(const platform::ConnectionSettings& viaPooler)
        : m_connection(PQconnectdb(testing_support::libpqInfo(viaPooler).constData()))
    {
        EXPECT_EQ(PQstatus(m_connection), CONNECTION_OK) << PQerrorMessage(m_connection);
    }
    ~Client() { PQfinish(m_connection); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The first row of the statement's answer, each value as its text.
    QStringList run(const char* sql)
    {
        PGresult* result = PQexec(m_connection, sql);
        const ExecStatusType status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(result);
        QStringList row;
        for (int column = 0; PQntuples(result) > 0 && column < PQnfields(result); ++column)
            row << QString::fromUtf8(PQgetvalue(result, 0, column));
        PQclear(result);
        return row;
    }
    // Begins a unit, which keeps the server connection the pooler hands it, and reads it.
    ServerConnection holdOne()
    {
        (void)run("BEGIN");
        QString settings = u"SELECT pg_backend_pid(), concat_ws(' '"_s;
        for (const auto& setting : kDatabaseOwn)
            settings += u", current_setting('%1')"_s.arg(QLatin1String(setting[0]));
        settings += u"), COALESCE(current_setting('quintara.session', true), ''), "
                    u"(SELECT string_agg(name, ',') FROM pg_prepared_statements)"_s;
        const QStringList row = run(settings.toUtf8().constData());
        if (row.size() < 4)
            return {};
        return {row[0].toInt(), row[1], row[2], row[3].split(u',', Qt::SkipEmptyParts)};
    }

private:
    PGconn* m_connection;
};

class SessionHoldsTheMarkAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
            GTEST_SKIP() << "an embedded file has no server to pool";
        if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_database.emplace();
        Database& admin = m_database->db();
        for (const auto& setting : kDatabaseOwn)
            admin.executeUnprepared(u"ALTER DATABASE \"%1\" SET %2 = '%3'"_s.arg(m_database->settings().database, QLatin1String(setting[0]),
                QLatin1String(setting[1])));
        admin.executeUnprepared(u"CREATE TABLE SAMPLE (ID_SAMPLE %1, NOME VARCHAR(60) NOT NULL)"_s.arg(admin.dialect().keyColumnType));
    }

    // A pooler in transaction mode with `serverConnections`, handed out in turn unless `lastUsedFirst`;
    // the program's settings through it.
    platform::ConnectionSettings throughPooler(int serverConnections, bool lastUsedFirst = false)
    {
        const platform::ConnectionSettings server = m_database->settings();
        m_pooler.emplace(server.host, server.port, server.user, ConnectionPooler::Mode::Transaction,
            ConnectionPooler::Limits {.serverConnections = serverConnections, .lastUsedFirst = lastUsedFirst});
        platform::ConnectionSettings viaPooler = server;
        viaPooler.port = m_pooler->port();
        viaPooler.sslMode = u"disable"_s;
        viaPooler.statementTimeoutSeconds = 2;
        viaPooler.connectTimeoutSeconds = 2;
        return viaPooler;
    }

    // Every server connection of a pool of `count`, each held by a client of its own at once.
    static std::vector<ServerConnection> everyServerConnection(const platform::ConnectionSettings& viaPooler, int count)
    {
        std::vector<std::unique_ptr<Client>> clients;
        std::vector<ServerConnection> seen;
        for (int client = 0; client < count; ++client) {
            clients.push_back(std::make_unique<Client>(viaPooler));
            seen.push_back(clients.back()->holdOne());
        }
        std::set<int> processes;
        for (const ServerConnection& one : seen)
            processes.insert(one.process);
        EXPECT_EQ(int(processes.size()), count) << "the pool did not hand each client a server connection of its own";
        for (const std::unique_ptr<Client>& client : clients)
            (void)client->run("COMMIT");
        return seen;
    }

    // What another client finds on every server connection: the database's own values; and the
    // program's marks found.
    static QStringList expectDatabasesOwn(const platform::ConnectionSettings& viaPooler, int count)
    {
        QStringList own;
        for (const auto& setting : kDatabaseOwn)
            own << QLatin1String(setting[1]);
        QStringList marks;
        for (const ServerConnection& one : everyServerConnection(viaPooler, count)) {
            EXPECT_EQ(one.settings, own.join(u' ')) << "server process " << one.process;
            if (!one.mark.isEmpty())
                marks << one.mark;
        }
        return marks;
    }

    // A start of the program whose configuration names `settings`; its refusal, empty when it started.
    QString startWith(const platform::ConnectionSettings& settings)
    {
        return testing_support::startProgramWith(m_program.path(), settings, testing_support::oneTableSchema());
    }

    static QString told(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const DatabaseError& error) {
            return error.userText();
        }
        return {};
    }
    static void save(Database& db, const QString& nome)
    {
        platform::Transaction unit(db);
        (void)db.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, nome}});
        unit.commit();
    }
    qint64 rowsStored() { return m_database->db().scalar(u"SELECT COUNT(*) FROM SAMPLE"_s).toLongLong(); }

    std::optional<testing_support::TestDatabase> m_database;
    std::optional<ConnectionPooler> m_pooler;
    QTemporaryDir m_program;
};

const QString& poolerSentence()
{
    static const QString sentence = DatabaseError::sentence(DatabaseFailure::PoolerNotInSessionMode);
    return sentence;
}

// Through a pooler that hands two server connections out in turn, after each thing the program does,
// other clients find the database's own statement time-out, lock wait, idle limit and form of bytes
// on both: after a start with an upgrade due and one with none, after 100 units and reads refused or
// not, after another client's RESET ALL and DISCARD ALL and the program's next action, after a
// reconnection and after its exit. After the resets, the program's mark is nowhere: nothing sets it
// again, wherever its next action lands (on the server process it opened on, or the other).
TEST_F(SessionHoldsTheMarkAlone, OtherClientsFindTheDatabasesOwnSettingsOnEveryServerConnection)
{
    constexpr int kServerConnections = 2;
    const platform::ConnectionSettings viaPooler = throughPooler(kServerConnections);
    (void)expectDatabasesOwn(viaPooler, kServerConnections);

    SCOPED_TRACE("a start with an upgrade due");
    const QString upgradeDue = startWith(viaPooler);
    EXPECT_TRUE(upgradeDue.contains(poolerSentence())) << upgradeDue.toStdString();
    (void)expectDatabasesOwn(viaPooler, kServerConnections);
    ASSERT_EQ(startWith(m_database->settings()), QString());
    SCOPED_TRACE("a start with nothing to upgrade");
    const QString nothingDue = startWith(viaPooler);
    EXPECT_TRUE(nothingDue.isEmpty() || nothingDue.contains(poolerSentence())) << nothingDue.toStdString();
    (void)expectDatabasesOwn(viaPooler, kServerConnections);

    SCOPED_TRACE("100 units and reads");
    auto program = Database::open(viaPooler);
    int refused = 0;
    for (int action = 0; action < 100; ++action) {
        const QString text = told([&] {
            if (action % 2 == 0)
                save(*program, u"Unidade %1"_s.arg(action));
            else
                (void)program->scalar(u"SELECT COUNT(*) FROM SAMPLE WHERE NOME <> ?"_s, {u"Leitura %1"_s.arg(action)});
        });
        if (!text.isEmpty()) {
            ++refused;
            EXPECT_EQ(text, poolerSentence());
        }
    }
    EXPECT_GT(refused, 0);
    (void)expectDatabasesOwn(viaPooler, kServerConnections);

    // The program freshly opened on one server connection, both reset by another client, whose
    // statements the pooler hands each server connection in turn: the program's next action lands on
    // the other, or, after one statement more, on the server process it opened on.
    Client other(viaPooler);
    for (const bool landsOnItsOwn : {false, true}) {
        SCOPED_TRACE(landsOnItsOwn ? "landing on the server process it opened on" : "landing on the other");
        program.reset();
        program = Database::open(viaPooler);
        for (const char* reset : {"RESET ALL", "RESET ALL", "DISCARD ALL", "DISCARD ALL"})
            (void)other.run(reset);
        if (landsOnItsOwn)
            (void)other.run("SELECT 1");
        const qint64 before = rowsStored();
        EXPECT_EQ(told([&] { (void)program->scalar(u"SELECT current_setting('bytea_output')"_s); }), poolerSentence());
        EXPECT_EQ(rowsStored(), before);
        EXPECT_EQ(expectDatabasesOwn(viaPooler, kServerConnections), QStringList()) << "the mark was set again";
    }

    SCOPED_TRACE("a reconnection and the program's exit");
    EXPECT_EQ(told([&] { save(*program, u"Depois"_s); }), poolerSentence());
    (void)expectDatabasesOwn(viaPooler, kServerConnections);
    program.reset();
    EXPECT_LE(expectDatabasesOwn(viaPooler, kServerConnections).size(), 1) << "a mark beside the opening's";
}

// Two workstations behind a transaction pooler with one server connection: the second's opening
// marks it, the second saves on it, and the first's next unit meets the second's mark: refused in
// the pooler's sentence. From then on nothing of either is stored, each action told the same.
TEST_F(SessionHoldsTheMarkAlone, TwoWorkstationsOnOneServerConnectionAreRefusedAtTheFirstMeeting)
{
    const platform::ConnectionSettings viaPooler = throughPooler(1);
    const auto first = Database::open(viaPooler);
    const auto second = Database::open(viaPooler);
    EXPECT_EQ(told([&] { save(*second, u"Segunda antes"_s); }), QString());
    EXPECT_EQ(rowsStored(), 1);
    EXPECT_EQ(told([&] { save(*first, u"Primeira"_s); }), poolerSentence()) << "the first met the second's mark";
    for (int action = 0; action < 12; ++action) {
        SCOPED_TRACE(action);
        Database& workstation = action % 2 == 0 ? *second : *first;
        EXPECT_EQ(told([&] {
            if (action % 4 < 2)
                save(workstation, u"Depois %1"_s.arg(action));
            else
                (void)workstation.scalar(u"SELECT COUNT(*) FROM SAMPLE"_s);
        }),
            poolerSentence());
    }
    EXPECT_EQ(rowsStored(), 1);
}

// Another client of the same login behind a quiet transaction pooler with one server connection,
// which it shares with the program: it finds the database's own settings there, never the
// program's, between the program's reads; and its own statement time-out of a tenth of a second,
// set on that server connection, cancels no longer read of the program's, which carries its own.
TEST_F(SessionHoldsTheMarkAlone, AnotherClientsOwnSettingCancelsNoReadOfTheProgram)
{
    const platform::ConnectionSettings viaPooler = throughPooler(1);
    const auto program = Database::open(viaPooler);
    Client other(viaPooler);
    (void)other.run("SET statement_timeout = 100");
    for (int read = 0; read < 5; ++read) {
        SCOPED_TRACE(read);
        EXPECT_EQ(told([&] { (void)program->scalar(u"SELECT pg_sleep(0.3)"_s); }), QString());
        const QStringList seen = other.run("SELECT concat_ws(' ', current_setting('lock_timeout'), "
                                           "current_setting('idle_in_transaction_session_timeout'), current_setting('bytea_output'), "
                                           "current_setting('statement_timeout'))");
        EXPECT_EQ(seen.value(0), u"7s 9min hex 100ms"_s);
    }
}

// The pooler's two server connections handed out in turn, arranged so that the program's first
// exchange lands on the server connection it opened on and the next on the other, over a line that
// carries the program's bytes a few at a time (a message behind another reaches the pooler once the
// one ahead is answered): the statement is prepared behind the proof, in the same transaction, so
// the program's prepared statements stand only on the server connection its mark was set on, never
// on another client's; the run is refused.
TEST_F(SessionHoldsTheMarkAlone, ItsStatementsArePreparedOnlyWhereItsMarkIs)
{
    const platform::ConnectionSettings viaPooler = throughPooler(2);
    testing_support::ServerLink line(viaPooler.host, viaPooler.port);
    platform::ConnectionSettings viaLine = viaPooler;
    viaLine.port = line.port();
    Client one(viaPooler);
    Client two(viaPooler);
    // Both server connections made, the first of them to be handed out next.
    const ServerConnection opensOn = one.holdOne();
    const ServerConnection other = two.holdOne();
    (void)one.run("COMMIT");
    (void)two.run("COMMIT");
    const auto program = Database::open(viaLine);
    // Read both at once, the one the program opened on handed out next again.
    const ServerConnection otherNow = one.holdOne();
    const ServerConnection marked = two.holdOne();
    (void)two.run("COMMIT");
    (void)one.run("COMMIT");
    ASSERT_EQ(marked.process, opensOn.process);
    ASSERT_EQ(otherNow.process, other.process);
    ASSERT_FALSE(marked.mark.isEmpty()) << "the opening did not land where arranged";
    EXPECT_TRUE(otherNow.mark.isEmpty());

    line.programSendsInPieces(16, 5);
    EXPECT_EQ(told([&] { (void)program->scalar(u"SELECT COUNT(*) FROM SAMPLE WHERE NOME = 'preparada'"_s); }), poolerSentence());
    for (const ServerConnection& seen : everyServerConnection(viaPooler, 2)) {
        for (const QString& name : seen.prepared) {
            if (name.contains(marked.mark)) {
                EXPECT_EQ(seen.process, marked.process) << name.toStdString() << " prepared on another client's server connection";
            }
        }
    }
}

// The program's mark copied onto the pool's other server connection by another client (a SET of
// the same name): the process is half of the proof, so a read that lands there is refused in the
// pooler's sentence, never answered from another client's server connection.
TEST_F(SessionHoldsTheMarkAlone, AMarkCopiedOntoAnotherServerProcessIsNotTheSession)
{
    const platform::ConnectionSettings viaPooler = throughPooler(2);
    Client one(viaPooler);
    Client two(viaPooler);
    (void)one.holdOne();
    (void)two.holdOne();
    (void)one.run("COMMIT");
    (void)two.run("COMMIT");
    const auto program = Database::open(viaPooler);
    const ServerConnection other = one.holdOne();
    const ServerConnection marked = two.holdOne();
    ASSERT_FALSE(marked.mark.isEmpty()) << "the opening did not land where arranged";
    (void)one.run(u"SELECT set_config('quintara.session', '%1', false)"_s.arg(marked.mark).toUtf8().constData());
    (void)two.run("COMMIT");
    (void)one.run("COMMIT");
    ASSERT_NE(other.process, marked.process);

    // The first read prepares on the program's own server connection and runs on the other.
    QStringList answers;
    for (int read = 0; read < 2; ++read)
        answers << told([&] { (void)program->scalar(u"SELECT pg_backend_pid()"_s); });
    EXPECT_TRUE(answers.contains(poolerSentence())) << answers.join(u" | ").toStdString();
    EXPECT_EQ(rowsStored(), 0);
}

// A start with an upgrade due through a pooler in transaction mode that hands the program the same
// server connection each time (the one used last first, no other client): its version read is
// answered on its own server connection, so the start reaches the upgrade's lock, which is taken
// only once the pooler's mode is asked (a second log-in to the pooler): refused in the pooler's
// sentence, no lock left, nothing upgraded.
TEST_F(SessionHoldsTheMarkAlone, TheUpgradeLockAsksThePoolerEvenWhereTheVersionReadPasses)
{
    const platform::ConnectionSettings viaPooler = throughPooler(2, true);
    const qsizetype loggedIn = m_pooler->log().count(u"login attempt:"_s);
    const QString start = startWith(viaPooler);
    EXPECT_TRUE(start.contains(poolerSentence())) << start.toStdString();
    EXPECT_EQ(m_pooler->log().count(u"login attempt:"_s) - loggedIn, 2) << "the start did not reach the lock's question";
    EXPECT_FALSE(m_database->db().tableExists(u"AMOSTRA"_s));
    EXPECT_EQ(m_database->db()
                  .scalar(u"SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' "
                          u"AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"_s)
                  .toInt(),
        0);
    // The traffic after it finds nothing of the program's: the database's own settings.
    (void)expectDatabasesOwn(viaPooler, 2);
}

} // namespace session_holds_the_mark_alone
