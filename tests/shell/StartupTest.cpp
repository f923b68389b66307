#include "TestDatabase.h"

#include "platform/data/SchemaWriter.h"
#include "shell/Startup.h"
#include "common/StartupError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    QString configFor(const platform::ConnectionSettings& s)
    {
        if (s.driver == QLatin1String("QSQLITE"))
            return QStringLiteral("[Servidor_SQL_Server]\nProvedor=\nNome_Banco= empresa.db \n");
        return QStringLiteral("[Servidor_SQL_Server]\nProvedor=QPSQL\nSERVIDOR_SQL=%1:%2\nNome_Banco= %3 \n[Usuario_SQL]\nUsuario=%4\nSenha=%5\n")
            .arg(s.host)
            .arg(s.port)
            .arg(s.database, s.user, s.password);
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

} // namespace
