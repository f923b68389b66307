/*
 * Exercises application start-up and the guard around event delivery, with ScopedDialogs
 * collecting the messages the program asks to show. Start-up is tried on a temporary program
 * folder, once without a configuration file and once with one that names an embedded database. The
 * remaining tests look at Qt's own texts after the switch to Portuguese and at exceptions of three
 * kinds passing through deliverGuarded. Dialog capture comes first in a test that needs it, so
 * that no message is raised before something records it.
 */
#include "platform/widgets/ScopedDialogs.h"
#include "common/Configuration.h"
#include "common/Session.h"
#include "shell/ui/Application.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"
#include "shell/ui/QuintaraApplication.h"

#include "platform/data/DatabaseError.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Application, AMissingConfigurationIsReportedAndTheRunEnds)
{
    // The new folder is empty, so the configuration file is missing without further setup.
    QTemporaryDir program;
    platform::ScopedDialogs dialogs;
    shell::Application application(program.path(), {});
    EXPECT_FALSE(application.start());

    // A fatal assertion, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const platform::MessageRequest& asked = dialogs->messages().front();
    EXPECT_EQ(asked.title, QStringLiteral("ERRO."));
    EXPECT_EQ(asked.icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(asked.text.contains(common::configurationFilePath(program.path())));
    // No window is left behind to keep the program running.
    EXPECT_EQ(application.mainWindow(), nullptr);
    // topLevelWidgets covers the whole process; hidden widgets may exist, and a visible one is
    // named in the failure.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
}

TEST(Application, StartsOnTheEmbeddedDatabaseWithTheLoginWindowFirst)
{
    QTemporaryDir program;
    QFile config(common::configurationFilePath(program.path()));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[Servidor_SQL_Server]\r\nProvedor=QSQLITE\r\nNome_Banco=quintara_demo.db\r\n");
    // Closing flushes the buffered bytes, which start() needs because it reads the file through
    // its path.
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
    // Nome_Banco holds a bare file name, so the database must appear inside the program folder.
    EXPECT_TRUE(QFile::exists(program.filePath(QStringLiteral("quintara_demo.db"))));
}

// Qt's own buttons and menus speak Portuguese, and numbers and dates follow pt_BR.
TEST(Application, QtsOwnTextsArePortuguese)
{
    // A default-built QLocale is a copy of the current default, kept because setDefault acts on
    // the whole process.
    const QLocale before;
    ASSERT_TRUE(shell::QuintaraApplication::usePortuguese()) << "the Debian package qt6-translations-l10n is missing";
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));

    // Built only after the switch, since the standard buttons take their texts when they are
    // created.
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));

    QLineEdit box;
    // createStandardContextMenu hands the menu to its caller, so the unique_ptr has to delete it.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList actions;
    for (const QAction* action : menu->actions())
        actions << action->text();
    EXPECT_FALSE(actions.contains(QStringLiteral("&Undo"))) << actions.join(u'|').toStdString();
    EXPECT_FALSE(actions.contains(QStringLiteral("&Paste"))) << actions.join(u'|').toStdString();
    QLocale::setDefault(before);
}

// What a window lets escape from an event handler is shown, and the event loop goes on.
TEST(Application, AnErrorEscapingAnEventIsShownAndTheProgramGoesOn)
{
    platform::ScopedDialogs dialogs;
    using shell::QuintaraApplication;
    EXPECT_TRUE(QuintaraApplication::deliverGuarded([] { return true; }));
    EXPECT_TRUE(dialogs->messages().empty());

    // The lambdas spell out bool because a body that only throws would deduce void, which
    // std::function<bool()> does not accept.
    const std::function<bool()> failures[] = {
        [] () -> bool { throw platform::DatabaseError::usage(QStringLiteral("A tabela NCM não existe.")); },
        [] () -> bool { throw std::runtime_error("índice fora do intervalo"); },
        [] () -> bool { throw 42; },
    };
    // Matched to failures by index; the thrown 42 carries no text, hence the general wording in
    // third place.
    const QString details[] = { QStringLiteral("A tabela NCM não existe."), QStringLiteral("índice fora do intervalo"),
        QStringLiteral("Erro desconhecido.") };
    for (std::size_t n = 0; n < std::size(failures); ++n) {
        EXPECT_FALSE(QuintaraApplication::deliverGuarded(failures[n]));
        // Messages pile up across the loop: after the third failure, n is 2 and the list holds 3,
        // the newest at the back.
        ASSERT_EQ(dialogs->messages().size(), n + 1);
        const platform::MessageRequest& shown = dialogs->messages().back();
        EXPECT_EQ(shown.title, QStringLiteral("ERRO."));
        EXPECT_EQ(shown.icon, platform::MessageIcon::Critical);
        EXPECT_TRUE(shown.text.contains(details[n])) << shown.text.toStdString();
    }
}

} // namespace
