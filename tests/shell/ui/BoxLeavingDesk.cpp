/*
 * Drives the main window with simulated mouse and key events, so a test can fill boxes, pick
 * entries, choose a partner and then leave the last box in a given way before pressing a save
 * button. The constructor logs in, registers the windows and shows the main window; open() then
 * yields the window that the other calls take as their argument. Controls are found by object name
 * through usable(), and a helper that gets null from it stops there. Keyboard focus is the state
 * carried between calls: pressing or typing moves it, and tab() and leaveAndSave() start from
 * whatever holds it.
 */
#include "BoxLeavingDesk.h"

#include "DemoLogin.h"
#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "common/LoginAccess.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "partners/ui/Form_ENTIDADE_PESQUISA.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// A press and release where the control is drawn, delivered to the window it sits in; a press
// on a window behind brings it forward first, as the window manager does (the offscreen
// platform leaves the window a list popped up from inactive).
void pressAt(QWidget* control, const QPoint& point)
{
    QWidget* top = control->window();
    // With a popup open the activation is skipped, so the press goes out while the popup is still
    // up.
    if (!top->isActiveWindow() && !QApplication::activePopupWidget()) {
        QApplication::setActiveWindow(top);
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    }
    // The events go to the top-level window, so the point must be in its coordinates: (8, 10) in a
    // control placed at (100, 40) becomes (108, 50). Qt then finds the widget under that point
    // itself, so anything covering the control would receive the press instead.
    const QPoint at = control->mapTo(top, point);
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace

const char* nameOf(Way way)
{
    switch (way) {
    case Way::AltThenEscape:
        return "Alt, then Esc, then the save";
    case Way::AltAlone:
        return "Alt, then the save";
    case Way::MenuThenEscape:
        return "a menu opened with the mouse, Esc, then the save";
    case Way::StraightToTheSave:
        return "the save pressed straight from the box";
    }
    // Reached only by a value outside the enum. The switch has no default, which lets the compiler
    // warn when a new Way is not handled.
    return "";
}

BoxLeavingDesk::BoxLeavingDesk()
{
    m_company = logInToTheDemo(m_run, QDate(2026, 3, 10));
    // The registry is filled before the main window is built from it, and the entries are
    // refreshed once both exist.
    app::registerEveryWindow(m_windows, desk::searchWindowRegistry());
    m_main = std::make_unique<shell::MDI>(m_windows, desk::searchWindowRegistry());
    m_main->refreshEntries();
    m_main->resize(kScreenWidth, kScreenHeight);
    m_main->show();
    QApplication::setActiveWindow(m_main.get());
    // The ASSERT_ macros cannot be used in a constructor, so a failure here is recorded and
    // construction carries on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    QApplication::processEvents();
}

BoxLeavingDesk::~BoxLeavingDesk()
{
    // Member order alone would destroy the main window before the registry and the session; the
    // explicit reset also puts it ahead of clearing the login kind.
    m_main.reset();
    common::setLoginKind(common::LoginKind::None);
}

QStringList BoxLeavingDesk::messages()
{
    return messageTexts(m_dialogs);
}

QDate BoxLeavingDesk::today()
{
    return m_run.session().DATA_SERVIDOR;
}

qint64 BoxLeavingDesk::number(const QString& sql, const QVariantList& params)
{
    // A null or non-numeric result converts to 0, so 0 does not prove that a value was found.
    return db().scalar(sql, params).toLongLong();
}

QWidget* BoxLeavingDesk::open(const QString& name)
{
    QWidget* window = m_main->openWindow(name);
    EXPECT_NE(window, nullptr) << name.toStdString();
    // A null window, or one whose parent is not an MDI frame, skips the activation; the caller
    // then gets the pointer as it is.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window ? window->parentWidget() : nullptr))
        m_main->area()->setActiveSubWindow(frame);
    QApplication::processEvents();
    return window;
}

// Gives the usable() template a plain method to call, so the header does not need the screen
// check's declarations.
bool BoxLeavingDesk::reachable(QWidget* window, QWidget* control, const QString& name)
{
    return usableAsSeen(window, control, name);
}

bool BoxLeavingDesk::press(QWidget* window, const QString& name)
{
    auto* control = usable<QWidget>(window, name);
    if (!control)
        return false;
    // A check box answers on its box and text, at the left of however wide it is laid out.
    const bool check = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    // For a check box 300 wide and 20 high the press lands at (8, 10), not near x = 149, where
    // there may be neither box nor text.
    pressAt(control, check ? QPoint(8, control->height() / 2) : control->rect().center());
    QApplication::processEvents();
    return true;
}

bool BoxLeavingDesk::pressInto(QWidget* window, const QString& name)
{
    auto* box = usable<QWidget>(window, name);
    auto* combo = qobject_cast<QComboBox*>(box);
    QWidget* face = combo && combo->lineEdit() ? combo->lineEdit() : box;
    if (!face)
        return false;
    pressAt(face, face->rect().center());
    // An editable combo is the focus proxy of its line edit, so the focus is asked of the box
    // itself and not of the face that was pressed.
    return box->hasFocus();
}

bool BoxLeavingDesk::typeInto(QWidget* window, const QString& name, const QString& text)
{
    auto* box = usable<QLineEdit>(window, name);
    if (!box)
        return false;
    pressAt(box, box->rect().center());
    // Clearing with Delete before typing means an empty text still empties the box.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeKeys(box, text);
    EXPECT_TRUE(box->hasFocus()) << name.toStdString() << " lost the focus while typed into";
    // The comparison is exact, so a box that reformats or cuts what is typed fails the test; the
    // return value reports only the focus.
    EXPECT_EQ(box->text(), text) << name.toStdString();
    return box->hasFocus();
}

bool BoxLeavingDesk::typeIntoCombo(QWidget* window, const QString& name, const QString& text)
{
    auto* combo = usable<platform::ComboBox>(window, name);
    // Only an editable combo can be typed into; one without a line edit gives false.
    if (!combo || !combo->lineEdit())
        return false;
    pressAt(combo->lineEdit(), combo->lineEdit()->rect().center());
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    typeKeys(combo->lineEdit(), text);
    EXPECT_TRUE(combo->hasFocus()) << name.toStdString() << " lost the focus while typed into";
    return combo->hasFocus();
}

bool BoxLeavingDesk::pick(QWidget* window, const QString& name, const QString& entry)
{
    auto* combo = usable<platform::ComboBox>(window, name);
    if (!combo)
        return false;
    // Into the box with a press, then F4, the arrows and Enter: no wait for a hand to move.
    QWidget* face = combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo;
    pressAt(face, face->rect().center());
    pickByKeys(combo, entry);
    // Enter moves on to the next control, as the window's key preview makes it.
    QApplication::processEvents();
    // A fatal failure inside a helper ends only that helper, so it is asked for here. It covers
    // the whole current test, so an earlier fatal failure also makes this false.
    return !::testing::Test::HasFatalFailure() && combo->currentText() == entry;
}

bool BoxLeavingDesk::tab()
{
    // The key goes to whichever widget holds the focus; true means Tab was sent, not that the
    // focus moved.
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return false;
    QTest::keyClick(focused, Qt::Key_Tab);
    QApplication::processEvents();
    return true;
}

namespace {

// The list's row whose column holds the text; -1 (and a failure) when none does.
int listedRow(platform::ListView* view, const QString& list, int column, const QString& text)
{
    // A null view gives -1 without adding a failure, because usable() has already judged that
    // control.
    const int row = view ? rowWith(view, column, text) : -1;
    if (view && row < 0)
        ADD_FAILURE() << list.toStdString() << " lists no " << text.toStdString();
    return row;
}

} // namespace

bool BoxLeavingDesk::clickRowWith(QWidget* window, const QString& list, int column, const QString& text)
{
    auto* view = usable<platform::ListView>(window, list);
    const int row = listedRow(view, list, column, text);
    if (row < 0)
        return false;
    clickRow(view, row);
    QApplication::processEvents();
    return true;
}

bool BoxLeavingDesk::doubleClickRowWith(QWidget* window, const QString& list, int column, const QString& text)
{
    auto* view = usable<platform::ListView>(window, list);
    const int row = listedRow(view, list, column, text);
    if (row < 0)
        return false;
    doubleClickRow(view, row);
    QApplication::processEvents();
    return true;
}

bool BoxLeavingDesk::choosePartner(QWidget* window, const QString& button, const QString& name)
{
    if (!press(window, button))
        return false;
    auto* search = qobject_cast<partners::Form_ENTIDADE_PESQUISA*>(
        desk::searchWindowRegistry().instance(u"Form_ENTIDADE_PESQUISA"_s, m_main.get()));
    // Holding an instance does not show that the press opened it, hence the visibility check.
    if (!search || !search->isVisible()) {
        ADD_FAILURE() << "the partner search did not open from " << button.toStdString();
        return false;
    }
    // The wait runs only after the name is typed, and it keeps events flowing so the search can
    // finish. Looking for the row earlier could meet a list not yet filled for this name.
    if (!typeInto(search, u"txt_pesquisaentidade"_s, name) || !QTest::qWaitFor([search] { return !search->searchPending(); })) {
        ADD_FAILURE() << "the partner search did not answer";
        return false;
    }
    if (!doubleClickRowWith(search, u"lstv_Entidades_busca"_s, 1, name))
        return false;
    // Back to the window that asked, as the clerk's next press there brings it forward.
    QApplication::setActiveWindow(m_main.get());
    return QTest::qWaitForWindowActive(m_main.get());
}

bool BoxLeavingDesk::showTab(QWidget* window, const QString& tabs, const QString& caption)
{
    return clickTab(window, tabs, caption);
}

void BoxLeavingDesk::pressOnTheMenuBar()
{
    QMenuBar* bar = m_main->menuBar();
    // value(0) gives null for an empty menu bar instead of reading out of range.
    QAction* title = bar->actions().value(0);
    ASSERT_NE(title, nullptr);
    pressAt(bar, bar->actionGeometry(title).center());
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 1000))
        << "the menu did not open";
}

void BoxLeavingDesk::leaveAndSave(Way way, QWidget* window, const QString& save)
{
    // The button is looked up before the focus is disturbed, so nothing comes between leaving the
    // box and the press on the save.
    auto* button = usable<QAbstractButton>(window, save);
    ASSERT_NE(button, nullptr);
    QWidget* box = QApplication::focusWidget();
    // Every way needs a focused box at the start, even the straight one, which sends it no key.
    ASSERT_NE(box, nullptr) << "no box holds the focus";
    QMenuBar* bar = m_main->menuBar();
    switch (way) {
    case Way::AltThenEscape:
    case Way::AltAlone:
        // keyClick sends both press and release; the menu bar must hold the focus afterwards, or
        // the rest of the way would not test what its name says.
        QTest::keyClick(box, Qt::Key_Alt);
        ASSERT_TRUE(bar->hasFocus()) << "Alt did not reach the menu bar";
        if (way == Way::AltThenEscape)
            QTest::keyClick(bar, Qt::Key_Escape);
        break;
    case Way::MenuThenEscape:
        pressOnTheMenuBar();
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        break;
    case Way::StraightToTheSave:
        break;
    }
    // The hand goes on to the save at once: nothing waits for the window to settle first.
    pressAt(button, button->rect().center());
    QApplication::processEvents();
}

} // namespace testing_support
