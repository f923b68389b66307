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

    int run(QByteArray* errors = nullptr) const
    {
        QProcess script;
        script.start(QStringLiteral("bash"), { path(QStringLiteral("scripts/run.sh")) });
        script.waitForFinished(-1);
        if (errors)
            *errors = script.readAllStandardError();
        return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    }

    QByteArray read(const QString& relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
        { "earlier demo file without the credential key", "[Servidor_SQL_Server]\nNome_Banco=antigo.db\n[Demonstracao]\nDados=1\n" },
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

// The demo key is published: only the demo configuration gets it, one the script copied or
// one carrying the demo section; a real installation's file without a key is left as it was,
// and the script says what to do.
TEST(RunScript, TheDemoKeyGoesOnlyIntoTheDemoConfiguration)
{
    const QByteArray demoKey = "Chave=4SXA/1fTqUm46JVx/qEWWn6wyA7qwDFb72uQkJMC4ko=";
    const struct {
        const char* label;
        QByteArray existing; // empty: no file yet, the script copies the demo's
        bool getsTheDemoKey;
    } cases[] = {
        { "copied by the script", {}, true },
        { "an earlier demo file", "[Servidor_SQL_Server]\nNome_Banco=quintara_demo.db\n\n[Demonstracao]\nDados=1\nUsuario=demo\n", true },
        { "a real installation", "[Servidor_SQL_Server]\nProvedor=QPSQL\nSERVIDOR_SQL=db.kvorta.local\n[Usuario_SQL]\nUsuario=qx\n", false },
        { "a real installation naming the demo in a value", "[Suporte]\nPagina=https://x/Demonstracao\n", false },
        { "a real installation with its own key", "[Credenciais]\nChave=bXlvd25rZXlteW93bmtleW15b3dua2V5bXlvd25rZXk=\n", false },
    };
    for (const auto& c : cases) {
        const ScriptSandbox sandbox;
        const QString config = QStringLiteral("build/bin/Quintara_Config.INI");
        if (!c.existing.isEmpty())
            sandbox.write(config, c.existing, ownerOnly);
        QByteArray errors;
        ASSERT_EQ(sandbox.run(&errors), 0) << c.label;
        const QByteArray text = sandbox.read(config);
        EXPECT_EQ(text.contains(demoKey), c.getsTheDemoKey) << c.label << "\n" << text.toStdString();
        if (c.existing.isEmpty())
            continue;
        EXPECT_TRUE(text.startsWith(c.existing)) << c.label;
        if (c.getsTheDemoKey) {
            // The key section alone, once: the file's other sections stay as they were.
            EXPECT_EQ(text.count("[Credenciais]"), 1) << c.label;
            EXPECT_EQ(text.count("[NFe_TXT]"), 0) << c.label;
        } else {
            EXPECT_EQ(text, c.existing) << c.label;
        }
        // A file left without any key is told about.
        EXPECT_EQ(errors.contains("[Credenciais]"), !text.contains("[Credenciais]")) << c.label << ": " << errors.toStdString();
    }
}

} // namespace
