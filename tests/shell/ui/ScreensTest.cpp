// Every window of the menu opened in the main window at 1366×768, as a user opens it: a
// picture of each under test-artifacts/screens, and every control it shows reachable,
// readable and captioned in words.
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/LoginAccess.h"
#include "shell/MainMenuEntries.h"
#include "shell/ui/MDI.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Qt::StringLiterals;

class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::registerEveryWindow(m_windows, m_searches);

        m_run.session().DATA_SERVIDOR = QDate(2025, 3, 14);
        common::LoginState& login = m_run.session().login;
        login.ID_USUARIO_LOGADO = m_run.db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
                                                    {{u"Usuario"_s, u"ana"_s}, {u"SenhaHash"_s, u"-"_s}, {u"Master"_s, true}});
        login.USUARIO_LOGADO = u"ana"_s;
        login.ID_ENTIDADE_EMPRESA_LOGADA = m_run.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
                                                             {{u"RazaoSocial"_s, u"Alfa Ltda"_s}, {u"Fantasia"_s, u"Alfa"_s}});
        login.ID_EMPRESA_LOGADA = m_run.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, login.ID_ENTIDADE_EMPRESA_LOGADA}});
        common::setLoginKind(common::LoginKind::User);

        m_mdi = std::make_unique<shell::MDI>(m_windows, m_searches);
        m_mdi->showLoggedIn();
        // The smallest screen the program supports, whatever the test platform's screen is.
        m_mdi->showNormal();
        m_mdi->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_mdi.reset();
        common::setLoginKind(common::LoginKind::None);
    }

    // Opens the window as its menu entry does and lets it settle.
    QWidget* open(const QString& name)
    {
        QWidget* window = m_mdi->openWindow(name);
        QApplication::processEvents();
        return window;
    }

    static void close(QWidget* window)
    {
        if (!window)
            return;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->close();
        else
            window->close();
        QApplication::processEvents();
    }

    // The names of the windows the menu opens, once each (an entry whose window is not built
    // is disabled in the menu).
    QStringList menuWindows() const
    {
        QStringList names;
        for (const shell::MainMenuEntry& entry : shell::mainMenuEntries())
            if (entry.kind == shell::MenuKind::Window && !names.contains(entry.targetText())
            && (m_windows.hasWindow(entry.targetText()) || m_searches.hasWindow(entry.targetText())))
                names << entry.targetText();
        return names;
    }

    testing_support::TestSession m_run;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_windows;
    desk::SearchWindowRegistry m_searches;
    std::unique_ptr<shell::MDI> m_mdi;
};

TEST_F(Screens, EveryMenuWindowOpensUsableAtTheSmallScreen)
{
    const QStringList names = menuWindows();
    for (const QString& name : names) {
        QWidget* window = open(name);
        if (!window) {
            ADD_FAILURE() << name.toStdString() << " did not open";
            continue;
        }
        testing_support::checkScreen(window, name);
        // The face a new record opens in, where the window has one.
        for (const QString& button : {u"cmd_NovoRegistro"_s, u"cmd_AdicionaManual"_s, u"cmd_Novo"_s}) {
            auto* add = window->findChild<QPushButton*>(button);
            if (add && add->isVisible() && add->isEnabled()) {
                QTest::mouseClick(add, Qt::LeftButton);
                QApplication::processEvents();
                testing_support::checkScreen(window, name + u"-novo"_s);
                break;
            }
        }
        close(window);
    }
    EXPECT_GT(names.size(), 40);
}

// Random letters, never one repeated character.
QString someLetters()
{
    QString text;
    for (int i = 0; i < 8; ++i)
        text += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return text;
}

// The first box of the window a user can type into.
QLineEdit* firstTypingBox(QWidget* window)
{
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget()))
            return box;
    }
    return nullptr;
}

// Typed work is never dropped by Esc: the window asks, No is the default, and No keeps the
// window open with what was typed. Windows whose editing face opens with a button get it first.
TEST_F(Screens, EscapeOnTypedWorkAsksBeforeClosing)
{
    const std::map<QString, QString> editingFace{{u"form_ITEM"_s, u"cmd_NovoRegistro"_s}, {u"Form_Orcamento"_s, u"cmd_NovoRegistro"_s}};
    int asked = 0;
    for (const QString& name : menuWindows()) {
        // A search holds no work: Esc closes it at once.
        if (m_searches.hasWindow(name))
            continue;
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(name);
        if (!window)
            continue;
        if (const auto face = editingFace.find(name); face != editingFace.end())
            testing_support::click(window, face->second);
        QLineEdit* box = firstTypingBox(window);
        if (!box) {
            close(window);
            continue;
        }
        box->setFocus();
        const QString typed = someLetters();
        testing_support::typeKeys(box, typed);
        dialogs->answerMessage(platform::DialogAnswer::No);
        QTest::keyClick(box, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(window.isNull()) << name.toStdString() << " closed on Esc over typed work";
        EXPECT_TRUE(window->isVisible()) << name.toStdString() << " closed on Esc over typed work";
        const auto& messages = dialogs->messages();
        const bool question = !messages.empty() && messages.back().text == u"Deseja sair sem salvar?"_s;
        if (question) {
            ++asked;
            EXPECT_EQ(messages.back().buttons, platform::MessageButtons::YesNo) << name.toStdString();
            EXPECT_EQ(messages.back().defaultButton, 2) << name.toStdString() << ": No is the default";
            EXPECT_TRUE(box->text().contains(typed)) << name.toStdString();
            // Yes leaves the typed work and closes the window.
            dialogs->answerMessage(platform::DialogAnswer::Yes);
            QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(window.isNull() || !window->isVisible()) << name.toStdString() << " stayed open after Yes";
        }
        close(window);
    }
    // The windows that close on Esc are most of the editing windows.
    EXPECT_GT(asked, 20);
}

} // namespace
