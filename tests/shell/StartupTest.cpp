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

} // namespace
