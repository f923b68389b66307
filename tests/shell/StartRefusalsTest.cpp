#include "ConnectionPooler.h"
#include "LibpqInfo.h"
#include "OwnCluster.h"
#include "TestDatabase.h"

#include "common/Configuration.h"
#include "common/StartupError.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <optional>
#include <vector>

#include <libpq-fe.h>

namespace {

using testing_support::ConnectionPooler;

// A port of the loopback nothing listens on: a server that is not there.
int closedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (probe >= 0)
        ::close(probe);
    return bound ? ntohs(address.sin_port) : 1;
}

// The words the server, PgBouncer and libpq refuse a connection in: none of them reaches the screen.
const QRegularExpression englishWords(QStringLiteral("\\b(FATAL|ERROR|failed|authentication|password|does not exist|no such|"
                                                     "too many|sorry|connection|connect|server|could|translate|refused|role|"
                                                     "allowed|trust|Unable)\\b"));

// The program folder of a start, its configuration pointing where each case says.
class StartRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
            GTEST_SKIP() << "an embedded file has no server to refuse a connection";
        if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // A login of its own at its limit of no connection at all: the server's answer for every
        // connection it has no room for, whatever else runs on the suite's server meanwhile.
        m_fullLogin = QStringLiteral("quintara_lotado_%1_%2").arg(QCoreApplication::applicationPid()).arg(quintptr(this));
        m_database.db().executeUnprepared(QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT 0").arg(m_fullLogin));
        // And one with room for the program's own connection alone.
        m_oneLogin = QStringLiteral("quintara_um_%1_%2").arg(QCoreApplication::applicationPid()).arg(quintptr(this));
        m_database.db().executeUnprepared(QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT 1").arg(m_oneLogin));
        // It reads the schema's version, as a start with nothing to upgrade does.
        m_database.db().executeUnprepared(QStringLiteral("CREATE TABLE SCHEMA_VERSION (VERSION INTEGER PRIMARY KEY NOT NULL, "
                                                         "DESCRIPTION VARCHAR(200), APPLIED_ON DATE)"));
        m_database.db().executeUnprepared(QStringLiteral("GRANT SELECT ON SCHEMA_VERSION TO %1").arg(m_oneLogin));
        // And one that is dropped and made again while a pooler holds a server connection of it.
        m_remadeLogin = QStringLiteral("quintara_refeito_%1_%2").arg(QCoreApplication::applicationPid()).arg(quintptr(this));
        m_database.db().executeUnprepared(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_remadeLogin));
    }
    void TearDown() override
    {
        for (const QString& login : {m_fullLogin, m_oneLogin, m_remadeLogin}) {
            if (!login.isEmpty()) {
                m_database.db().executeUnprepared(QStringLiteral("DROP OWNED BY %1").arg(login));
                m_database.db().executeUnprepared(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
            }
        }
    }

    struct Link {
        QString server;
        QString database;
        QString login;
        QString password;
    };
    // The start's refusal, as the clerk reads it; empty when it started.
    QString startOver(const Link& link)
    {
        QFile file(common::configurationFilePath(m_program.path()));
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("the configuration could not be written");
        file.write(QStringLiteral("[Servidor_SQL_Server]\nProvedor=QPSQL\nSERVIDOR_SQL=%1\nNome_Banco=%2\n[Usuario_SQL]\nUsuario=%3\n"
                                  "Senha=%4\n")
                       .arg(link.server, link.database, link.login, link.password)
                       .toUtf8());
        file.close();
        try {
            (void)shell::startSession(m_program.path(), {});
        } catch (const common::StartupError& error) {
            return error.text();
        }
        return {};
    }
    QString configFile() const { return common::configurationFilePath(m_program.path()); }

    testing_support::TestDatabase m_database;
    QTemporaryDir m_program;
    QString m_fullLogin;
    QString m_oneLogin;
    QString m_remadeLogin;
};

// A client of the test's own; closed with it.
class Client {
public:
    explicit Client(const platform::ConnectionSettings& settings)
        : m_connection(PQconnectdb(testing_support::libpqInfo(settings).constData()))
    {
    }
    ~Client() { PQfinish(m_connection); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    [[nodiscard]] bool connected() const { return PQstatus(m_connection) == CONNECTION_OK; }
    void run(const char* sql) { PQclear(PQexec(m_connection, sql)); }
    void run(const QString& sql) { run(sql.toUtf8().constData()); }
    // Sent, its answer not waited for.
    void send(const char* sql) { (void)PQsendQuery(m_connection, sql); }

private:
    PGconn* m_connection;
};

// Each refusal of a start, directly and through PgBouncer as the distribution ships it, is told in
// one Portuguese sentence under the database's name that names the key of the configuration to
// check, and the file it is in; no word of the server's, the pooler's or libpq's English.
TEST_F(StartRefusals, EachIsOnePortugueseSentenceNamingItsKey)
{
    const platform::ConnectionSettings server = m_database.settings();
    const QString direct = QStringLiteral("%1:%2").arg(server.host).arg(server.port);
    const QString database = server.database;
    const QString login = server.user;
    // A pooler that checks the password itself (the suite's server trusts every login), one in
    // front of every database of the server, and one whose [databases] section lists another only.
    ConnectionPooler checking(server.host, server.port, login, ConnectionPooler::Mode::Session, {}, {QStringLiteral("segredo"), {}, {}});
    ConnectionPooler every(server.host, server.port, login, ConnectionPooler::Mode::Session, {}, {{}, {m_fullLogin, m_oneLogin, m_remadeLogin}, {}});
    ConnectionPooler listing(server.host, server.port, login, ConnectionPooler::Mode::Session, {},
        {{}, {}, {QStringLiteral("quintara_outra")}});
    const auto viaPooler = [&](const ConnectionPooler& pooler) { return QStringLiteral("%1:%2").arg(server.host).arg(pooler.port()); };

    const QString serverKey = QStringLiteral("verifique a chave SERVIDOR_SQL (servidor e porta) do arquivo de configuração:\n%1").arg(configFile());
    const QString loginKey = QStringLiteral("O servidor do banco de dados recusou o usuário ou a senha; verifique as chaves Usuario e Senha "
                                            "da seção Usuario_SQL do arquivo de configuração:\n%1")
                                 .arg(configFile());
    const QString databaseKey = QStringLiteral("Verifique a chave Nome_Banco do arquivo de configuração:\n%1").arg(configFile());
    const QString fullKey = QStringLiteral("O servidor do banco de dados não aceita mais conexões agora, todas as que ele permite estão em "
                                           "uso; tente novamente em instantes e, se continuar, peça ao responsável pelo servidor que "
                                           "aumente o limite de conexões do servidor ou do usuário da chave Usuario do arquivo de "
                                           "configuração:\n%1")
                                .arg(configFile());
    const QString loginFullKey = QStringLiteral("O usuário da chave Usuario do arquivo de configuração chegou ao seu limite de conexões no "
                                                "servidor do banco de dados, todas as que ele permite estão em uso; tente novamente em "
                                                "instantes e, se continuar, peça ao responsável pelo servidor que aumente o limite de "
                                                "conexões desse usuário:\n%1")
                                     .arg(configFile());
    const QString pausedKey = QStringLiteral("O pool de conexões \"%1\" da chave SERVIDOR_SQL não consegue entrar no servidor do banco de "
                                             "dados agora e tenta de novo em alguns segundos; tente novamente em instantes e, se "
                                             "continuar, peça ao responsável pelo servidor que verifique o servidor e o limite de conexões "
                                             "do usuário da chave Usuario do arquivo de configuração:\n%2")
                                  .arg(viaPooler(every), configFile());
    const QString remadeKey = QStringLiteral("O usuário da chave Usuario do arquivo de configuração foi excluído ou recriado no servidor do "
                                             "banco de dados, e o pool de conexões ainda guarda conexões do usuário antigo; peça ao "
                                             "responsável pelo servidor que reinicie o pool de conexões e tente novamente:\n%1")
                                  .arg(configFile());
    // A server of its own at its max_connections but the slots it keeps for superusers, through a
    // pooler that passes its refusal on under its one code (08P01) for a login that is not one.
    testing_support::OwnCluster full(12);
    platform::ConnectionSettings fullServer = server;
    fullServer.port = full.port();
    fullServer.database = QStringLiteral("postgres");
    const QString plainLogin = QStringLiteral("quintara_comum");
    std::vector<std::unique_ptr<Client>> superusers;
    superusers.push_back(std::make_unique<Client>(fullServer));
    superusers.back()->run(QStringLiteral("CREATE ROLE %1 LOGIN").arg(plainLogin));
    // Ten of the twelve in use: fewer are left than the three the server keeps for superusers.
    for (int taken = 1; taken < 10; ++taken)
        superusers.push_back(std::make_unique<Client>(fullServer));
    ConnectionPooler reserving(server.host, full.port(), login, ConnectionPooler::Mode::Session, {}, {{}, {plainLogin}, {}});
    // The pooler's log-in pause for the login of one connection: the pooler's server connection of it
    // ended and its slot taken straight to the server by another client, a client of the pooler asks
    // for a server connection, which the server refuses the pooler (server_login_retry).
    std::vector<std::unique_ptr<Client>> kept;
    const auto pauseThePooler = [&] {
        (void)m_database.db().scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE usename = ?"),
            {m_oneLogin});
        platform::ConnectionSettings direct = server;
        direct.user = m_oneLogin;
        for (int poll = 0; poll < 100 && (kept.empty() || !kept.back()->connected()); ++poll) {
            if (!kept.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            kept.push_back(std::make_unique<Client>(direct));
        }
        ASSERT_TRUE(kept.back()->connected()) << "the login's slot was not freed";
        platform::ConnectionSettings pooled = server;
        pooled.port = every.port();
        pooled.user = m_oneLogin;
        const auto refusals = [&] { return every.log().count(QStringLiteral("login failed")); };
        const qsizetype before = refusals();
        kept.push_back(std::make_unique<Client>(pooled));
        kept.back()->send("SELECT 1");
        for (int poll = 0; poll < 100 && refusals() == before; ++poll)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_GT(refusals(), before) << every.log().toStdString();
    };
    const QString unresolvable = QStringLiteral("quintara-servidor.invalid:5432");
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    struct Case {
        const char* name;
        Link link;
        QString told; // empty: it starts
        std::function<void()> before = {};
    };
    const QString missing = QStringLiteral("quintara_nao_existe");
    const std::vector<Case> cases {
        {"wrong password", {viaPooler(checking), database, login, QStringLiteral("errada")}, loginKey},
        {"no password where one is asked", {viaPooler(checking), database, login, QString()}, loginKey},
        {"unknown login", {direct, database, QStringLiteral("quintara_ninguem"), {}}, loginKey},
        {"unknown login through the pooler", {viaPooler(every), database, QStringLiteral("quintara_ninguem"), {}}, loginKey},
        {"unresolvable host", {unresolvable, database, login, {}},
            QStringLiteral("O servidor do banco de dados \"%1\" não foi encontrado ou não aceita conexões nessa porta; ").arg(unresolvable)
                + serverKey},
        {"closed port", {closed, database, login, {}},
            QStringLiteral("O servidor do banco de dados \"%1\" não foi encontrado ou não aceita conexões nessa porta; ").arg(closed)
                + serverKey},
        {"login at its limit", {direct, database, m_fullLogin, {}}, loginFullKey},
        {"login at its limit through the pooler", {viaPooler(every), database, m_fullLogin, {}}, loginFullKey},
        // Room for the program's own connection alone: nothing at a start asks for a second one.
        {"room for the program's connection alone through the pooler", {viaPooler(every), database, m_oneLogin, {}}, QString()},
        {"the pooler's log-in pause", {viaPooler(every), database, m_oneLogin, {}}, pausedKey, pauseThePooler},
        {"the server's reserved slots", {QStringLiteral("%1:%2").arg(server.host).arg(full.port()), fullServer.database, plainLogin, {}},
            fullKey},
        {"the server's reserved slots through the pooler", {viaPooler(reserving), fullServer.database, plainLogin, {}}, fullKey},
        {"login made again under the pooler's server connection", {viaPooler(every), database, m_remadeLogin, {}}, remadeKey,
            [&] {
                platform::ConnectionSettings pooled = server;
                pooled.port = every.port();
                pooled.user = m_remadeLogin;
                Client(pooled).run("SELECT 1");
                m_database.db().executeUnprepared(QStringLiteral("DROP ROLE %1").arg(m_remadeLogin));
                m_database.db().executeUnprepared(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_remadeLogin));
            }},
        {"missing database", {direct, missing, login, {}}, databaseKey},
        {"missing database through the pooler", {viaPooler(every), missing, login, {}}, databaseKey},
        {"pooler without the database's line", {viaPooler(listing), database, login, {}}, databaseKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            c.before();
        const QString text = startOver(c.link);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        const QString heading = QStringLiteral("Não foi possível abrir o banco de dados \"%1\".\n\n").arg(c.link.database);
        EXPECT_EQ(text, heading + c.told) << text.toStdString();
        EXPECT_FALSE(englishWords.match(text).hasMatch()) << text.toStdString();
    }
}

} // namespace
