#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// scripts/run.sh copied into a sandbox of the source tree's shape, with the installer, the
// build and the program replaced by stand-ins that do nothing.
struct ScriptSandbox {
    QTemporaryDir root;

    ScriptSandbox()
    {
        QDir().mkpath(root.filePath(QStringLiteral("scripts")));
        QDir().mkpath(root.filePath(QStringLiteral("config")));
        QDir().mkpath(root.filePath(QStringLiteral("build/bin")));
        QFile::copy(QStringLiteral(QUINTARA_SOURCE_DIR "/scripts/run.sh"), path(QStringLiteral("scripts/run.sh")));
        QFile::copy(QStringLiteral(QUINTARA_DEMO_CONFIG), path(QStringLiteral("config/Quintara_Config.demo.INI")));
        for (const char* standIn : { "scripts/packages.sh", "scripts/build.sh", "build/bin/quintara" })
            write(QString::fromLatin1(standIn), "#!/bin/sh\nexit 0\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    void write(const QString& relative, const QByteArray& bytes, QFile::Permissions permissions) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    int run() const
    {
        QProcess script;
        script.start(QStringLiteral("bash"), { path(QStringLiteral("scripts/run.sh")) });
        script.waitForFinished(-1);
        return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    }
};

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
constexpr QFile::Permissions readableByAll
    = ownerOnly | QFile::ReadGroup | QFile::ReadOther;

TEST(RunScript, TheConfigurationFileIsTheOwnersOnlyWhetherNewOrLeftByAnEarlierInstall)
{
    const struct {
        const char* label;
        QByteArray existing; // empty: no file yet
    } cases[] = {
        { "new file", {} },
        { "earlier file without the credential key", "[Servidor_SQL_Server]\nNome_Banco=antigo.db\n" },
        { "earlier file with the key", "[Servidor_SQL_Server]\nNome_Banco=antigo.db\n[Credenciais]\nChave=abc\n" },
    };
    for (const auto& c : cases) {
        const ScriptSandbox sandbox;
        const QString config = QStringLiteral("build/bin/Quintara_Config.INI");
        if (!c.existing.isEmpty())
            sandbox.write(config, c.existing, readableByAll);
        ASSERT_EQ(sandbox.run(), 0) << c.label;
        QFile file(sandbox.path(config));
        EXPECT_EQ(file.permissions(), ownerOnly) << c.label;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.label;
        const QByteArray text = file.readAll();
        if (!c.existing.isEmpty()) {
            EXPECT_TRUE(text.startsWith(c.existing)) << c.label;
        }
        EXPECT_EQ(text.count("[Credenciais]"), 1) << c.label;
    }
}

} // namespace
