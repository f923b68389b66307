/*
 * Drives an editable combo box with keys, mouse presses and program calls, and checks which of its
 * signals follow. The fixture tests look at a lone combo: changed follows its text, clicked a pick
 * from its list. The leaving tests build a desk with menus, sub-windows and a neighbouring box,
 * move the focus in many ways and tell the clerk's moves from the program's. Routines that run on
 * leaving may be delayed, so those tests process pending events before they count. Window
 * activation and focus must be in place before any key is sent.
 */
#include "platform/widgets/BoxLeaving.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ComboRule.h"

#include "LeavingDesk.h"
#include "WindowDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace platform;
using testing_support::LeavingDesk;

namespace {

// The combo is a top-level window of its own, holding two items with the same text and different
// identifiers. The third identifier, 9000000001, does not fit in 32 bits, so a narrowed identifier
// would show up in the tests.
class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo.addItem(QStringLiteral("Brasil"), 1058);
        combo.addItem(QStringLiteral("Argentina"), 639);
        combo.addItem(QStringLiteral("Brasil"), 9'000'000'001LL);
        // The first item added to an empty QComboBox becomes current; this brings the box back to
        // no selection.
        combo.setCurrentIndex(-1);
        combo.show();
        QApplication::setActiveWindow(&combo);
        // Focus and key events need an active window, and activation may come later than the
        // request for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
        combo.setFocus();
    }

    // Opens the list and clicks the middle of the row. The click goes to the viewport because
    // visualRect gives viewport coordinates, and it waits until the popup is exposed so that there
    // is a row to hit.
    void pickFromList(int index)
    {
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QRect item = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    }

    ComboBox combo;
};

} // namespace

TEST_F(ComboBoxTest, TypingChangesButNeverClicks)
{
    // The spies are made after SetUp, so the signals from filling the combo are not counted.
    QSignalSpy clicked(&combo, &ComboBox::clicked);
    QSignalSpy changed(&combo, &ComboBox::changed);

    QTest::keyClicks(&combo, QStringLiteral("Arg"));
    EXPECT_EQ(clicked.count(), 0);
    // One signal for each key: A, Ar, Arg. The text staying Arg also shows that nothing completed
    // it to Argentina, and a partial text has no identifier.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("Arg"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Arg"));
    EXPECT_EQ(combo.currentId(), 0);

    // Enter neither picks nor collects what was typed.
    QTest::keyClick(&combo, Qt::Key_Return);
    // By default an editable QComboBox adds the typed text as a new item on Enter; the count
    // staying at 3 shows that this one does not.
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(combo.currentId(), 0);
}

TEST_F(ComboBoxTest, TextSetByTheProgramChangesButDoesNotClick)
{
    QSignalSpy clicked(&combo, &ComboBox::clicked);
    QSignalSpy changed(&combo, &ComboBox::changed);

    combo.setEditText(QStringLiteral("Chile"));
    combo.setCurrentIndex(1);
    EXPECT_EQ(clicked.count(), 0);
    // Only the first and last texts matter here, so further signals in between are allowed.
    ASSERT_GE(changed.count(), 2);
    EXPECT_EQ(changed.first().at(0).toString(), QStringLiteral("Chile"));
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("Argentina"));
    EXPECT_EQ(combo.currentId(), 639);

    combo.setEditText(QString());
    EXPECT_EQ(changed.last().at(0).toString(), QString());
    EXPECT_EQ(combo.currentId(), 0);
}

TEST_F(ComboBoxTest, PickingFromTheListClicksWithTheItemsIdentifier)
{
    QSignalSpy clicked(&combo, &ComboBox::clicked);
    QSignalSpy changed(&combo, &ComboBox::changed);

    pickFromList(2);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().at(0).toInt(), 2);
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("Brasil"));
    // Of two items with the same text, the one picked.
    EXPECT_EQ(combo.currentId(), 9'000'000'001LL);

    // A second pick moves to another item, so the identifier must follow the new row and not stay
    // with the earlier one.
    pickFromList(1);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(combo.currentId(), 639);
}

// Case and trailing spaces count in the match. Brasil set as text finds the first of its two
// items, 1058, whereas picking the third row from the list gives that row's own identifier. A row
// that does not exist has identifier 0.
TEST_F(ComboBoxTest, IdentifierOnlyForATextThatIsExactlyAnItem)
{
    EXPECT_EQ(combo.idAt(1), 639);
    EXPECT_EQ(combo.idAt(7), 0);
    const struct {
        const char* text;
        qint64 id;
    } cases[] = {{"Argentina", 639}, {"argentina", 0}, {"Argentina ", 0}, {"Brasil", 1058}, {"", 0}};
    for (const auto& c : cases) {
        // Clears the item left by the previous row, so that the identifier can come only from the
        // text set next.
        combo.setCurrentIndex(-1);
        combo.setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(combo.currentId(), c.id) << c.text;
    }
}

// Leaving the box picks the item whose text the clerk typed, as a click on it; a text the program
// showed (a record loaded) is never picked, whichever way the focus goes, so its click never runs
// over the record; and the program's own move of the focus picks nothing typed either.
TEST(ComboBoxLeaving, LeavingPicksWhatTheClerkTypedNeverWhatTheProgramShowed)
{
    LeavingDesk desk;
    ASSERT_TRUE(desk.open());
    ComboBox* combo = desk.combo;
    // Set before the spy exists, so only signals from the steps below are counted.
    combo->setCurrentIndex(0);
    QSignalSpy clicked(combo, &ComboBox::clicked);

    combo->setEditText(QStringLiteral("Chile"));
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_EQ(clicked.count(), 0) << "the text a record showed was picked as the clerk tabbed through";

    combo->setFocus();
    // Selecting everything first makes the typed keys replace the text the program had shown.
    combo->lineEdit()->selectAll();
    testing_support::typeKeys(combo->lineEdit(), QStringLiteral("Argentina"));
    desk.other->setFocus();
    EXPECT_EQ(clicked.count(), 0) << "the program's move of the focus picked the typing";

    // Nothing is typed again here: what was typed before the program moved the focus is still
    // waiting, and this Tab picks it. Once picked it is used up, so the next visit and Tab add no
    // click.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Tab);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_EQ(clicked.count(), 1) << "leaving again picked again";
}

// A combo narrower than its entries lists each whole (its open list as wide as the widest entry,
// up to the screen), and closed it shows its text from the beginning, not its tail.
TEST(ComboRule, TheListShowsEveryEntryWholeAndTheBoxItsBeginning)
{
    platform::showCombosWhole();
    QWidget window;
    auto* combo = new ComboBox(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    const QStringList entries { QStringLiteral("CLIENTE ALFA DE DEMONSTRACAO INDUSTRIA E COMERCIO LTDA"),
        QStringLiteral("BANCO DO BRASIL S.A. - DEMONSTRACAO"), QStringLiteral("0 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8") };
    for (const QString& entry : entries)
        combo->addItem(entry, 1);
    // Without a minimum width the box can be forced to 120 pixels, narrower than its entries, so
    // that both the list and the closed box have something to cut.
    combo->setMinimumWidth(0);
    combo->setGeometry(0, 0, 120, combo->sizeHint().height());
    window.resize(400, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    combo->setCurrentIndex(0);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << "the box shows the tail of its text";
    combo->lineEdit()->setFocus();
    // Puts the cursor at the end without selecting, which scrolls the long text to its tail;
    // losing the focus must then bring it back to the start.
    combo->lineEdit()->end(false);
    other->setFocus();
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << "left, the box shows the tail of its text";

    combo->showPopup();
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    int widest = 0;
    for (const QString& entry : entries)
        widest = std::max(widest, combo->view()->fontMetrics().horizontalAdvance(entry));
    // The viewport leaves out the frame and any scroll bar, so this measures the room the text
    // really has.
    EXPECT_GE(combo->view()->viewport()->width(), widest) << "an entry is cut in the open list";
    combo->hidePopup();
}

// Counts the focus-outs of the box that platform::clerkLeaves takes for the clerk leaving it.
class LeavingCount : public QObject {
public:
    // Being a child of the box, the counter is deleted with it and needs no owner in the test.
    explicit LeavingCount(QWidget* box)
        : QObject(box)
    {
        box->installEventFilter(this);
    }
    int leavings = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event type is tested before the cast, since only focus events carry the reason that
        // clerkLeaves needs.
        if (event->type() == QEvent::FocusOut && platform::clerkLeaves(static_cast<QWidget*>(watched), *static_cast<QFocusEvent*>(event)))
            ++leavings;
        // Lets the event go on to the box, whose own handling of the focus is what is being
        // tested.
        return false;
    }
};

// The combo tells the clerk's leaving (left) from the focus its own popups take, the first
// opening of its list included, and from the program's moves of the focus and its message boxes;
// the menu bar and another window the clerk brings forward are leavings (clerkLeaves), whose
// routine runs once the menu is closed, and not when the clerk is back in the box by then. Each
// move starts on a new desk, with the focus in the combo and its list never opened.
TEST(ComboBoxLeaving, OnlyTheClerkLeavingTheBoxLeavesIt)
{
    using Move = std::function<void(LeavingDesk&)>;
    // The leavings column counts focus-outs judged to be the clerk's, lefts the left signals sent
    // once events have settled. They differ when a menu is involved: opened with the mouse and
    // closed by Escape it gives 2 focus-outs but 1 signal, and when the focus is back in the box
    // by then it gives 1 and 0.
    const struct {
        const char* move;
        Move act;
        int leavings;
        int lefts;
    } cases[] = {
        { "the list opened by a press on the arrow, an entry picked with a press on the list",
            [](LeavingDesk& d) { testing_support::pickFromList(d.combo, QStringLiteral("Argentina")); }, 0, 0 },
        { "the list opened by F4, an entry reached by the arrows and picked by Enter",
            [](LeavingDesk& d) { testing_support::pickByKeys(d.combo, QStringLiteral("Chile")); }, 0, 0 },
        { "the list opened and closed by Escape",
            [](LeavingDesk& d) {
                QTest::keyClick(d.combo, Qt::Key_F4);
                // The list must be visible before Escape is sent, or the key would reach the box
                // with no list to close.
                ASSERT_TRUE(QTest::qWaitFor([&d] { return d.combo->view()->isVisible(); }, 1000));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            },
            0, 0 },
        { "the box's own context menu opened and closed by Escape",
            [](LeavingDesk& d) {
                QLineEdit* editor = d.combo->lineEdit();
                const QPoint at = editor->rect().center();
                // The event is built by hand with the same point in the editor's and in screen
                // coordinates, and is sent straight to the editor.
                QContextMenuEvent menu(QContextMenuEvent::Mouse, at, editor->mapToGlobal(at));
                QApplication::sendEvent(editor, &menu);
                ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000));
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            },
            0, 0 },
        { "Tab", [](LeavingDesk& d) { QTest::keyClick(d.combo, Qt::Key_Tab); }, 1, 1 },
        { "a press on the next box", [](LeavingDesk& d) { QTest::mouseClick(d.other, Qt::LeftButton); }, 1, 1 },
        { "the program's setFocus", [](LeavingDesk& d) { d.other->setFocus(); }, 0, 0 },
        { "Alt pressed and let go: the menu bar holds the focus",
            [](LeavingDesk& d) {
                QTest::keyClick(d.combo, Qt::Key_Alt);
                ASSERT_TRUE(d.main.menuBar()->hasFocus()) << "Alt did not reach the menu bar";
            },
            1, 1 },
        { "Alt pressed and let go, then Escape at once: back in the box",
            [](LeavingDesk& d) {
                QTest::keyClick(d.combo, Qt::Key_Alt);
                ASSERT_TRUE(d.main.menuBar()->hasFocus()) << "Alt did not reach the menu bar";
                QTest::keyClick(d.main.menuBar(), Qt::Key_Escape);
            },
            1, 0 },
        { "a menu of the menu bar opened with the mouse, then Escape: the menu bar holds the focus",
            [](LeavingDesk& d) {
                d.pressMenuTitle(d.main.windowHandle(), d.menuTitle());
                ASSERT_TRUE(d.menuOpen());
                QTest::keyClick(d.menu, Qt::Key_Escape);
                ASSERT_TRUE(d.main.menuBar()->hasFocus());
            },
            2, 1 },
        { "a menu of the menu bar opened and shut by presses on its title: back in the box",
            [](LeavingDesk& d) {
                d.pressMenuTitle(d.main.windowHandle(), d.menuTitle());
                ASSERT_TRUE(d.menuOpen());
                // While the menu is open the press is given to the menu's window, so the point of
                // the title is carried from the main window to the screen and from there into the
                // menu's coordinates.
                d.pressMenuTitle(d.menu->windowHandle(), d.menu->mapFromGlobal(d.main.mapToGlobal(d.menuTitle())));
                ASSERT_FALSE(d.menu->isVisible());
            },
            1, 0 },
        { "another sub-window brought forward by Ctrl+Tab",
            [](LeavingDesk& d) { QTest::keyClick(d.combo, Qt::Key_Tab, Qt::ControlModifier); }, 1, 1 },
        { "a press on another sub-window's box",
            [](LeavingDesk& d) {
                // Pressing on the main window, not on the widget, lets Qt find the box under the
                // point and activate its sub-window as a real press would; the point must
                // therefore be in main window coordinates.
                const QPoint at = d.elsewhere->mapTo(&d.main, d.elsewhere->rect().center());
                QTest::mouseClick(d.main.windowHandle(), Qt::LeftButton, {}, at);
            },
            1, 1 },
        { "another window of the desk brought forward",
            [](LeavingDesk&) {
                QWidget another;
                another.show();
                QApplication::setActiveWindow(&another);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&another));
            },
            1, 1 },
        { "a message box the program opens",
            [](LeavingDesk& d) {
                QMessageBox box(QMessageBox::Information, QStringLiteral("ATENÇÃO"), QStringLiteral("Aviso"), QMessageBox::Ok, &d.main);
                // Set before exec, which blocks until the box closes. The box is the timer's
                // context, so the click cannot run after the box is gone.
                QTimer::singleShot(100, &box, [&box] { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); });
                box.exec();
            },
            0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        LeavingDesk desk;
        ASSERT_TRUE(desk.open());
        QSignalSpy left(desk.combo, &ComboBox::left);
        auto* count = new LeavingCount(desk.combo);
        c.act(desk);
        // Lets a routine put off until the menu has closed run before the counts are read.
        QApplication::processEvents();
        EXPECT_EQ(count->leavings, c.leavings);
        EXPECT_EQ(left.count(), c.lefts);
        // Covers only moves that left the clerk in the box. One real Tab must then send exactly
        // one signal, so popups and message boxes neither use up the leaving nor leave one
        // pending. The program's setFocus is skipped here, as its focus is elsewhere.
        if (c.lefts == 0 && QApplication::activeWindow() == &desk.main && desk.combo->hasFocus()) {
            // The clerk leaving afterwards still counts, once.
            QTest::keyClick(desk.combo, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(left.count(), 1);
        }
    }
}

// A question asked as the clerk leaves a box (a combo of places, a postcode, a document number)
// is answered, and the focus goes where the clerk went: the keys typed next land there, unless the
// question's routine sent the clerk somewhere itself. Pressed and typed through the window system.
TEST(BoxLeaving, AfterAQuestionTheFocusGoesWhereTheClerkWent)
{
    const struct {
        const char* way;
        bool routineMovesTheFocus;
        std::function<void(LeavingDesk&)> leave;
    } cases[] = {
        { "a press on the next box", false,
            [](LeavingDesk& d) {
                QTest::mouseClick(d.main.windowHandle(), Qt::LeftButton, {}, d.other->mapTo(&d.main, d.other->rect().center()));
            } },
        { "Tab", false, [](LeavingDesk&) { QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab); } },
        { "a press on the next box, the routine sending the clerk back into the combo", true,
            [](LeavingDesk& d) {
                QTest::mouseClick(d.main.windowHandle(), Qt::LeftButton, {}, d.other->mapTo(&d.main, d.other->rect().center()));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        LeavingDesk desk;
        ASSERT_TRUE(desk.open());
        int asked = 0;
        // The routine runs from the event loop while desk and asked are still in scope, so both
        // are held by reference; moves is a copy of the case's flag.
        platform::onClerkLeaving(desk.combo, [&desk, &asked, moves = c.routineMovesTheFocus] {
            ++asked;
            QMessageBox box(QMessageBox::Question, QStringLiteral("CEP"), QStringLiteral("Deseja pesquisar?"), QMessageBox::Yes | QMessageBox::No,
                &desk.main);
            // Answers the question from inside the event loop of exec; it has to be scheduled
            // first, because nothing after exec runs until the box closes.
            QTimer::singleShot(50, &box, [&box] {
                QAbstractButton* no = box.button(QMessageBox::No);
                QTest::mouseClick(no, Qt::LeftButton, {}, no->rect().center());
            });
            box.exec();
            if (moves)
                desk.combo->setFocus();
        });
        c.leave(desk);
        QApplication::processEvents();
        // The question takes the focus too, and so does its closing; neither may ask again.
        EXPECT_EQ(asked, 1);
        QWindow* front = QGuiApplication::focusWindow();
        ASSERT_NE(front, nullptr) << "no window takes the keys after the question";
        // Keys go to the window, not to a chosen widget, so the letters land wherever the focus
        // really is. Checking both boxes then shows that the one gets abc and the other nothing.
        for (const char key : { 'a', 'b', 'c' })
            QTest::keyClick(front, key);
        QApplication::processEvents();
        if (c.routineMovesTheFocus) {
            EXPECT_TRUE(desk.combo->hasFocus());
            EXPECT_EQ(desk.combo->currentText(), QStringLiteral("abc"));
            EXPECT_EQ(desk.other->text(), QString());
        } else {
            EXPECT_TRUE(desk.other->hasFocus());
            EXPECT_EQ(desk.other->text(), QStringLiteral("abc"));
            EXPECT_EQ(desk.combo->currentText(), QString());
        }
    }
}
