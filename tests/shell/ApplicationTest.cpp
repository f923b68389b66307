#include "platform/widgets/ScopedDialogs.h"
#include "common/Configuration.h"
#include "common/Session.h"
#include "shell/ui/Application.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Application, AMissingConfigurationIsReportedAndTheRunEnds)
{
    QTemporaryDir program;
    platform::ScopedDialogs dialogs;
    shell::Application application(program.path(), {});
    EXPECT_FALSE(application.start());

    ASSERT_EQ(dialogs->messages().size(), 1u);
    const platform::MessageRequest& asked = dialogs->messages().front();
    EXPECT_EQ(asked.title, QStringLiteral("ERRO."));
    EXPECT_EQ(asked.icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(asked.text.contains(common::configurationFilePath(program.path())));
    // No window is left behind to keep the program running.
    EXPECT_EQ(application.mainWindow(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
}

TEST(Application, StartsOnTheEmbeddedDatabaseWithTheLoginWindowFirst)
{
    QTemporaryDir program;
    QFile config(common::configurationFilePath(program.path()));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[Servidor_SQL_Server]\r\nProvedor=QSQLITE\r\nNome_Banco=quintara_demo.db\r\n");
    config.close();

    platform::ScopedDialogs dialogs;
    shell::Application application(program.path(), {});
    ASSERT_TRUE(application.start());
    ASSERT_NE(application.loginWindow(), nullptr);
    EXPECT_TRUE(application.loginWindow()->isVisible());
    EXPECT_EQ(application.loginWindow()->objectName(), QStringLiteral("Form_LOGIN"));
    ASSERT_NE(application.mainWindow(), nullptr);
    EXPECT_FALSE(application.mainWindow()->isVisible());
    EXPECT_EQ(&common::currentSession(), application.session());
    EXPECT_TRUE(QFile::exists(program.filePath(QStringLiteral("quintara_demo.db"))));
}

} // namespace
