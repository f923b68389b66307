/*
 * Reads the program's INI file and opens the database it describes. LE_CONFIGURACAO only collects
 * the texts; connectionSettings judges them and turns them into driver settings, and ABRE_BANCO
 * opens the connection with those. What the installer or clerk must mend leaves as a StartupError
 * with a Portuguese message. For PostgreSQL, a refused connection is first translated into a
 * sentence that points to what to check.
 */
#include "common/Configuration.h"

#include "platform/config/IniFile.h"
#include "platform/data/ConnectRefusal.h"
#include "platform/data/DatabaseError.h"
#include "common/StartupError.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace common {

namespace {
const QString serverSection = QStringLiteral("Servidor_SQL_Server");
const QString userSection = QStringLiteral("Usuario_SQL");

// "host", "host:port" or "host,port" (the form SQL Server installations write).
std::pair<QString, int> hostAndPort(const QString& server)
{
    // The last separator splits the text: "dbhost, 5433" gives "dbhost" and 5433. One in first
    // position leaves no host name and is not taken as a split.
    const qsizetype separator = server.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    if (separator > 0) {
        bool ok = false;
        const int port = server.mid(separator + 1).trimmed().toInt(&ok);
        if (ok && port > 0 && port < 65536)
            return {server.left(separator).trimmed(), port};
    }
    // Without a usable port from 1 to 65535 the whole text stays the host and the port is 0, so
    // "dbhost:abc" is kept unsplit.
    return {server, 0};
}

// PostgreSQL's sslmode values.
const QStringList sslModes {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"), QStringLiteral("require"),
    QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

bool requiresTls(const QString& sslMode)
{
    // Compares positions, so the list must stay ordered from the loosest mode to the strictest. An
    // empty or unknown mode has index -1, below that of "require", and gives false.
    return sslModes.indexOf(sslMode) >= sslModes.indexOf(QStringLiteral("require"));
}

// What the clerk reads under "cannot open" when the server (or a pooler in front of it) refused the
// connection: one sentence naming the key to check, and the file it is in. Empty when the failure
// came after the connection was taken, and is told as any other.
QString refusalSentence(const platform::DatabaseError& error, const Configuration& configuration,
    const platform::ConnectionSettings& settings)
{
    using platform::ConnectRefusal;
    const ConnectRefusal refusal = platform::connectRefusalOf(error);
    if (refusal == ConnectRefusal::NotARefusal)
        return {};
    const QString file = configuration.filePath;
    const QString server = configuration.INI_SERVIDOR_SQL;
    // Must come before the switch, which would blame the server's address for what is a failed TLS
    // demand. It needs both a mode that insists on TLS and a mention of SSL in the database's
    // text; with "prefer", for instance, the ordinary sentence is told.
    if (refusal == ConnectRefusal::ServerNotFound && requiresTls(settings.sslMode)
        && error.databaseText().contains(QLatin1String("SSL"), Qt::CaseInsensitive))
        return QStringLiteral("A chave SSL da seção Servidor_SQL_Server (%1) exige conexão segura (TLS); o servidor %2 não a "
                              "estabeleceu.")
            .arg(settings.sslMode, settings.host);
    switch (refusal) {
    case ConnectRefusal::ServerNotFound:
        // Passing both texts in one arg call replaces the markers in a single pass, so a "%2"
        // inside the server's text would not be taken for a marker.
        return QStringLiteral("O servidor do banco de dados \"%1\" não foi encontrado ou não aceita conexões nessa porta; verifique "
                              "a chave SERVIDOR_SQL (servidor e porta) do arquivo de configuração:\n%2")
            .arg(server, file);
    case ConnectRefusal::NotResponding:
        return QStringLiteral("O servidor do banco de dados \"%1\" não está respondendo; tente novamente em instantes e, se "
                              "continuar, verifique a chave SERVIDOR_SQL (servidor e porta) do arquivo de configuração:\n%2")
            .arg(server, file);
    case ConnectRefusal::Login:
        return QStringLiteral("O servidor do banco de dados recusou o usuário ou a senha; verifique as chaves Usuario e Senha da "
                              "seção Usuario_SQL do arquivo de configuração:\n%1")
            .arg(file);
    case ConnectRefusal::Database:
        // The database's name is not repeated here because ABRE_BANCO puts a sentence with it in
        // front.
        return QStringLiteral("Verifique a chave Nome_Banco do arquivo de configuração:\n%1").arg(file);
    case ConnectRefusal::Full:
        return QStringLiteral("O servidor do banco de dados não aceita mais conexões agora, todas as que ele permite estão em uso; "
                              "tente novamente em instantes e, se continuar, peça ao responsável pelo servidor que aumente o "
                              "limite de conexões do servidor ou do usuário da chave Usuario do arquivo de configuração:\n%1")
            .arg(file);
    case ConnectRefusal::LoginFull:
        return QStringLiteral("O usuário da chave Usuario do arquivo de configuração chegou ao seu limite de conexões no servidor do "
                              "banco de dados, todas as que ele permite estão em uso; tente novamente em instantes e, se continuar, "
                              "peça ao responsável pelo servidor que aumente o limite de conexões desse usuário:\n%1")
            .arg(file);
    case ConnectRefusal::PoolerLoginPaused:
        // In this case SERVIDOR_SQL is presented as the pool's address, and the Usuario key is
        // named for the limit on the server behind it.
        return QStringLiteral("O pool de conexões \"%1\" da chave SERVIDOR_SQL não consegue entrar no servidor do banco de dados agora "
                              "e tenta de novo em alguns segundos; tente novamente em instantes e, se continuar, peça ao responsável "
                              "pelo servidor que verifique o servidor e o limite de conexões do usuário da chave Usuario do arquivo de "
                              "configuração:\n%2")
            .arg(server, file);
    case ConnectRefusal::LoginRemade:
        return QStringLiteral("O usuário da chave Usuario do arquivo de configuração foi excluído ou recriado no servidor do banco de "
                              "dados, e o pool de conexões ainda guarda conexões do usuário antigo; peça ao responsável pelo servidor "
                              "que reinicie o pool de conexões e tente novamente:\n%1")
            .arg(file);
    case ConnectRefusal::Other:
    case ConnectRefusal::NotARefusal:
        // Other goes on to the general sentence with the server's code; NotARefusal has already
        // returned above.
        break;
    }
    return QStringLiteral("O servidor do banco de dados recusou a conexão (código %1); verifique as chaves SERVIDOR_SQL, Nome_Banco, "
                          "Usuario e Senha do arquivo de configuração:\n%2")
        .arg(error.nativeCode(), file);
}
} // namespace

QString configurationFilePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Quintara_Config.INI"));
}

QString LER_INI(const QString& section, const QString& key, const QString& file)
{
    // IniFile takes the file first, while this function takes it last. All three are strings, so a
    // swapped order would still compile.
    return platform::IniFile::read(file, section, key);
}

bool GRAVAR_INI(const QString& section, const QString& key, const QString& value, const QString& file)
{
    return platform::IniFile::write(file, section, key, value);
}

Configuration LE_CONFIGURACAO(const QString& programFolder)
{
    // Nothing is validated here: a wrong or empty value is kept as read until connectionSettings
    // looks at it.
    Configuration c;
    c.filePath = configurationFilePath(programFolder);
    c.INI_PROVEDOR = LER_INI(serverSection, QStringLiteral("Provedor"), c.filePath).trimmed();
    c.INI_SERVIDOR_SQL = LER_INI(serverSection, QStringLiteral("SERVIDOR_SQL"), c.filePath).trimmed();
    c.INI_NOME_BANCO = LER_INI(serverSection, QStringLiteral("Nome_Banco"), c.filePath).trimmed();
    c.INI_USUARIO_SQL = LER_INI(userSection, QStringLiteral("Usuario"), c.filePath).trimmed();
    c.INI_SENHA_SQL = LER_INI(userSection, QStringLiteral("Senha"), c.filePath).trimmed();
    // Lowered because the mode is later compared with lower-case names: "Require" in the file
    // counts as "require".
    c.INI_SSL = LER_INI(serverSection, QStringLiteral("SSL"), c.filePath).trimmed().toLower();
    // Derived from the program's folder, not read from the file.
    c.CAMINHO_RELATORIOS = QDir(programFolder).filePath(QStringLiteral("RELATORIOS"));
    c.CAMINHO_PLANO_FUNDO_INI = LER_INI(QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho"), c.filePath);
    c.URL_ATUALIZACAO = LER_INI(QStringLiteral("Atualizacao"), QStringLiteral("URL"), c.filePath).trimmed();
    return c;
}

platform::ConnectionSettings connectionSettings(const Configuration& configuration, const QString& programFolder)
{
    platform::ConnectionSettings settings;
    // An empty key means the local database. Upper case lets "qpsql" match the driver's name.
    settings.driver = configuration.INI_PROVEDOR.isEmpty() ? QStringLiteral("QSQLITE") : configuration.INI_PROVEDOR.toUpper();
    if (settings.driver != QLatin1String("QSQLITE") && settings.driver != QLatin1String("QPSQL"))
        throw StartupError(QStringLiteral("O provedor \"%1\" da chave Provedor do arquivo de configuração não é conhecido.\n"
                                          "Use QSQLITE (banco local, o padrão quando a chave está vazia) ou QPSQL (PostgreSQL).\n\n%2")
                               .arg(configuration.INI_PROVEDOR, configuration.filePath));
    // Checked before the drivers part ways, so an unknown mode stops a local database too,
    // although its settings never carry the mode. An empty key passes.
    if (!configuration.INI_SSL.isEmpty() && !sslModes.contains(configuration.INI_SSL))
        throw StartupError(QStringLiteral("O valor \"%1\" da chave SSL da seção Servidor_SQL_Server do arquivo de configuração não é "
                                          "conhecido.\nUse disable, allow, prefer, require, verify-ca ou verify-full, ou deixe a chave "
                                          "vazia.\n\n%2")
                               .arg(configuration.INI_SSL, configuration.filePath));
    // Both drivers need the name, and it has to be known before the local branch builds a path
    // from it.
    if (configuration.INI_NOME_BANCO.isEmpty())
        throw StartupError(QStringLiteral("A chave Nome_Banco do arquivo de configuração está vazia.\n\n%1").arg(configuration.filePath));

    if (settings.driver == QLatin1String("QSQLITE")) {
        // A relative name is resolved against the program's folder and an absolute one is kept:
        // "dados/loja.db" lies under the program, whatever the current directory is.
        const QFileInfo file(QDir(programFolder), configuration.INI_NOME_BANCO);
        if (!file.absoluteDir().exists())
            throw StartupError(QStringLiteral("A pasta do banco de dados não existe:\n%1\n\nVerifique a chave Nome_Banco do arquivo "
                                              "de configuração:\n%2")
                                   .arg(QDir::toNativeSeparators(file.absolutePath()), configuration.filePath));
        // A file that does not exist yet passes, provided its folder does; only something else in
        // its place, such as a folder, is refused here.
        if (file.exists() && !file.isFile())
            throw StartupError(QStringLiteral("O banco de dados indicado não é um arquivo:\n%1").arg(file.absoluteFilePath()));
        // For a local database just the driver and the full path are filled in; the server, user
        // and TLS keys are not used.
        settings.database = file.absoluteFilePath();
        return settings;
    }

    // Port 0 here means that the key named no usable port.
    const auto [host, port] = hostAndPort(configuration.INI_SERVIDOR_SQL);
    settings.host = host;
    settings.port = port;
    settings.database = configuration.INI_NOME_BANCO;
    settings.user = configuration.INI_USUARIO_SQL;
    settings.password = configuration.INI_SENHA_SQL;
    settings.sslMode = configuration.INI_SSL;
    return settings;
}

std::unique_ptr<platform::Database> ABRE_BANCO(const Configuration& configuration, const QString& programFolder)
{
    // Outside the try: a StartupError from these checks goes up in its own words, without the
    // "cannot open" sentence.
    const platform::ConnectionSettings settings = connectionSettings(configuration, programFolder);
    try {
        return platform::Database::open(settings);
    } catch (const platform::DatabaseError& error) {
        // Said alone, as what the installer mends.
        if (error.failure() == platform::DatabaseFailure::PoolerNotInSessionMode)
            throw StartupError(error.userText());
        const QString cannotOpen = QStringLiteral("Não foi possível abrir o banco de dados \"%1\".").arg(configuration.INI_NOME_BANCO);
        // The refusal sentences speak of server keys, so a local database is told with the error's
        // own text.
        if (settings.driver != QLatin1String("QPSQL"))
            throw StartupError(cannotOpen + QStringLiteral("\n\n") + error.userText());
        // A refused connection names the key to check; the server's (or libpq's) own words, which are
        // English, go to the log alone.
        const QString told = refusalSentence(error, configuration, settings);
        // Empty means the failure was not a refusal, so checking the connection keys would not
        // help and the error's own text is told.
        if (told.isEmpty())
            throw StartupError(cannotOpen + QStringLiteral("\n\n") + error.userText());
        qWarning().noquote() << "the database cannot be opened:" << error.nativeCode() << error.reason();
        throw StartupError(cannotOpen + QStringLiteral("\n\n") + told);
    }
}

} // namespace common
