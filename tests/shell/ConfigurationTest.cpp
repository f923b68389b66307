/*
 * Follows a configuration file from its bytes on disk to the settings of a database connection.
 * LE_CONFIGURACAO reads the file in a program folder into a Configuration, and connectionSettings
 * derives driver, host, port, database and SSL mode from that and the same folder. The tests write
 * the file through the fixture first and then call one or both functions. Values that cannot give
 * a connection must end in a StartupError whose text points to the cause.
 */
#include "common/Configuration.h"
#include "common/StartupError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using common::Configuration;
using common::StartupError;

namespace {

// googletest builds a new fixture for each test, so no file from one test reaches another.
class ConfigurationTest : public ::testing::Test {
protected:
    // WriteOnly truncates an existing file, which lets a loop call this repeatedly, and the QFile
    // destructor closes it before the caller reads. A failed assertion here leaves only this
    // helper, not the calling test.
    void writeConfig(const QByteArray& bytes)
    {
        QFile file(common::configurationFilePath(m_folder.path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir m_folder;
};

TEST_F(ConfigurationTest, ConnectionValuesLoseTheirBlanksTheBackgroundPathKeepsThem)
{
    // Each value has a blank on both sides, so trimming at only one end would show.
    writeConfig("[Servidor_SQL_Server]\r\nProvedor= QPSQL \r\nSERVIDOR_SQL= db.local:6543 \r\nNome_Banco= empresa \r\n"
                "[Usuario_SQL]\r\nUsuario= quintara \r\nSenha= s3nha \r\n[Plano_de_fundo]\r\nCaminho= /fundo.png \r\n");
    const Configuration c = common::LE_CONFIGURACAO(m_folder.path());
    EXPECT_EQ(c.INI_PROVEDOR, QStringLiteral("QPSQL"));
    EXPECT_EQ(c.INI_SERVIDOR_SQL, QStringLiteral("db.local:6543"));
    EXPECT_EQ(c.INI_NOME_BANCO, QStringLiteral("empresa"));
    EXPECT_EQ(c.INI_USUARIO_SQL, QStringLiteral("quintara"));
    EXPECT_EQ(c.INI_SENHA_SQL, QStringLiteral("s3nha"));
    EXPECT_EQ(c.CAMINHO_PLANO_FUNDO_INI, QStringLiteral(" /fundo.png "));
    EXPECT_EQ(c.CAMINHO_RELATORIOS, QDir(m_folder.path()).filePath(QStringLiteral("RELATORIOS")));

    const platform::ConnectionSettings settings = common::connectionSettings(c, m_folder.path());
    EXPECT_EQ(settings.driver, QStringLiteral("QPSQL"));
    // The single value db.local:6543 is split at the colon into host db.local and port 6543.
    EXPECT_EQ(settings.host, QStringLiteral("db.local"));
    EXPECT_EQ(settings.port, 6543);
    EXPECT_EQ(settings.database, QStringLiteral("empresa"));
    EXPECT_TRUE(settings.sslMode.isEmpty()) << "without the key, the driver's default";
    EXPECT_EQ(settings.connectTimeoutSeconds, 10);
    EXPECT_EQ(settings.statementTimeoutSeconds, 10);
}

TEST_F(ConfigurationTest, TheSslKeyReachesTheConnectionAsPostgresSslMode)
{
    for (const char* mode : {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"}) {
        // The mode is written in capitals after a blank: " VERIFY-CA" must arrive as "verify-ca".
        writeConfig(QByteArray("[Servidor_SQL_Server]\nProvedor=QPSQL\nNome_Banco=empresa\nSSL= ") + QByteArray(mode).toUpper() + "\n");
        const auto settings = common::connectionSettings(common::LE_CONFIGURACAO(m_folder.path()), m_folder.path());
        EXPECT_EQ(settings.sslMode, QString::fromLatin1(mode));
    }
}

TEST_F(ConfigurationTest, AFileWithoutTheBackgroundSectionGivesAnEmptyPath)
{
    writeConfig("[Servidor_SQL_Server]\nNome_Banco=x.db\n");
    const Configuration c = common::LE_CONFIGURACAO(m_folder.path());
    EXPECT_TRUE(c.CAMINHO_PLANO_FUNDO_INI.isEmpty());
    EXPECT_TRUE(c.INI_PROVEDOR.isEmpty());
}

TEST_F(ConfigurationTest, AnEmptyProviderMeansTheEmbeddedDatabaseBesideTheProgram)
{
    writeConfig("[Servidor_SQL_Server]\nProvedor=\nNome_Banco=dados.db\n");
    const auto settings = common::connectionSettings(common::LE_CONFIGURACAO(m_folder.path()), m_folder.path());
    EXPECT_EQ(settings.driver, QStringLiteral("QSQLITE"));
    // The relative name is resolved against the folder passed in, not the process's working
    // directory.
    EXPECT_EQ(settings.database, QDir(m_folder.path()).filePath(QStringLiteral("dados.db")));
}

TEST_F(ConfigurationTest, ValuesThatCannotWorkGiveAClearMessage)
{
    struct Case {
        QByteArray file;
        QString mustMention;
    };
    // The last row begins with a valid mode, yet the whole value must be refused rather than cut
    // at the semicolon.
    const Case cases[] = {
        {"[Servidor_SQL_Server]\nProvedor=SQLOLEDB\nNome_Banco=x\n", QStringLiteral("SQLOLEDB")},
        {"[Servidor_SQL_Server]\nProvedor=QSQLITE\nNome_Banco=\n", QStringLiteral("Nome_Banco")},
        {"[Servidor_SQL_Server]\nNome_Banco=/pasta/que/nao/existe/x.db\n", QStringLiteral("/pasta/que/nao/existe")},
        {"[Servidor_SQL_Server]\nProvedor=QPSQL\nNome_Banco=x\nSSL=obrigatorio\n", QStringLiteral("chave SSL")},
        {"[Servidor_SQL_Server]\nProvedor=QPSQL\nNome_Banco=x\nSSL=require;host=outro\n", QStringLiteral("chave SSL")},
    };
    for (const Case& c : cases) {
        writeConfig(c.file);
        try {
            (void)common::connectionSettings(common::LE_CONFIGURACAO(m_folder.path()), m_folder.path());
            // Reached only when nothing was thrown; an exception of another type passes the catch
            // and fails the test as well.
            ADD_FAILURE() << "no error for " << c.file.toStdString();
        } catch (const StartupError& error) {
            EXPECT_TRUE(error.text().contains(c.mustMention)) << error.text().toStdString();
        }
    }
}

} // namespace
