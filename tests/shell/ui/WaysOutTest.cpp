// What a user does to leave a window, in the main window at 1366×768: every way out of typed work
// asks as Esc does, and windows open framed inside the main window's area.
#include "ScreenCheck.h"
#include "StoredRow.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "ServerLink.h"
#include "WindowDriver.h"

#include "platform/data/DatabaseError.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <functional>
#include <iostream>
#include <stdexcept>
#include <ranges>
#include <string_view>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::Screens;
using testing_support::savesShown;
using testing_support::waysOutOf;
using testing_support::waysOutShown;

QMdiSubWindow* frameOf(QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

// The frame's window menu entry that closes it.
void closeFromWindowMenu(QMdiSubWindow* frame)
{
    QMenu* menu = frame->systemMenu();
    ASSERT_NE(menu, nullptr);
    // Its last entry, "Fechar".
    QAction* close = menu->actions().value(menu->actions().size() - 1);
    ASSERT_NE(close, nullptr);
    close->trigger();
}

struct WayOut {
    const char* name;
    std::function<void(QWidget* window, QWidget* box)> leave;
};

const std::vector<WayOut>& waysOut()
{
    static const std::vector<WayOut> ways {
        { "Esc", [](QWidget*, QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); } },
        { "the title bar's close button", [](QWidget* window, QWidget*) { testing_support::clickTitleBarClose(frameOf(window)); } },
        { "Ctrl+F4", [](QWidget*, QWidget* box) { QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier); } },
        { "the window menu's close", [](QWidget* window, QWidget*) { closeFromWindowMenu(frameOf(window)); } },
    };
    return ways;
}

// Every way out of a window holding typed work asks as Esc does, No the default: No keeps the
// window and what was typed, Yes closes it.
TEST_F(Screens, EveryWayOutOfTypedWorkAsks)
{
    for (const char* name : { "Form_UnidadeMedida", "Form_CentroCusto" }) {
        for (const WayOut& way : waysOut()) {
            SCOPED_TRACE(std::string(name) + " by " + way.name);
            platform::ScopedDialogs dialogs;
            QPointer<QWidget> window = open(QString::fromLatin1(name));
            ASSERT_FALSE(window.isNull());
            QPushButton* add = testing_support::addButton(window);
            ASSERT_NE(add, nullptr);
            QTest::mouseClick(add, Qt::LeftButton);
            QLineEdit* box = testing_support::typingBoxes(window).value(0);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(testing_support::usableOnScreen(box));
            box->setFocus();
            const QString typed = testing_support::someLetters();
            testing_support::typeKeys(box, typed);

            dialogs->answerMessage(DialogAnswer::No);
            way.leave(window, box);
            QApplication::processEvents();
            ASSERT_EQ(dialogs->messages().size(), 1u);
            EXPECT_EQ(dialogs->messages().back().text, u"Deseja sair sem salvar?"_s);
            EXPECT_EQ(dialogs->messages().back().buttons, platform::MessageButtons::YesNo);
            EXPECT_EQ(dialogs->messages().back().defaultButton, 2) << "No is the default";
            ASSERT_FALSE(window.isNull());
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(frameOf(window)->isVisible());
            EXPECT_TRUE(box->text().contains(typed));

            dialogs->answerMessage(DialogAnswer::Yes);
            way.leave(window, box);
            QApplication::processEvents();
            EXPECT_EQ(dialogs->messages().size(), 2u);
            EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open after Yes";
            EXPECT_EQ(dialogs->pendingAnswers(), 0u);
            close(window);
        }
    }
}

// Nothing typed, nothing to ask: the title bar's close shuts the window at once. Log-off over
// typed work asks once, naming the window that holds it; Sim drops the work and logs off.
TEST_F(Screens, EveryWayOutAsksOnlyOverTypedWorkAndLogOffOnceOverIt)
{
    platform::ScopedDialogs dialogs;
    QPointer<QWidget> untouched = open(u"Form_UnidadeMedida"_s);
    ASSERT_FALSE(untouched.isNull());
    testing_support::clickTitleBarClose(frameOf(untouched));
    QApplication::processEvents();
    EXPECT_TRUE(untouched.isNull() || !untouched->isVisible());

    QPointer<QWidget> typedInto = open(u"Form_CentroCusto"_s);
    ASSERT_FALSE(typedInto.isNull());
    QTest::mouseClick(testing_support::addButton(typedInto), Qt::LeftButton);
    QLineEdit* box = testing_support::typingBoxes(typedInto).value(0);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    testing_support::typeKeys(box, testing_support::someLetters());
    dialogs->answerMessage(DialogAnswer::Yes);
    m_mdi->Login_Click();
    QApplication::processEvents();
    EXPECT_TRUE(typedInto.isNull() || !typedInto->isVisible());
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages().front().text, u"Deseja sair sem salvar?\n\nJanelas com alterações não salvas:\n- Centro de Custo"_s);
    EXPECT_EQ(dialogs->pendingAnswers(), 0u);
}

// Types into the part's first box whose typing is work a close could lose; that box, or nullptr
// when the part has none.
QLineEdit* typeWork(QWidget* window, QWidget* part, QString& typed)
{
    auto* form = qobject_cast<platform::FormBase*>(window);
    for (QLineEdit* box : testing_support::typingBoxes(part)) {
        if (!form || !testing_support::usableOnScreen(box))
            continue;
        box->setFocus();
        box->end(false);
        typed = testing_support::someLetters();
        testing_support::typeKeys(box, typed);
        {
            // The user leaves the box with Tab before going for the way out; a box that asks
            // something of its own when left (the address's CEP: look it up on the Internet?) is
            // answered No there, so the way out asks only about leaving.
            platform::ScopedDialogs leaving;
            leaving->answerMessage(DialogAnswer::No);
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
        }
        // A box whose mask takes no letters holds nothing of what was typed; one that writes
        // capitals holds it in capitals.
        if (form->hasUnsavedChanges() && box->text().contains(typed, Qt::CaseInsensitive))
            return box;
    }
    // Keys that left nothing in any box are no work to walk; a window kept between openings
    // (the invoice) must not show them as typing to the next walk.
    if (form)
        platform::panelLoadedAfresh(part);
    return nullptr;
}

// The questions "Deseja sair sem salvar?" asked since the first ones.
std::vector<platform::MessageRequest> leavingQuestions(platform::ScriptedDialogs& dialogs, std::size_t from)
{
    std::vector<platform::MessageRequest> asked;
    for (const platform::MessageRequest& told : dialogs.messages() | std::views::drop(from))
        if (told.text == u"Deseja sair sem salvar?"_s)
            asked.push_back(told);
    return asked;
}

// How a user presses a way out, as the window system delivers it: the mouse pressed and let go
// at the button's point, or Space let go on the button holding the focus (Tab brought it there).
struct Press {
    const char* how;
    std::function<void(QPushButton*)> press;
};

const std::vector<Press>& presses()
{
    static const std::vector<Press> all {
        { "the mouse", [](QPushButton* way) { QTest::mouseClick(way, Qt::LeftButton, {}, way->rect().center()); } },
        { "Space", [](QPushButton* way) {
             way->setFocus(Qt::TabFocusReason);
             QTest::keyClick(way, Qt::Key_Space);
         } },
    };
    return all;
}

// Presses the way out; a question beyond those answered fails the test, naming it, and the walk
// goes on.
void clickWayOut(QPushButton* way, const Press& press = presses().front())
{
    try {
        press.press(way);
    } catch (const std::logic_error& asked) {
        ADD_FAILURE() << way->objectName().toStdString() << ": " << asked.what();
    }
    QApplication::processEvents();
}

// Every window the menu opens and every panel its buttons and lists open, found by walking them
// with a stored document of each kind, walked for every button of the panel that leaves it
// (VOLTAR, FECHAR, ←, ✕), pressed with the mouse and with Space: over typed work it asks in Qt's
// own question box, No the default, and No keeps the panel and what was typed; Yes closes it at
// once and drops the typing (the panel opened again on the same record closes without asking);
// with nothing typed the panel closes at once.
TEST_F(Screens, EveryWayOutOfEveryPanelAsksOverTypedWork)
{
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<testing_support::FoundPanel> panels = walkEveryPanel(walk);
    QStringList asked;
    for (const testing_support::FoundPanel& panel : panels) {
        SCOPED_TRACE(panel.describe());
        qsizetype count = 0;
        {
            platform::ScopedDialogs dialogs;
            QPointer<QWidget> part;
            QPointer<QWidget> window = walk.reach(panel, part);
            EXPECT_FALSE(window.isNull() || part.isNull()) << "the walk's steps no longer show the panel";
            if (!window.isNull() && !part.isNull())
                count = waysOutOf(window, part).size();
        }
        for (qsizetype index = 0; index < count; ++index) {
            // Over typed work, pressed each way.
            for (const Press& press : presses()) {
                SCOPED_TRACE(press.how);
                testing_support::QuestionsOnScreen dialogs;
                QPointer<QWidget> part;
                QPointer<QWidget> window = walk.reach(panel, part);
                if (window.isNull() || part.isNull())
                    break;
                const QList<QPushButton*> ways = waysOutOf(window, part);
                if (ways.size() <= index)
                    break;
                QPointer<QPushButton> way = ways.at(index);
                const std::string what = way->objectName().toStdString();
                if (!(way->focusPolicy() & Qt::TabFocus) && std::string_view(press.how) == "Space")
                    continue;
                QPointer<QWidget> left = testing_support::panelLeftBy(way, window);
                QString typed;
                QLineEdit* box = typeWork(window, left, typed);
                if (!box)
                    continue;
                const std::size_t before = dialogs->messages().size();
                dialogs->answerMessage(DialogAnswer::No);
                clickWayOut(way, press);
                QApplication::processEvents();
                // Leaving the box may have its check tell something first.
                const auto onNo = leavingQuestions(*dialogs, before);
                EXPECT_EQ(onNo.size(), 1u) << what << " left typed work without asking";
                if (onNo.empty())
                    continue;
                EXPECT_EQ(onNo.front().buttons, platform::MessageButtons::YesNo) << what;
                EXPECT_EQ(onNo.front().defaultButton, 2) << what << ": No is the default";
                if (window.isNull())
                    continue;
                EXPECT_TRUE(box->isVisible()) << what << " closed on No";
                EXPECT_TRUE(box->text().contains(typed)) << what << " dropped the typing on No";
                asked << QString::fromStdString(what);

                dialogs->answerMessage(DialogAnswer::Yes);
                if (!way.isNull() && way->isVisible())
                    clickWayOut(way, press);
                QApplication::processEvents();
                EXPECT_EQ(leavingQuestions(*dialogs, before).size(), 2u) << what;
                EXPECT_EQ(dialogs->pendingAnswers(), 0u) << what;
                EXPECT_TRUE(left.isNull() || !left->isVisible() || way.isNull() || !way->isVisible()) << what << " stayed open on Yes";
                // Yes dropped the typing: the panel opened again on the same record leaves at once.
                if (QWidget* again = walk.retake(window, panel); again && !way.isNull() && way->isVisible()) {
                    const std::size_t reopened = dialogs->messages().size();
                    clickWayOut(way, press);
                    QApplication::processEvents();
                    EXPECT_TRUE(leavingQuestions(*dialogs, reopened).empty()) << what << " kept the typing dropped on Yes";
                }
                // And the window then closes without asking about it.
                if (!window.isNull() && window->isVisible() && frameOf(window)) {
                    const std::size_t closing = dialogs->messages().size();
                    try {
                        testing_support::clickTitleBarClose(frameOf(window));
                    } catch (const std::logic_error& asked) {
                        ADD_FAILURE() << what << ": closing the window asked " << asked.what();
                    }
                    QApplication::processEvents();
                    EXPECT_TRUE(leavingQuestions(*dialogs, closing).empty()) << what << ": the window asked about the typing dropped on Yes";
                }
            }
            // Nothing typed: closes at once.
            {
                platform::ScopedDialogs dialogs;
                QPointer<QWidget> part;
                QPointer<QWidget> window = walk.reach(panel, part);
                if (window.isNull() || part.isNull())
                    break;
                QPointer<QPushButton> way = waysOutOf(window, part).value(index);
                if (way.isNull())
                    break;
                QPointer<QWidget> left = testing_support::panelLeftBy(way, window);
                const std::string what = way->objectName().toStdString();
                const std::size_t before = dialogs->messages().size();
                clickWayOut(way);
                QApplication::processEvents();
                EXPECT_TRUE(leavingQuestions(*dialogs, before).empty()) << what << " asked with nothing typed";
                EXPECT_TRUE(left.isNull() || !left->isVisible() || way.isNull() || !way->isVisible())
                    << what << " did not close with nothing typed";
            }
        }
    }
    walk.closeAll();
    // The panels a user reaches through their documents are among those walked (the invoice's
    // item editor, kept open by its window between openings, is driven on its own below).
    for (const char* way : { "cmd_fechar_registro", "cmd_Voltar", "cmd_FecharItem", "cmd_FecharFrame", "cmd_FECHAR" })
        EXPECT_TRUE(asked.contains(QString::fromLatin1(way))) << way << " was not reached";
}

// The invoice's item editor (the walk keeps the invoice window between openings, so it is driven
// here on its own): over typed work its way out asks in Qt's own question box, pressed with the
// mouse and with Space; No keeps the editor and the typing, Yes leaves it at once.
TEST_F(Screens, TheInvoiceItemEditorsWayOutAsksOverTypedWork)
{
    const qint64 invoice = testing_support::storedInvoice(m_run.db(), m_run.session().login.ID_EMPRESA_LOGADA);
    for (const Press& press : presses()) {
        SCOPED_TRACE(press.how);
        testing_support::QuestionsOnScreen dialogs;
        QPointer<QWidget> window = open(u"Form_FATURAMENTO"_s);
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(testing_support::openInvoiceItemEditor(window, invoice));
        QPointer<QPushButton> way = testing_support::find<QPushButton>(window, u"cmd_FecharAdicionarItem"_s);
        ASSERT_FALSE(way.isNull());
        ASSERT_TRUE(testing_support::usableOnScreen(way));
        QPointer<QWidget> editor = testing_support::panelLeftBy(way, window);
        ASSERT_FALSE(editor.isNull());
        QString typed;
        QLineEdit* box = typeWork(window, editor, typed);
        ASSERT_NE(box, nullptr) << "no box of the editor took the typing";

        const std::size_t before = dialogs->messages().size();
        dialogs->answerMessage(DialogAnswer::No);
        clickWayOut(way, press);
        const auto onNo = leavingQuestions(*dialogs, before);
        ASSERT_EQ(onNo.size(), 1u) << "the editor left typed work without asking";
        EXPECT_EQ(onNo.front().defaultButton, 2) << "No is the default";
        EXPECT_TRUE(editor->isVisible()) << "the editor closed on No";
        EXPECT_TRUE(box->text().contains(typed, Qt::CaseInsensitive)) << "the typing went on No";

        dialogs->answerMessage(DialogAnswer::Yes);
        clickWayOut(way, press);
        EXPECT_EQ(leavingQuestions(*dialogs, before).size(), 2u);
        EXPECT_EQ(dialogs->pendingAnswers(), 0u);
        EXPECT_TRUE(editor.isNull() || !editor->isVisible()) << "the editor stayed open on Yes";
        close(window);
    }
}

// Every window and panel of the walk with a save button: typed into, saved (its questions
// answered Yes, as a user going on with the save), and left by each of its own ways out, Esc,
// Ctrl+F4 and the title bar's close: where the save stored what was typed, nothing asks about
// it. A save its other boxes keep from storing (a required box left empty) says so and is not
// walked further.
TEST_F(Screens, EverySavedPanelLeavesWithoutAskingAndKeepsWhatWasTyped)
{
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<testing_support::FoundPanel> panels = walkEveryPanel(walk);
    QStringList saved;
    for (const testing_support::FoundPanel& panel : panels) {
        SCOPED_TRACE(panel.describe());
        qsizetype own = 0;
        {
            platform::ScopedDialogs dialogs;
            QPointer<QWidget> part;
            QPointer<QWidget> window = walk.reach(panel, part);
            if (window.isNull() || part.isNull() || savesShown(part).isEmpty())
                continue;
            own = waysOutOf(window, part).size();
        }
        // The panel's own ways out first, then the window's.
        const qsizetype leavings = own + qsizetype(waysOut().size());
        for (qsizetype leaving = 0; leaving < leavings; ++leaving) {
            const WayOut* windowWay = leaving < own ? nullptr : &waysOut().at(std::size_t(leaving - own));
            SCOPED_TRACE(windowWay ? windowWay->name : "its own way out");
            platform::ScopedDialogs dialogs;
            QPointer<QWidget> part;
            QPointer<QWidget> window = walk.reach(panel, part);
            if (window.isNull() || part.isNull())
                break;
            const QList<QPushButton*> saves = savesShown(part);
            const QList<QPushButton*> ways = waysOutOf(window, part);
            if (saves.isEmpty() || (!windowWay && leaving >= ways.size()))
                break;
            QPointer<QPushButton> way = windowWay ? nullptr : ways.at(leaving);
            QString typed;
            QPointer<QLineEdit> box = typeWork(window, part, typed);
            if (box.isNull())
                break;
            for (int question = 0; question < 8; ++question)
                dialogs->answerMessage(DialogAnswer::Yes);
            const std::size_t before = dialogs->messages().size();
            try {
                QTest::mouseClick(saves.front(), Qt::LeftButton, {}, saves.front()->rect().center());
            } catch (const std::logic_error&) {
                break; // the save wanted a file or a typed answer: nothing of this walk's was stored
            }
            QApplication::processEvents();
            if (testing_support::tablesHolding(m_run.db(), typed).isEmpty())
                break;
            if (leaving == 0)
                saved << QString::fromStdString(panel.describe());
            EXPECT_TRUE(leavingQuestions(*dialogs, before).empty()) << "the save asked about leaving";
            if (window.isNull() || !window->isVisible())
                continue;
            const std::size_t stored = dialogs->messages().size();
            if (windowWay) {
                QWidget* focused = window->focusWidget();
                windowWay->leave(window, focused && focused->isVisible() ? focused : window.data());
            } else if (!way.isNull() && way->isVisible())
                clickWayOut(way);
            QApplication::processEvents();
            EXPECT_TRUE(leavingQuestions(*dialogs, stored).empty()) << "asked over what the save stored";
            // Esc closes only the windows that close on it; the title bar's close button is
            // pressed where the style draws it, which a save's repaint may have moved.
            if (windowWay && std::string_view(windowWay->name) != "Esc" && std::string_view(windowWay->name) != "the title bar's close button") {
                EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open";
            }
        }
    }
    walk.closeAll();
    EXPECT_GE(saved.size(), 10) << saved.join(u"\n"_s).toStdString();
}

// The same walk on a connection through a relay that drops the answer to a save's COMMIT.
class UnknownOutcomes : public Screens {
public:
    static void SetUpTestSuite() { s_link = testing_support::linkTheSuite(); }
    static void TearDownTestSuite() { testing_support::unlinkTheSuite(); }

protected:
    static inline testing_support::ServerLink* s_link = nullptr;
};

// Every window and panel of the walk with a save button, a new record's or a stored one's, typed
// into and saved (its questions answered Yes) while the answer to the save's COMMIT is lost: the
// clerk is told only that whether it was stored is not known, and the window shows what is
// stored, by its own reload (where a second click on the save, if the window still shows one,
// stores what was typed no second time) or opened afresh, its typing gone with nothing to ask.
TEST_F(UnknownOutcomes, EverySaveWhoseCommitAnswerIsLostShowsWhatIsStoredAndASecondClickStoresNothingTwice)
{
    if (!s_link)
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    const QString unknown = platform::DatabaseError::sentence(platform::DatabaseFailure::OutcomeUnknown);
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<testing_support::FoundPanel> panels = walkEveryPanel(walk);
    QStringList reloaded;
    QStringList clickedAgain;
    QStringList reopened;
    for (const testing_support::FoundPanel& panel : panels) {
        SCOPED_TRACE(panel.describe());
        platform::ScopedDialogs dialogs;
        for (int question = 0; question < 16; ++question)
            dialogs->answerMessage(DialogAnswer::Yes);
        QPointer<QWidget> part;
        QPointer<QWidget> window = walk.reach(panel, part);
        if (window.isNull() || part.isNull())
            continue;
        const QList<QPushButton*> saves = savesShown(part);
        if (saves.isEmpty())
            continue;
        QString typed;
        if (!typeWork(window, part, typed))
            continue;
        QPointer<QPushButton> save = saves.front();
        const std::size_t before = dialogs->messages().size();
        s_link->cutAfterNextCommit();
        try {
            QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        } catch (const std::logic_error&) {
            s_link->keepNextCommit(); // the save wanted a file or a typed answer
            continue;
        }
        QApplication::processEvents();
        if (!s_link->commitCut()) {
            s_link->keepNextCommit(); // refused by its own checks before any COMMIT
            continue;
        }
        // The main window opens afresh, once the click is over, a window that did not reload.
        QTest::qWait(20);
        const QString described = QString::fromStdString(panel.describe());
        QStringList told;
        for (const platform::MessageRequest& message : dialogs->messages() | std::views::drop(before))
            told << message.text;
        EXPECT_TRUE(told.contains(unknown)) << told.join(u" | "_s).toStdString();
        for (const QString& message : told)
            EXPECT_FALSE(message.contains(u"não foi"_s) || message.contains(u"nada foi"_s)) << message.toStdString();
        const qint64 stored = testing_support::rowsHolding(m_run.db(), typed);
        if (window.isNull() || !window->isVisible()) {
            reopened << described;
            QMdiSubWindow* active = m_mdi->area()->activeSubWindow();
            auto* fresh = active ? qobject_cast<platform::FormBase*>(active->widget()) : nullptr;
            ASSERT_NE(fresh, nullptr) << "no window shows what is stored";
            EXPECT_FALSE(fresh->hasUnsavedChanges()) << "the fresh window holds typing";
            continue;
        }
        reloaded << described;
        if (save.isNull() || !save->isVisible() || !save->isEnabled())
            continue;
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(testing_support::rowsHolding(m_run.db(), typed), stored) << "a second click stored what was typed again";
        clickedAgain << described + u" ("_s + QString::number(stored) + u" rows hold the typing)"_s;
    }
    walk.closeAll();
    EXPECT_FALSE(reloaded.isEmpty() && reopened.isEmpty()) << "no save met a lost COMMIT answer";
    std::cout << "reloaded themselves:\n  " << reloaded.join(u"\n  "_s).toStdString() << "\nclicked again:\n  "
              << clickedAgain.join(u"\n  "_s).toStdString() << "\nopened afresh:\n  " << reopened.join(u"\n  "_s).toStdString()
              << std::endl;
}

// A window maximized leaves the next one framed, with its title bar, inside the main window's
// area; a window taller than the area opens at the area's size.
TEST_F(Screens, SubWindowsOpenFramedInsideTheMainWindowsArea)
{
    QPointer<QWidget> first = open(u"Form_UnidadeMedida"_s);
    ASSERT_FALSE(first.isNull());
    frameOf(first)->showMaximized();
    QApplication::processEvents();

    QPointer<QWidget> next = open(u"Form_CentroCusto"_s);
    ASSERT_FALSE(next.isNull());
    QMdiSubWindow* frame = frameOf(next);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_GT(next->mapTo(frame, QPoint(0, 0)).y(), 0) << "no title bar above the window";
    const QRect room = m_mdi->area()->viewport()->rect();
    EXPECT_TRUE(room.contains(frame->geometry())) << "outside the main window's area";
    testing_support::checkScreen(next, u"Form_CentroCusto-depois-de-maximizada"_s);

    QPointer<QWidget> tall = open(u"Form_FATURAMENTO"_s);
    ASSERT_FALSE(tall.isNull());
    QMdiSubWindow* tallFrame = frameOf(tall);
    EXPECT_FALSE(tallFrame->isMaximized());
    // Its item editor scrolls: the window gets all the room the area has.
    EXPECT_EQ(tallFrame->geometry(), room);
}

// Down on the item editor's emptied "Origem da Mercadoria" picks its first entry.
TEST_F(Screens, DownOnTheEmptyOrigemPicksItsFirstEntry)
{
    platform::ScopedDialogs dialogs;
    QPointer<QWidget> window = open(u"Form_FATURAMENTO"_s);
    const qint64 invoice = testing_support::storedInvoice(m_run.db(), m_run.session().login.ID_EMPRESA_LOGADA);
    ASSERT_TRUE(testing_support::openInvoiceItemEditor(window, invoice));
    auto* origin = testing_support::find<platform::ComboBox>(window, u"cbo_OrigemMP"_s);
    ASSERT_NE(origin, nullptr);
    ASSERT_GE(origin->count(), 2);
    EXPECT_EQ(origin->currentText(), QString());
    ASSERT_TRUE(testing_support::usableOnScreen(origin));
    origin->setFocus();
    QTest::keyClick(origin, Qt::Key_Down);
    EXPECT_EQ(origin->currentText(), origin->itemText(0));
    EXPECT_TRUE(origin->currentText().startsWith(u"0"_s)) << origin->currentText().toStdString();
    close(window);
}

} // namespace
