#include "ConnectionPooler.h"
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

#include <functional>
#include <optional>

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
    }
    void TearDown() override
    {
        for (const QString& login : {m_fullLogin, m_oneLogin}) {
            if (!login.isEmpty())
                m_database.db().executeUnprepared(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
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
    ConnectionPooler every(server.host, server.port, login, ConnectionPooler::Mode::Session, {}, {{}, {m_fullLogin, m_oneLogin}, {}});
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
    const QString unresolvable = QStringLiteral("quintara-servidor.invalid:5432");
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    struct Case {
        const char* name;
        Link link;
        QString told;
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
        {"full server", {direct, database, m_fullLogin, {}}, fullKey},
        {"full server through the pooler", {viaPooler(every), database, m_fullLogin, {}}, fullKey},
        // The program's own connection taken, the pooler's question would need one more.
        {"full server through the pooler but for the program's connection", {viaPooler(every), database, m_oneLogin, {}}, fullKey},
        {"missing database", {direct, missing, login, {}}, databaseKey},
        {"missing database through the pooler", {viaPooler(every), missing, login, {}}, databaseKey},
        {"pooler without the database's line", {viaPooler(listing), database, login, {}}, databaseKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = startOver(c.link);
        const QString heading = QStringLiteral("Não foi possível abrir o banco de dados \"%1\".\n\n").arg(c.link.database);
        EXPECT_EQ(text, heading + c.told);
        EXPECT_FALSE(englishWords.match(text).hasMatch()) << text.toStdString();
    }
}

} // namespace
