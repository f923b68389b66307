#include "ConnectionPooler.h"
#include "ServerLink.h"
#include "TestDatabase.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "shell/Startup.h"
#include "common/StartupError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <algorithm>
#include <limits>
#include <vector>

#include <utility>

using common::StartupError;

namespace {

// A program folder holding a configuration file that points at the test's database.
class StartupTest : public ::testing::Test {
protected:
    void writeConfig(const QString& text)
    {
        QFile file(common::configurationFilePath(m_program.path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QString configFor(const platform::ConnectionSettings& s, const QString& ssl = {})
    {
        const QString sslLine = ssl.isEmpty() ? QString() : QStringLiteral("SSL=%1\n").arg(ssl);
        if (s.driver == QLatin1String("QSQLITE"))
            return QStringLiteral("[Servidor_SQL_Server]\nProvedor=\nNome_Banco= empresa.db \n") + sslLine;
        return QStringLiteral("[Servidor_SQL_Server]\nProvedor=QPSQL\nSERVIDOR_SQL=%1:%2\nNome_Banco= %3 \n%6[Usuario_SQL]\nUsuario=%4\nSenha=%5\n")
            .arg(s.host)
            .arg(s.port)
            .arg(s.database, s.user, s.password, sslLine);
    }

    testing_support::TestDatabase m_database;
    QTemporaryDir m_program;
};

const platform::SchemaSteps sampleSchema {
    {1, QStringLiteral("sample"),
        [](platform::SchemaWriter& w) { w.createTable(platform::TableDef(QStringLiteral("AMOSTRA")).key(QStringLiteral("ID_AMOSTRA"))); }},
};

TEST_F(StartupTest, OpensTheConfiguredDatabaseAndReadsTheServerDate)
{
    writeConfig(configFor(m_database.settings()));
    auto session = shell::startSession(m_program.path(), sampleSchema);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->database().engine(), testing_support::TestDatabase::engine());
    EXPECT_LE(qAbs(session->DATA_SERVIDOR.daysTo(QDate::currentDate())), 1);
    EXPECT_EQ(session->dataServidorText(), session->DATA_SERVIDOR.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(session->CAMINHO_APLICACAO, m_program.path());
    EXPECT_EQ(session->CAMINHO_RELATORIOS, QDir(m_program.path()).filePath(QStringLiteral("RELATORIOS")));
    EXPECT_TRUE(session->database().tableExists(QStringLiteral("AMOSTRA")));
    EXPECT_EQ(session->login.ID_EMPRESA_LOGADA, 0);

    // A second start finds the schema in place.
    session.reset();
    EXPECT_NO_THROW(shell::startSession(m_program.path(), sampleSchema));
}

// Marks of lost COMMIT answers left behind (a connection that went without closing) are swept as
// the program starts once they are a week old; a younger one may still be asked about, and stays.
TEST_F(StartupTest, AStartSweepsTheMarksOfLostCommitsOnceTheyAreAWeekOld)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "an embedded file writes no marks";
    platform::Database& db = m_database.db();
    db.executeUnprepared(platform::CommitMarks::createTableSql());
    for (const auto& [token, days] : {std::pair {QStringLiteral("0000000000000000000000000000000a"), 8},
             std::pair {QStringLiteral("0000000000000000000000000000000b"), 6}})
        db.execute(QStringLiteral("INSERT INTO COMMIT_MARKS (TOKEN, WRITTEN_AT) VALUES (?, CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS "
                                  "TIMESTAMP) - CAST(? AS INTEGER) * INTERVAL '1 day')"),
            {token, days});
    writeConfig(configFor(m_database.settings()));
    ASSERT_TRUE(shell::startSession(m_program.path(), sampleSchema));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT STRING_AGG(TOKEN, ',') FROM COMMIT_MARKS")).toString(),
        QStringLiteral("0000000000000000000000000000000b"));
}

// A step that fails leaves the database at the version before it, with every row, and the clerk
// reads why in words of the engine (a file database has no server) and what to do.
TEST_F(StartupTest, AFailedUpgradeIsToldInWordsOfTheEngineAndLeavesTheOlderVersionWhole)
{
    writeConfig(configFor(m_database.settings()));
    (void)shell::startSession(m_program.path(), sampleSchema);
    const bool sqlite = m_database.settings().driver == QLatin1String("QSQLITE");
    // The database the configuration names: on SQLite the file in the program folder.
    platform::ConnectionSettings configured = m_database.settings();
    if (sqlite)
        configured.database = QDir(m_program.path()).filePath(QStringLiteral("empresa.db"));
    const std::unique_ptr<platform::Database> db = platform::Database::open(configured);
    db->insert(QStringLiteral("AMOSTRA"), QStringLiteral("ID_AMOSTRA"), {});
    struct Failing {
        const char* name;
        std::function<void(platform::SchemaWriter&)> step;
        QString says;
    };
    std::vector<Failing> failing {
        {"a statement the engine refuses", [](platform::SchemaWriter& w) { w.execute(QStringLiteral("SELECT * FROM TABELA_INEXISTENTE")); },
            sqlite ? QStringLiteral("Não foi possível ler ou gravar o arquivo do banco de dados")
                   : QStringLiteral("O servidor do banco de dados recusou a atualização")},
    };
    if (sqlite) {
        // The file may not grow by a page more, as on a full disk.
        failing.push_back({"a full disk", [](platform::SchemaWriter& w) {
                               const qint64 pages = w.database().scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
                               w.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
                               w.execute(QStringLiteral("CREATE TABLE GRANDE AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                                        "WHERE x < 100000) SELECT x, printf('%0100d', x) AS t FROM n"));
                           },
            QStringLiteral("Não há espaço no disco onde fica o arquivo do banco de dados")});
    }
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.name);
        platform::SchemaSteps schema = sampleSchema;
        schema.push_back({2, QStringLiteral("half done"), [&f](platform::SchemaWriter& w) {
                              w.createTable(platform::TableDef(QStringLiteral("METADE")).key(QStringLiteral("ID_METADE")));
                              f.step(w);
                          }});
        try {
            (void)shell::startSession(m_program.path(), schema);
            ADD_FAILURE() << "the failed upgrade started a session";
        } catch (const StartupError& error) {
            EXPECT_TRUE(error.text().startsWith(QStringLiteral("Não foi possível atualizar a estrutura do banco de dados.\n\n")));
            EXPECT_TRUE(error.text().contains(f.says)) << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QStringLiteral("Nada se perdeu"))) << error.text().toStdString();
            EXPECT_EQ(error.text().contains(QStringLiteral("servidor")), !sqlite) << error.text().toStdString();
        }
        EXPECT_EQ(platform::SchemaMigrator(*db, schema).currentVersion(), 1);
        EXPECT_FALSE(db->tableExists(QStringLiteral("METADE")));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM AMOSTRA")).toInt(), 1);
    }
}

TEST_F(StartupTest, AConfigurationOnlyInTheWorkingFolderCountsAsMissing)
{
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(working.path());
    QFile file(QDir(working.path()).filePath(QStringLiteral("Quintara_Config.INI")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(configFor(m_database.settings()).toUtf8());
    file.close();
    try {
        (void)shell::startSession(m_program.path(), sampleSchema);
        ADD_FAILURE() << "started without a configuration file in the program folder";
    } catch (const StartupError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("Arquivo de configuração não encontrado")));
        EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(common::configurationFilePath(m_program.path()))));
    }
    QDir::setCurrent(previous);
}

TEST_F(StartupTest, AConnectionThatCannotBeOpenedReportsTheDriversError)
{
    platform::ConnectionSettings unreachable = m_database.settings();
    if (unreachable.driver == QLatin1String("QSQLITE")) {
        QDir(m_program.path()).mkdir(QStringLiteral("empresa.db")); // a folder where the file should be
    } else {
        unreachable.port = 1;
        unreachable.host = QStringLiteral("127.0.0.1");
    }
    writeConfig(configFor(unreachable));
    try {
        (void)shell::startSession(m_program.path(), sampleSchema);
        ADD_FAILURE() << "opened an unreachable database";
    } catch (const StartupError& error) {
        EXPECT_FALSE(error.text().isEmpty());
        EXPECT_FALSE(error.text().contains(QStringLiteral("Senha")));
    }
}

// The test server speaks no TLS: a connection that requires it never opens, and says why in
// terms of the setting; one that may go without it opens. SQLite has no connection to secure.
TEST_F(StartupTest, AConnectionThatRequiresTlsFromAServerWithoutItDoesNotOpenAndSaysWhy)
{
    const bool postgres = testing_support::TestDatabase::engine() == platform::Engine::Postgres;
    for (const char* mode : {"disable", "prefer", "require", "verify-full"}) {
        writeConfig(configFor(m_database.settings(), QString::fromLatin1(mode)));
        const bool needsTls = QByteArray(mode) == "require" || QByteArray(mode) == "verify-full";
        try {
            const auto session = shell::startSession(m_program.path(), sampleSchema);
            EXPECT_TRUE(!postgres || !needsTls) << mode << ": opened without TLS";
        } catch (const StartupError& error) {
            EXPECT_TRUE(postgres && needsTls) << mode << ": " << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QStringLiteral("chave SSL da seção Servidor_SQL_Server"))) << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QStringLiteral("TLS")));
            EXPECT_FALSE(error.text().contains(m_database.settings().password) && !m_database.settings().password.isEmpty());
        }
    }
}

// On PostgreSQL the database is made before the first start: one that does not exist is told in
// Portuguese, naming the key to check, never in the server's own English words.
TEST_F(StartupTest, ADatabaseTheServerDoesNotHoldIsToldInPortuguese)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "an embedded file is made by the program itself";
    platform::ConnectionSettings missing = m_database.settings();
    missing.database = QStringLiteral("quintara_nao_existe");
    writeConfig(configFor(missing));
    try {
        (void)shell::startSession(m_program.path(), sampleSchema);
        ADD_FAILURE() << "started on a database the server does not hold";
    } catch (const StartupError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Não foi possível abrir o banco de dados \"quintara_nao_existe\".\n\nVerifique a chave "
                                               "Nome_Banco do arquivo de configuração:\n%1")
                                    .arg(common::configurationFilePath(m_program.path())));
    }
}

// The link cut as the start asks whether the session is kept (its first question of the server's
// process): told as a lost connection, never as a failed upgrade.
TEST_F(StartupTest, AFailureWhileThePoolerIsAskedIsToldAsALostConnection)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "an embedded file has no server to ask";
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    writeConfig(configFor(viaLink, QStringLiteral("disable")));
    link.cutOnNextSending(QByteArrayLiteral("SELECT pg_backend_pid()"), -1, testing_support::ServerLink::Cut::Close);
    try {
        (void)shell::startSession(m_program.path(), sampleSchema);
        ADD_FAILURE() << "started over a link cut under its question";
    } catch (const StartupError& error) {
        EXPECT_TRUE(link.commitActionRan()) << "the question never reached the link";
        EXPECT_TRUE(error.text().endsWith(platform::DatabaseError::sentence(platform::DatabaseFailure::ConnectionLost))) << error.text().toStdString();
        EXPECT_FALSE(error.text().contains(QStringLiteral("atualizar a estrutura"))) << error.text().toStdString();
    }
}

// Through a connection pooler as the distribution ships it: in session mode the program starts and
// upgrades as on a direct link, a second start too. In transaction or statement mode (the pooler
// handing its server connections out in turn) every start is refused in one sentence before
// anything is written: no table, no mark, no lock of the upgrade left.
TEST_F(StartupTest, APoolerStartsTheProgramInSessionModeAndIsRefusedInTransactionMode)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "an embedded file has no server to pool";
    if (const QString why = testing_support::ConnectionPooler::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const platform::ConnectionSettings server = m_database.settings();
    platform::Database& db = m_database.db();
    const auto written = [&] {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'")).toInt();
    };
    // The test's own database's: other tests on the same server take upgrade locks of their own.
    const auto locksHeld = [&] {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                                        "(SELECT oid FROM pg_database WHERE datname = current_database())"))
            .toInt();
    };
    const QString refusal = QStringLiteral(
        "O servidor do banco de dados é acessado por um pool de conexões que não está no modo de sessão: "
        "configure o pool no modo session (pool_mode = session).");
    using Mode = testing_support::ConnectionPooler::Mode;
    for (const Mode mode : {Mode::Transaction, Mode::Statement}) {
        testing_support::ConnectionPooler pooler(server.host, server.port, server.user, mode);
        platform::ConnectionSettings viaPooler = server;
        viaPooler.port = pooler.port();
        writeConfig(configFor(viaPooler));
        // Starts one after another, each asking with a second connection of its own.
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE(QStringLiteral("%1 mode, start %2").arg(mode == Mode::Transaction ? "transaction" : "statement").arg(start).toStdString());
            try {
                (void)shell::startSession(m_program.path(), sampleSchema);
                ADD_FAILURE() << "a start through a pooler in transaction mode went on";
            } catch (const StartupError& error) {
                EXPECT_EQ(error.text(), refusal);
            }
            EXPECT_EQ(written(), 0) << "nothing is written";
            EXPECT_EQ(locksHeld(), 0) << "no lock of the upgrade is left";
        }
    }
    testing_support::ConnectionPooler pooler(server.host, server.port, server.user);
    platform::ConnectionSettings viaPooler = server;
    viaPooler.port = pooler.port();
    writeConfig(configFor(viaPooler));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        auto session = shell::startSession(m_program.path(), sampleSchema);
        ASSERT_TRUE(session);
        EXPECT_TRUE(session->database().tableExists(QStringLiteral("AMOSTRA")));
    }
    EXPECT_EQ(locksHeld(), 0);
}

// A program start through a connection pooler the test starts, in front of the test's server.
class ThroughAPooler : public StartupTest {
protected:
    void SetUp() override
    {
        if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
            GTEST_SKIP() << "an embedded file has no server to pool";
        if (const QString why = testing_support::ConnectionPooler::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    using Mode = testing_support::ConnectionPooler::Mode;
    void startPooler(Mode mode, testing_support::ConnectionPooler::Limits limits)
    {
        const platform::ConnectionSettings server = m_database.settings();
        m_pooler = std::make_unique<testing_support::ConnectionPooler>(server.host, server.port, server.user, mode, limits);
    }
    // The settings of a connection through the pooler, or through a link to it.
    platform::ConnectionSettings viaPooler(const testing_support::ServerLink* link = nullptr) const
    {
        platform::ConnectionSettings settings = m_database.settings();
        settings.port = link ? link->port() : m_pooler->port();
        settings.sslMode = QStringLiteral("disable");
        return settings;
    }
    // Another client of the pooler, connected; `holding` it has its server connection as well.
    PGconn* anotherClient(bool holding)
    {
        const platform::ConnectionSettings settings = viaPooler();
        const QByteArray info = QStringLiteral("host='%1' port=%2 user='%3' dbname='%4' sslmode=disable")
                                    .arg(settings.host)
                                    .arg(settings.port)
                                    .arg(settings.user, settings.database)
                                    .toUtf8();
        PGconn* client = PQconnectdb(info.constData());
        EXPECT_EQ(PQstatus(client), CONNECTION_OK) << PQerrorMessage(client);
        if (holding)
            PQclear(PQexec(client, "SELECT 1"));
        m_clients.push_back(client);
        return client;
    }
    void TearDown() override
    {
        for (PGconn* client : m_clients)
            PQfinish(client);
    }
    int tablesWritten()
    {
        return m_database.db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'")).toInt();
    }
    // What a start tells, and how long it took.
    std::pair<QString, qint64> start()
    {
        QElapsedTimer clock;
        clock.start();
        try {
            (void)shell::startSession(m_program.path(), sampleSchema);
        } catch (const StartupError& error) {
            return {error.text(), clock.elapsed()};
        }
        return {QString(), clock.elapsed()};
    }

    std::unique_ptr<testing_support::ConnectionPooler> m_pooler;
    std::vector<PGconn*> m_clients;
};

// Through a pooler in transaction mode, the start's question of whether the session is kept cannot
// be asked when its second connection is refused (the pooler's limit of clients reached) or kept
// waiting (here by a link that carries nothing but the program's own connection): the start never
// passes as a session kept. The upgrade that needed the answer says so in one sentence, or the
// pooler's, a unit having met another server connection first; nothing is written.
using PoolerCheck = ThroughAPooler;

TEST_F(PoolerCheck, ASecondConnectionRefusedOrKeptWaitingNeverPassesAsASessionKept)
{
    enum class KeptOut { RefusedByTheClientLimit, KeptWaiting };
    for (const KeptOut how : {KeptOut::RefusedByTheClientLimit, KeptOut::KeptWaiting}) {
        SCOPED_TRACE(how == KeptOut::RefusedByTheClientLimit ? "refused by the client limit" : "kept waiting");
        startPooler(Mode::Transaction, {.serverConnections = 0, .clients = how == KeptOut::RefusedByTheClientLimit ? 1 : 0});
        std::unique_ptr<testing_support::ServerLink> link;
        if (how == KeptOut::KeptWaiting) {
            link = std::make_unique<testing_support::ServerLink>(m_database.settings().host, m_pooler->port());
            link->stallLinksAfter(1);
        }
        writeConfig(configFor(viaPooler(link.get())));
        const auto [told, took] = start();
        EXPECT_TRUE(told.contains(platform::DatabaseError::sentence(platform::DatabaseFailure::PoolerModeUntold))
            || told.contains(platform::DatabaseError::sentence(platform::DatabaseFailure::PoolerNotInSessionMode)))
            << "told: " << told.toStdString();
        EXPECT_LT(took, 2 * platform::ConnectionSettings().clerkWait().count()) << "the start did not end";
        EXPECT_EQ(tablesWritten(), 0) << "nothing is written";
        m_pooler.reset();
    }
}

// A pool whose only server connection another client holds: the start, and a reconnection under a
// running program, tell the clerk that the server has no free connection within the clerk's wait
// and 3 s, instead of waiting for the pooler's own time-out. With one server connection free, the
// program takes it, and the start's question (whose second connection then waits) costs it no more
// than a moment: a start is not a second longer than with two free.
using PoolerFullPool = ThroughAPooler;

TEST_F(PoolerFullPool, AStartIsToldTheFullPoolWithinTheClerksWait)
{
    startPooler(Mode::Session, {.serverConnections = 1});
    anotherClient(true);
    writeConfig(configFor(viaPooler()));
    const auto [told, took] = start();
    EXPECT_TRUE(told.contains(platform::DatabaseError::sentence(platform::DatabaseFailure::NoFreeConnection))) << told.toStdString();
    EXPECT_LT(took, platform::ConnectionSettings().clerkWait().count() + 3000);
    EXPECT_EQ(tablesWritten(), 0);
}

TEST_F(PoolerFullPool, AReconnectionUnderARunningProgramIsToldTheFullPoolWithinTheClerksWait)
{
    startPooler(Mode::Session, {.serverConnections = 1});
    testing_support::ServerLink link(m_database.settings().host, m_pooler->port());
    platform::ConnectionSettings settings = viaPooler(&link);
    settings.statementTimeoutSeconds = 2;
    settings.connectTimeoutSeconds = 2;
    const auto program = platform::Database::open(settings);
    EXPECT_EQ(program->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    // Another client waits for the server connection the program holds, and takes it once the
    // program's link is cut.
    PGconn* other = anotherClient(false);
    ASSERT_TRUE(PQsendQuery(other, "SELECT 2"));
    link.close();
    link.reopen();
    QString told;
    qint64 took = 0;
    for (int action = 0; action < 3 && !told.contains(platform::DatabaseError::sentence(platform::DatabaseFailure::NoFreeConnection)); ++action) {
        QElapsedTimer clock;
        clock.start();
        try {
            (void)program->scalar(QStringLiteral("SELECT 1"));
            told.clear();
        } catch (const platform::DatabaseError& error) {
            told = error.userText();
        }
        took = clock.elapsed();
    }
    EXPECT_EQ(told, platform::DatabaseError::sentence(platform::DatabaseFailure::NoFreeConnection));
    EXPECT_LT(took, settings.clerkWait().count() + 3000);
    // The other client had the connection; once it leaves, the program's next action works again.
    PGresult* answer = PQgetResult(other);
    EXPECT_EQ(PQresultStatus(answer), PGRES_TUPLES_OK) << PQerrorMessage(other);
    PQclear(answer);
    m_clients.clear();
    PQfinish(other);
    EXPECT_EQ(program->scalar(QStringLiteral("SELECT 3")).toInt(), 3);
}

TEST_F(PoolerFullPool, WithOneServerConnectionFreeTheStartIsNotASecondLonger)
{
    startPooler(Mode::Session, {.serverConnections = 2});
    writeConfig(configFor(viaPooler()));
    // The first start makes the schema.
    ASSERT_TRUE(start().first.isEmpty());
    // The fastest of a few starts, with one server connection free and with two, in turn.
    qint64 oneFree = std::numeric_limits<qint64>::max();
    qint64 twoFree = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        PGconn* holder = anotherClient(true);
        const auto [toldOne, tookOne] = start();
        EXPECT_TRUE(toldOne.isEmpty()) << toldOne.toStdString();
        oneFree = std::min(oneFree, tookOne);
        std::erase(m_clients, holder);
        PQfinish(holder);
        const auto [toldTwo, tookTwo] = start();
        EXPECT_TRUE(toldTwo.isEmpty()) << toldTwo.toStdString();
        twoFree = std::min(twoFree, tookTwo);
    }
    EXPECT_LT(oneFree - twoFree, 1000) << "one free: " << oneFree << " ms, two free: " << twoFree << " ms";
}

} // namespace
