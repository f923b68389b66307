// The program's own ends are ways out of every window at once: the main window's ✕ and the window
// manager's Alt+F4 (both reach the program as the window system's close request), the menu's
// "SAIR" and its "LOGIN" (the log-off), each pressed as a clerk presses them. With work typed in
// two windows, each asks once, naming those two windows and no other; "Não" (in Qt's own question
// box, with the mouse) keeps every window and its work, the clerk at the box they were in; "Sim"
// ends the program or the session, storing nothing. Untouched or saved work asks nothing. A
// window closed brings forward the one the clerk was in before it.
#include "PanelWalk.h"
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "StoredState.h"
#include "WindowDriver.h"

#include "common/Session.h"
#include "platform/widgets/FramedWindow.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using testing_support::pressAtItsMiddle;
using testing_support::typeIntoTheFront;
using platform::DialogAnswer;

QMdiSubWindow* frameHolding(QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

// The ways the program or the session ends.
enum class End { TitleBarClose, AltF4, Exit, LogOff };

class ProgramEndAsks : public testing_support::Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        QObject::connect(m_mdi.get(), &shell::MDI::exitRequested, m_mdi.get(), [this] { ++m_exits; });
        QObject::connect(m_mdi.get(), &shell::MDI::loggedOff, m_mdi.get(), [this] { ++m_logOffs; });
        m_login = m_run.session().login;
    }

    // After an end: the windows left closed, the user logged in again, the main window shown.
    void logInAgain()
    {
        for (QMdiSubWindow* frame : m_mdi->area()->subWindowList())
            close(frame->widget());
        m_run.session().login = m_login;
        m_exits = 0;
        m_logOffs = 0;
        m_mdi->showLoggedIn();
        m_mdi->showNormal();
        m_mdi->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        QApplication::processEvents();
    }

    // The end taken as the clerk takes it.
    void take(End end)
    {
        switch (end) {
        case End::TitleBarClose:
        case End::AltF4:
            // The window manager draws the main window's ✕ and owns Alt+F4: either reaches the
            // program as the window system's request to close its window.
            m_mdi->windowHandle()->close();
            break;
        case End::Exit:
            pressOnTheMenuBar(u"SAIR"_s);
            break;
        case End::LogOff:
            pressOnTheMenuBar(u"LOGIN"_s);
            break;
        }
        QApplication::processEvents();
    }

    // The menu bar's entry pressed where it shows; one the bar has no room for is reached through
    // the bar's overflow arrow, whose list shows the rest.
    void pressOnTheMenuBar(const QString& caption)
    {
        QMenuBar* bar = m_mdi->menuBar();
        QAction* entry = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == caption)
                entry = action;
        ASSERT_TRUE(entry && entry->isVisible() && entry->isEnabled()) << caption.toStdString();
        const QRect place = bar->actionGeometry(entry);
        if (bar->rect().contains(place)) {
            QTest::mouseClick(m_mdi->windowHandle(), Qt::LeftButton, {}, bar->mapTo(m_mdi.get(), place.center()));
            return;
        }
        auto* more = bar->findChild<QToolButton*>(u"qt_menubar_ext_button"_s);
        ASSERT_TRUE(more && more->isVisible()) << caption.toStdString() << " is neither on the menu bar nor behind its arrow";
        // The arrow's list runs a loop of its own while it shows: the entry is pressed in it there.
        bool pressed = false;
        QTimer inTheList;
        inTheList.setInterval(5);
        QObject::connect(&inTheList, &QTimer::timeout, &inTheList, [&] {
            auto* rest = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!rest || !rest->isVisible() || !rest->rect().contains(rest->actionGeometry(entry)))
                return;
            inTheList.stop();
            pressed = true;
            QTest::mouseClick(rest, Qt::LeftButton, {}, rest->actionGeometry(entry).center());
        });
        inTheList.start();
        // The arrow is drawn narrow by the style: pressed at its middle all the same.
        QTest::mouseClick(m_mdi->windowHandle(), Qt::LeftButton, {}, more->mapTo(m_mdi.get(), more->rect().center()));
        QApplication::processEvents();
        inTheList.stop();
        EXPECT_TRUE(pressed) << caption.toStdString() << " was not found in the list of the menu bar's arrow";
    }

    // The program or the session ended.
    [[nodiscard]] bool ended(End end) const { return end == End::LogOff ? m_logOffs == 1 && !m_mdi->isVisible() : m_exits == 1; }

    common::LoginState m_login;
    int m_exits = 0;
    int m_logOffs = 0;
};

const struct {
    End end;
    const char* how;
} kEnds[] = {
    { End::TitleBarClose, "the main window's ✕" },
    { End::AltF4, "Alt+F4" },
    { End::Exit, "the menu's SAIR" },
    { End::LogOff, "the log-off (LOGIN)" },
};

// Two windows hold work, a third is untouched: one question naming the two; Não keeps all.
TEST_F(ProgramEndAsks, OnceNamingTheWindowsHoldingWorkAndNoKeepsThemAll)
{
    for (const auto& way : kEnds) {
        SCOPED_TRACE(way.how);
        testing_support::StoredState stored(m_run.db());
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        QPointer<QWidget> untouched;
        QLineEdit* firstBox = openOnANewRecord(u"Form_UnidadeMedida"_s, first, u"AB"_s);
        QLineEdit* secondBox = openOnANewRecord(u"Form_CentroCusto"_s, second, u"CD"_s);
        openOnANewRecord(u"Form_Feriados"_s, untouched);
        ASSERT_TRUE(firstBox && secondBox && untouched);
        m_mdi->area()->tileSubWindows();
        QApplication::processEvents();
        // The clerk last in the first window's box.
        pressAtItsMiddle(firstBox);
        ASSERT_EQ(m_mdi->area()->activeSubWindow(), frameHolding(first));
        const QString firstTyped = firstBox->text();
        const QString secondTyped = secondBox->text();

        const testing_support::StoredEffect effect = stored.around([&] {
            testing_support::QuestionsOnScreen questions;
            questions->answerMessage(DialogAnswer::No);
            take(way.end);
            EXPECT_EQ(questions->pendingAnswers(), 0u) << "no question asked";
            const QStringList asked = testing_support::messageTexts(*questions);
            ASSERT_EQ(asked.size(), 1) << asked.join(u" | "_s).toStdString();
            // The windows by their titles, the one the clerk was in last first; not the untouched one.
            EXPECT_EQ(asked.front(), u"Deseja sair sem salvar?\n\nJanelas com alterações não salvas:\n- Unidade de Medida\n- Centro de Custo"_s);
        });
        EXPECT_TRUE(effect.empty()) << "stored on Não";
        EXPECT_EQ(m_exits, 0);
        EXPECT_EQ(m_logOffs, 0);
        EXPECT_TRUE(m_mdi->isVisible());
        for (const QPointer<QWidget>& window : { first, second, untouched })
            EXPECT_TRUE(window && window->isVisible()) << "a window closed on Não";
        ASSERT_TRUE(first && second);
        EXPECT_EQ(firstBox->text(), firstTyped);
        EXPECT_EQ(secondBox->text(), secondTyped);
        // The clerk is where they were: the keys go on into the first window's box.
        EXPECT_EQ(m_mdi->area()->activeSubWindow(), frameHolding(first)) << "another window came forward";
        EXPECT_EQ(QApplication::focusWidget(), firstBox);
        typeIntoTheFront(u"X"_s);
        EXPECT_EQ(firstBox->text().size(), firstTyped.size() + 1) << firstBox->text().toStdString();
        EXPECT_EQ(secondBox->text(), secondTyped);

        close(untouched);
        close(second);
        close(first);
    }
}

// Sim ends the program or the session and stores nothing of the work.
TEST_F(ProgramEndAsks, YesEndsStoringNothing)
{
    for (const auto& way : kEnds) {
        SCOPED_TRACE(way.how);
        logInAgain();
        testing_support::StoredState stored(m_run.db());
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        ASSERT_TRUE(openOnANewRecord(u"Form_UnidadeMedida"_s, first, u"AB"_s));
        ASSERT_TRUE(openOnANewRecord(u"Form_CentroCusto"_s, second, u"CD"_s));
        const testing_support::StoredEffect effect = stored.around([&] {
            testing_support::QuestionsOnScreen questions;
            questions->answerMessage(DialogAnswer::Yes);
            take(way.end);
            EXPECT_EQ(questions->pendingAnswers(), 0u) << "no question asked";
            EXPECT_EQ(testing_support::messageTexts(*questions).size(), 1);
        });
        EXPECT_TRUE(effect.empty()) << "stored on Sim";
        EXPECT_TRUE(ended(way.end)) << "exits " << m_exits << ", log-offs " << m_logOffs;
        if (way.end == End::LogOff) {
            EXPECT_TRUE(m_mdi->area()->subWindowList().isEmpty());
        }
    }
}

// Nothing typed, or all of it saved: every end goes at once, asking nothing.
TEST_F(ProgramEndAsks, NothingTypedOrAllSavedAsksNothing)
{
    for (const bool saved : { false, true }) {
        for (const auto& way : kEnds) {
            SCOPED_TRACE(std::string(way.how) + (saved ? ", the work saved" : ", nothing typed"));
            logInAgain();
            QPointer<QWidget> first;
            QPointer<QWidget> second;
            ASSERT_TRUE(openOnANewRecord(u"Form_UnidadeMedida"_s, first));
            ASSERT_TRUE(openOnANewRecord(u"Form_CentroCusto"_s, second));
            if (saved) {
                m_mdi->area()->tileSubWindows();
                QApplication::processEvents();
                // Each window's record typed in full on its panel and saved with its own save button.
                for (QWidget* window : { first.data(), second.data() }) {
                    QPushButton* save = testing_support::saveOf(window);
                    ASSERT_NE(save, nullptr) << window->objectName().toStdString();
                    for (QLineEdit* box : testing_support::typingBoxes(testing_support::panelLeftBy(save, window))) {
                        if (!box->isVisible() || !box->isEnabled() || !box->text().isEmpty())
                            continue;
                        pressAtItsMiddle(box);
                        typeIntoTheFront(testing_support::someLetters().left(2));
                    }
                    testing_support::QuestionsOnScreen told;
                    for (int i = 0; i < 3; ++i)
                        told->answerMessage(DialogAnswer::Yes);
                    pressAtItsMiddle(save);
                    EXPECT_FALSE(frameHolding(window) && platform::frameHoldsWork(frameHolding(window)))
                        << window->objectName().toStdString() << " holds work once saved: " << testing_support::messageTexts(*told).join(u" | "_s).toStdString();
                }
            }
            testing_support::QuestionsOnScreen questions;
            take(way.end);
            EXPECT_TRUE(testing_support::messageTexts(*questions).isEmpty()) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
            EXPECT_TRUE(ended(way.end)) << "exits " << m_exits << ", log-offs " << m_logOffs;
        }
    }
}

// Three windows opened in turn, the last closed by its title bar's ✕: the second comes forward,
// the clerk at the box they were in there. After the clerk went back to the first before opening
// the third, closing the third brings the first.
TEST_F(ProgramEndAsks, AWindowClosedBringsForwardTheOneTheClerkWasInBefore)
{
    for (const bool backToTheFirst : { false, true }) {
        SCOPED_TRACE(backToTheFirst ? "the clerk went back to the first window" : "opened in turn");
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        QPointer<QWidget> third;
        QLineEdit* firstBox = openOnANewRecord(u"Form_UnidadeMedida"_s, first);
        QLineEdit* secondBox = openOnANewRecord(u"Form_CentroCusto"_s, second);
        ASSERT_TRUE(firstBox && secondBox);
        if (backToTheFirst) {
            m_mdi->area()->tileSubWindows();
            QApplication::processEvents();
            pressAtItsMiddle(firstBox);
        }
        QLineEdit* thirdBox = openOnANewRecord(u"Form_Feriados"_s, third);
        ASSERT_TRUE(thirdBox);
        ASSERT_EQ(m_mdi->area()->activeSubWindow(), frameHolding(third));
        testing_support::QuestionsOnScreen questions;
        testing_support::clickTitleBarClose(frameHolding(third));
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::messageTexts(*questions).isEmpty());
        ASSERT_TRUE(third.isNull() || !third->isVisible()) << "the title bar's ✕ left the untouched window open";
        QWidget* before = backToTheFirst ? first.data() : second.data();
        QLineEdit* beforeBox = backToTheFirst ? firstBox : secondBox;
        EXPECT_EQ(m_mdi->area()->activeSubWindow(), frameHolding(before));
        EXPECT_EQ(QApplication::focusWidget(), beforeBox);
        close(second);
        close(first);
    }
}

} // namespace
