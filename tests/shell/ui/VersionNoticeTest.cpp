/*
 * Tests the notice that a newer version has been published: comparing version texts, reading the
 * build's own version, and looking up the published one in a database. The comparison runs as a
 * table of cases. The lookup tests share a fixture that writes a configuration file into a
 * temporary folder, then adds the version server's settings and rows to it, so a test configures
 * or publishes before it checks.
 */
#include "platform/data/Database.h"
#include "common/Configuration.h"
#include "shell/VersionNotice.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Comparison {
    const char* published;
    const char* installed;
    // Expected result: true only when the published version is strictly above the installed one,
    // so equal versions give false.
    bool newer;
};

class VersionComparison : public ::testing::TestWithParam<Comparison> { };

TEST_P(VersionComparison, ComparesPartByPart)
{
    const Comparison c = GetParam();
    EXPECT_EQ(shell::isNewerVersion(QString::fromUtf8(c.published), QString::fromUtf8(c.installed)), c.newer)
        << c.published << " vs " << c.installed;
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionComparison,
                         ::testing::Values(Comparison{"18.4.0.1", "18.3.0.10", true},   // not as decimals
                                           Comparison{"18.3.0.10", "18.3.0.9", true},   // not as text
                                           Comparison{"18.3.0.1", "18.3.0.1", false},
                                           Comparison{"18.3.0.1", "18.4.0.0", false},
                                           Comparison{"18.4", "18.4.0.0", false},       // missing parts are 0
                                           Comparison{"18.4.0.1", "18.4", true},
                                           Comparison{"2.0.0", "10.0.0", false},
                                           Comparison{" 19.0.0.0 ", "18.9.9.9", true},
                                           Comparison{"", "18.3.0.1", false},            // unreadable: no notice
                                           Comparison{"18.x.0.1", "18.3.0.1", false},
                                           Comparison{"18..0.1", "18.3.0.1", false},
                                           Comparison{"-19.0", "18.3.0.1", false},
                                           Comparison{"18.4.0.1", "abc", false}));

TEST(VersionNotice, TheInstalledVersionIsTheBuildsVersion)
{
    // An installed version that can't be parsed would silence the notice for good, as the "abc"
    // case above shows.
    EXPECT_TRUE(shell::parseVersion(shell::installedVersion()).has_value()) << shell::installedVersion().toStdString();
}

// A program folder with a configuration file, and a version server kept in a file.
class VersionServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_config = common::configurationFilePath(m_folder.path());
        QFile file(m_config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // No Versao section is written here, so each test starts with the version server unset.
        file.write("[Servidor_SQL_Server]\r\nProvedor=QSQLITE\r\n");
    }

    void configure(const QString& key, const QString& value)
    {
        ASSERT_TRUE(common::GRAVAR_INI(QStringLiteral("Versao"), key, value, m_config));
    }

    // Call it once per test: the CREATE TABLE expects a file without that table. Each row is
    // version, current, deleted.
    void publish(const std::vector<std::tuple<QString, bool, bool>>& rows)
    {
        platform::ConnectionSettings settings;
        settings.database = m_folder.filePath(QStringLiteral("versoes.db"));
        auto db = platform::Database::open(settings);
        db->executeUnprepared(
            QStringLiteral("CREATE TABLE Versoes (Versao VARCHAR(20), Versao_Atual BOOLEAN, EXCLUIDO BOOLEAN)"));
        for (const auto& [version, current, deleted] : rows)
            db->execute(QStringLiteral("INSERT INTO Versoes (Versao, Versao_Atual, EXCLUIDO) VALUES (?, ?, ?)"),
                        {version, current, deleted});
        configure(QStringLiteral("Provedor"), QStringLiteral("QSQLITE"));
        // Only the file name is stored, while the table was created under the full path, so the
        // lookup has to resolve it against the program folder.
        configure(QStringLiteral("Banco"), QStringLiteral("versoes.db"));
    }

    bool check(const QString& installed) { return shell::VERIFICA_VERSAO_SISTEMA(m_config, m_folder.path(), installed); }

    // Removed with its contents when the fixture is destroyed, so no test sees another's settings
    // or rows.
    QTemporaryDir m_folder;
    QString m_config;
};

TEST_F(VersionServer, WithoutTheSettingTheNoticeIsOff)
{
    EXPECT_FALSE(shell::versionServerSettings(m_config, m_folder.path()).has_value());
    EXPECT_FALSE(check(QStringLiteral("0.0.0.1")));
}

TEST_F(VersionServer, ReadsTheLiveCurrentVersion)
{
    publish({{"18.5.0.0", false, false}, {"19.0.0.0", true, true}, {"18.4.0.1", true, false}});
    EXPECT_EQ(shell::publishedVersion(*shell::versionServerSettings(m_config, m_folder.path())), QStringLiteral("18.4.0.1"));
    EXPECT_TRUE(check(QStringLiteral("18.3.0.10")));
    EXPECT_FALSE(check(QStringLiteral("18.4.0.1")));
    // As numbers 10 is above 4, so the installed version is ahead; compared as text it would seem
    // older.
    EXPECT_FALSE(check(QStringLiteral("18.10.0.0")));
}

TEST_F(VersionServer, NoCurrentRowOrNoTableMeansNoNotice)
{
    publish({{"19.0.0.0", false, false}, {"20.0.0.0", true, true}});
    EXPECT_FALSE(check(QStringLiteral("1.0.0.0")));

    configure(QStringLiteral("Banco"), QStringLiteral("missing.db"));
    EXPECT_FALSE(check(QStringLiteral("1.0.0.0")));
    // SQLite by default creates a missing file on opening, so the check must not leave an empty
    // database behind.
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("missing.db"))));
}

TEST_F(VersionServer, AnUnreachableServerGivesNoNoticeAndReturns)
{
    // Nothing listens on port 1 of this machine: the connection is refused.
    configure(QStringLiteral("Provedor"), QStringLiteral("QPSQL"));
    configure(QStringLiteral("Servidor"), QStringLiteral("127.0.0.1:1"));
    configure(QStringLiteral("Banco"), QStringLiteral("versoes"));
    configure(QStringLiteral("Usuario"), QStringLiteral("versao"));
    const auto settings = shell::versionServerSettings(m_config, m_folder.path());
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(settings->port, 1);
    EXPECT_EQ(settings->connectTimeoutSeconds, 5);
    EXPECT_FALSE(check(QStringLiteral("0.0.0.1")));

    // The other settings stay as they were; only the provider changes, and the check must still
    // return false.
    configure(QStringLiteral("Provedor"), QStringLiteral("ODBC"));
    EXPECT_FALSE(check(QStringLiteral("0.0.0.1")));
}

} // namespace
