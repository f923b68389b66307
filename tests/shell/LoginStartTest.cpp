/*
 * Walks one temporary program folder through a full start: the demo configuration is copied in, an
 * Application starts on it, and real key presses lead from the login window to the main window and
 * back. The steps build on each other in a fixed order: company, user, password, enter button,
 * log-off. After the main steps the test reads the login kind, the session or the visibility of
 * both windows to see where the program stands.
 */
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScopedDialogs.h"
#include "schema/SchemaCatalog.h"
#include "common/Configuration.h"
#include "common/LoginAccess.h"
#include "common/Session.h"
#include "shell/ui/Application.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The start road on the demo configuration: a new database gets the demo rows, the login
// comes first, the main window follows a login and log-off brings the login back.
TEST(LoginStart, TheDemoStartsAtTheLoginAndTheDemoUserGetsIn)
{
    QTemporaryDir program;
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUINTARA_DEMO_CONFIG), common::configurationFilePath(program.path())));
    // Put up before the start, so that a message shown while starting is caught and the check for
    // an empty list means something.
    platform::ScopedDialogs dialogs;
    shell::Application application(program.path(), schema::allSchemaSteps());
    ASSERT_TRUE(application.start());
    shell::Form_LOGIN* login = application.loginWindow();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(application.mainWindow()->isVisible());
    EXPECT_TRUE(dialogs->messages().empty()) << "the demo company is there to pick";

    auto* company = login->findChild<platform::ComboBox*>(u"cbo_Empresa"_s);
    ASSERT_EQ(company->count(), 1);
    EXPECT_EQ(company->itemText(0), u"QUINTARA DEMONSTRACAO LTDA"_s);
    testing_support::pick(company, company->itemText(0));
    auto* user = login->findChild<platform::ComboBox*>(u"txt_Usuario"_s);
    ASSERT_EQ(user->count(), 1);
    testing_support::pick(user, user->itemText(0));
    // As the README tells: Enter in the password box moves to the enter button, a second Enter
    // presses it.
    QApplication::setActiveWindow(login);
    // QApplication::focusWidget() answers only for the active window, so the focus check below
    // needs this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    auto* password = login->findChild<QLineEdit*>(u"txt_Senha"_s);
    password->setFocus();
    QTest::keyClicks(password, u"demo1234"_s);
    QTest::keyClick(password, Qt::Key_Return);
    // Still None after the first Enter, which proves that it only moved the focus and did not log
    // in.
    EXPECT_EQ(common::loginKind(), common::LoginKind::None);
    auto* enter = login->findChild<QPushButton*>(u"cmd_Entrar"_s);
    ASSERT_EQ(QApplication::focusWidget(), enter);
    QTest::keyClick(enter, Qt::Key_Return);

    EXPECT_EQ(common::loginKind(), common::LoginKind::User);
    EXPECT_EQ(application.session()->login.USUARIO_LOGADO, u"demo"_s);
    EXPECT_EQ(application.session()->login.UF_EMPRESA_LOGADA, u"SP"_s);
    EXPECT_TRUE(application.mainWindow()->isVisible());
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(application.mainWindow()->windowTitle().contains(u"QUINTARA DEMO"_s));
    EXPECT_TRUE(common::LER_INI(u"Suporte"_s, u"Pagina"_s, application.session()->configuration().filePath).startsWith(u"https://"_s))
        << "the demo's support entry has a page to open";

    // Log-off reuses the same login window, so the pointer taken at the start is still good here.
    application.mainWindow()->Login_Click();
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(application.mainWindow()->isVisible());
    EXPECT_EQ(common::loginKind(), common::LoginKind::None);
}

} // namespace
