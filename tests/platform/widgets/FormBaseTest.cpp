/*
 * Drives a FormBase window with synthetic keys, mouse presses and wheel turns, then checks where
 * the focus went, what the boxes hold, and whether the window closed or asked first. Most tests
 * use a fixture that builds a fresh form, shows it and waits for it to become active, because Qt
 * reports a focus widget only in an active window. Tests of leaving queue an answer before the
 * gesture, since the question is answered while that gesture is being handled, and read the
 * recorded messages afterwards. The tests with a sub-window or a scroll area build their own
 * windows instead.
 */
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ScopedDialogs.h"

#include "HostileTexts.h"
#include "WindowDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A window with one control of each kind the tests need. The using-declarations make markSaved and
// setClosesOnEscape callable from the test bodies. The controls are member initialisers, so they
// already exist when the constructor body lays them out.
class SampleForm : public FormBase {
public:
    SampleForm()
    {
        auto* layout = new QVBoxLayout(this);
        for (auto* edit : {first, second})
            layout->addWidget(edit);
        layout->addWidget(combo);
        layout->addWidget(notes);
        layout->addWidget(save);
    }

    using FormBase::markSaved;
    using FormBase::setClosesOnEscape;

    // The declaration order is also the creation order, which Qt takes as the default tab order:
    // first, second, combo, notes, save. The tests of Enter and Tab expect exactly this order, so
    // a control inserted between two others changes their results.
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* second = new QLineEdit(this);
    ComboBox* combo = new ComboBox(this);
    QPlainTextEdit* notes = new QPlainTextEdit(this);
    QPushButton* save = new QPushButton(QStringLiteral("Gravar"), this);
};

class FormBaseTest : public ::testing::Test {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test types into a window
    // that did not become active.
    void SetUp() override
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Checks at once that the focus arrived, since setFocus on a hidden or disabled widget does
    // not move it right away. The ASSERT returns only from this helper: the test is marked failed,
    // but its next line still runs.
    void focus(QWidget* widget)
    {
        widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

    // GoogleTest builds a new fixture for each test, so typed text and the close-on-Esc setting do
    // not carry over from one test to the next.
    SampleForm form;
};

} // namespace

TEST_F(FormBaseTest, EnterMovesToTheNextControl)
{
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter; both
    // have to move the focus.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        focus(form.first);
        QTest::keyClicks(form.first, QStringLiteral("123"));
        QTest::keyClick(form.first, key);
        EXPECT_EQ(QApplication::focusWidget(), form.second);
        EXPECT_EQ(form.first->text(), QStringLiteral("123"));
        // Without this the second pass would type after the first and read "123123".
        form.first->clear();
    }
    QTest::keyClick(form.second, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.combo);
}

TEST_F(FormBaseTest, EnterKeepsItsMeaningInMultiLineEditorsAndOnButtons)
{
    // Return and Ctrl+Return must each add one line break: a, Return, b, Ctrl+Return, c gives
    // three lines, and the focus stays in the editor.
    focus(form.notes);
    QTest::keyClicks(form.notes, QStringLiteral("a"));
    QTest::keyClick(form.notes, Qt::Key_Return);
    QTest::keyClicks(form.notes, QStringLiteral("b"));
    QTest::keyClick(form.notes, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form.notes, QStringLiteral("c"));
    EXPECT_EQ(form.notes->toPlainText(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(QApplication::focusWidget(), form.notes);

    // On a focused button Enter has to click once and leave the focus where it is, unlike in a
    // line edit, where it moves on.
    QSignalSpy clicked(form.save, &QPushButton::clicked);
    focus(form.save);
    QTest::keyClick(form.save, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form.save);
}

// Tab leaves a note box for the next control, forwards and backwards, as it leaves every other
// box, whether the box joined the window before its first show or with a panel built apart; the
// box keeps no Tab character.
TEST_F(FormBaseTest, TabLeavesANoteBoxForTheNextControl)
{
    // The panel has no parent yet, so its boxes are built outside the form.
    auto* panel = new QWidget;
    auto* later = new QPlainTextEdit(panel);
    auto* after = new QLineEdit(panel);
    auto* row = new QVBoxLayout(panel);
    row->addWidget(later);
    row->addWidget(after);
    // Polishing now, while the panel is still apart, means that this step is not left to happen
    // after the panel joins the form. It sets this box apart from form.notes, which belonged to
    // the form from its creation.
    panel->ensurePolished();
    later->ensurePolished();
    form.layout()->addWidget(panel);
    // A child added to a window that is already on screen is not visible at once, and focus()
    // needs it visible.
    panel->show();

    for (QPlainTextEdit* notes : { form.notes, later }) {
        // The expected neighbour follows the tab order: save comes after form.notes, and the line
        // edit made right after the later box comes after that one.
        QWidget* next = notes == later ? static_cast<QWidget*>(after) : form.save;
        focus(notes);
        QTest::keyClicks(notes, QStringLiteral("a"));
        QTest::keyClick(notes, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
        EXPECT_EQ(notes->toPlainText(), QStringLiteral("a"));
        // The key goes to whichever control has the focus now, so this step starts from the
        // neighbour that Tab reached and has to lead back to the note box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), notes);
    }
}

// Names such as "D'Avila" and "Pau d'Alho" are typed as they are written, in every kind of box.
TEST_F(FormBaseTest, ApostropheAndQuoteKeysTypeTheirCharacters)
{
    focus(form.first);
    QTest::keyClicks(form.first, QStringLiteral("D'Avila"));
    QTest::keyClick(form.first, '"', Qt::ShiftModifier);
    EXPECT_EQ(form.first->text(), QStringLiteral("D'Avila\""));

    focus(form.combo);
    QTest::keyClicks(form.combo, QStringLiteral("Pau d'Alho"));
    EXPECT_EQ(form.combo->currentText(), QStringLiteral("Pau d'Alho"));

    focus(form.notes);
    QTest::keyClicks(form.notes, QStringLiteral("copo d'agua"));
    EXPECT_EQ(form.notes->toPlainText(), QStringLiteral("copo d'agua"));
}

TEST_F(FormBaseTest, ControlsAddedLaterArePreviewedToo)
{
    // The two boxes arrive in different ways: the first is already inside the frame when the frame
    // joins the form, the second is created in the frame afterwards. Enter must work in both.
    auto* frame = new QFrame;
    auto* late = new QLineEdit(frame);
    new QVBoxLayout(frame);
    frame->layout()->addWidget(late);
    form.layout()->addWidget(frame);
    auto* later = new QLineEdit(frame);
    frame->layout()->addWidget(later);
    frame->show();

    for (QLineEdit* edit : {late, later}) {
        focus(edit);
        QTest::keyClicks(edit, QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        // Only the leaving is checked, not which control comes next.
        EXPECT_NE(QApplication::focusWidget(), edit) << "Enter moved on";
    }
}

TEST_F(FormBaseTest, EscapeClosesOnlyAWindowThatSaysSo)
{
    // Closing on Esc is something a window opts into; until it does, the key leaves the form open.
    focus(form.second);
    QTest::keyClick(form.second, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());

    // Nothing has been typed at this point, so the close needs no answer to a question.
    form.setClosesOnEscape(true);
    focus(form.notes);
    QTest::keyClick(form.notes, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "also from a multi-line editor";
}

// Typed work is never dropped by Esc: the window asks, No (the default) keeps it open with the
// text; what was saved, or typed into a box that holds no work, closes without a question.
TEST_F(FormBaseTest, EscapeOverTypedWorkAsksFirst)
{
    const QString question = QStringLiteral("Deseja sair sem salvar?");
    ScopedDialogs dialogs;
    form.setClosesOnEscape(true);
    // From here on typing into this box does not count as unsaved work. Its text stays there for
    // the rest of the test, so the later closes without a question also cover a filled search box.
    holdsNoWork(form.second);
    focus(form.second);
    QTest::keyClicks(form.second, QStringLiteral("filtro"));
    EXPECT_FALSE(form.hasUnsavedChanges()) << "a search box holds no work";

    struct Case {
        const char* how;
        std::function<void()> type;
    };
    // Each case leaves work in a different way. In the last one the program shows "x" and
    // Backspace empties the box: an empty box is work too when it differs from what was shown
    // before the typing.
    const Case cases[] = {
        {"letters in a box", [this] { focus(form.first); QTest::keyClicks(form.first, QStringLiteral("qzmw")); }},
        {"a line in the notes", [this] { focus(form.notes); QTest::keyClicks(form.notes, QStringLiteral("kd")); }},
        {"an erased letter", [this] { form.first->setText(QStringLiteral("x")); focus(form.first); QTest::keyClick(form.first, Qt::Key_Backspace); }},
    };
    for (const Case& c : cases) {
        c.type();
        ASSERT_TRUE(form.hasUnsavedChanges()) << c.how;
        // The answer has to be waiting before Esc is pressed, because the question comes up during
        // the key press.
        dialogs->answerMessage(DialogAnswer::No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_FALSE(dialogs->messages().empty()) << c.how;
        EXPECT_EQ(dialogs->messages().back().text, question) << c.how;
        EXPECT_EQ(dialogs->messages().back().buttons, MessageButtons::YesNo) << c.how;
        EXPECT_EQ(dialogs->messages().back().defaultButton, 2) << c.how << ": No is the default";
        EXPECT_TRUE(form.isVisible()) << c.how;
        // Clears the unsaved state, so the next case has to create work of its own to pass its
        // first assertion.
        form.markSaved();
    }
    // Messages add up over the whole test, so an unchanged count is what shows that this Esc asked
    // nothing.
    const std::size_t asked = dialogs->messages().size();
    QTest::keyClick(form.first, Qt::Key_Escape);
    EXPECT_EQ(dialogs->messages().size(), asked) << "saved work closes without a question";
    EXPECT_FALSE(form.isVisible());

    // Closing only hid the form, which belongs to the fixture, so the same object can be shown
    // again. It has to become active once more before focus() can succeed.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    focus(form.first);
    QTest::keyClicks(form.first, QStringLiteral("vb"));
    dialogs->answerMessage(DialogAnswer::Yes);
    QTest::keyClick(form.first, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "Yes leaves the typed work";
}

TEST(FormBaseInMdi, EscapeClosesTheSubwindowThatShowsTheWindow)
{
    QMdiArea area;
    auto* window = new SampleForm;
    window->setClosesOnEscape(true);
    // The area wraps the form in a sub-window frame. Esc is pressed inside the form, yet it is
    // this frame that must disappear, not just its content.
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.show();
    frame->show();
    QApplication::setActiveWindow(&area);
    window->first->setFocus();
    QTest::keyClick(window->first, Qt::Key_Escape);
    EXPECT_FALSE(frame->isVisible());
    // A closed frame may have left the area's list or may still be listed but hidden; both count
    // as closed.
    EXPECT_TRUE(area.subWindowList().isEmpty() || !area.subWindowList().front()->isVisible());
}

// In the main window's area every way out asks over typed work as Esc does: the frame's close
// (its title-bar button, Ctrl+F4, its window menu) and Ctrl+F4 pressed in a box; the window's
// own close after a save does not.
TEST(FormBaseInMdi, EveryWayOutOfTypedWorkAsks)
{
    // Each way takes the frame and the form and uses whichever it needs. The window menu's entry
    // is found by position, as the last action of the frame's system menu.
    const std::vector<std::pair<const char*, std::function<void(QMdiSubWindow*, SampleForm*)>>> ways {
        {"the frame's close", [](QMdiSubWindow* frame, SampleForm*) { frame->close(); }},
        {"the title bar's close button", [](QMdiSubWindow* frame, SampleForm*) { testing_support::clickTitleBarClose(frame); }},
        {"the window menu's close", [](QMdiSubWindow* frame, SampleForm*) { frame->systemMenu()->actions().constLast()->trigger(); }},
        {"Ctrl+F4", [](QMdiSubWindow*, SampleForm* window) { QTest::keyClick(window->first, Qt::Key_F4, Qt::ControlModifier); }},
    };
    // Dialogs, area and form are new for each way, so the count of exactly one message below
    // refers to this way alone.
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        ScopedDialogs dialogs;
        QMdiArea area;
        auto* window = new SampleForm;
        // Closing can destroy the frame, and a QPointer then turns null instead of dangling, so
        // the test can still look at it after the second leave.
        QPointer<QMdiSubWindow> frame = area.addSubWindow(window);
        area.show();
        frame->show();
        QApplication::setActiveWindow(&area);
        window->first->setFocus();
        QTest::keyClicks(window->first, QStringLiteral("qz"));

        // The same gesture runs twice on the same typed text: after No the frame, its visibility
        // and the text must all survive, and after Yes the frame must go.
        dialogs->answerMessage(DialogAnswer::No);
        leave(frame, window);
        ASSERT_EQ(dialogs->messages().size(), 1u);
        EXPECT_EQ(dialogs->messages().back().text, QStringLiteral("Deseja sair sem salvar?"));
        EXPECT_EQ(dialogs->messages().back().defaultButton, 2);
        // Stops the test before the next line would use a frame that no longer exists.
        ASSERT_FALSE(frame.isNull());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(window->first->text(), QStringLiteral("qz"));

        dialogs->answerMessage(DialogAnswer::Yes);
        leave(frame, window);
        // Closed, the frame is gone once the events have run.
        EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    }

    // The window's own close, its work saved or dropped on purpose, asks nothing.
    ScopedDialogs dialogs;
    QMdiArea area;
    auto* window = new SampleForm;
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.show();
    frame->show();
    QTest::keyClicks(window->first, QStringLiteral("qz"));
    // The typed "qz" was not marked as saved, so this shows that closeWindow itself skips the
    // question, whatever state the boxes are in.
    window->closeWindow();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(dialogs->messages().empty());
}

// A panel's own close asks about what was typed into that panel only.
TEST_F(FormBaseTest, LeavingAPartAsksOnlyOverItsOwnTyping)
{
    ScopedDialogs dialogs;
    auto* panel = new QFrame(&form);
    auto* inPanel = new QLineEdit(panel);
    form.layout()->addWidget(panel);
    focus(form.first);
    QTest::keyClicks(form.first, QStringLiteral("ab"));
    // The form holds "ab" at this point, but leavePanel looks only at typing inside the widget it
    // is given, so it returns true without a question.
    EXPECT_TRUE(leavePanel(panel)) << "typing outside the panel is not the panel's";
    EXPECT_TRUE(dialogs->messages().empty());

    focus(inPanel);
    QTest::keyClicks(inPanel, QStringLiteral("cd"));
    // leavePanel returns whether the panel may be left. No gives false and keeps the typing, so
    // the next call asks again; Yes gives true and drops it, so the third call asks nothing and
    // the count stays at two.
    dialogs->answerMessage(DialogAnswer::No);
    EXPECT_FALSE(leavePanel(panel));
    dialogs->answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(leavePanel(panel));
    EXPECT_EQ(dialogs->messages().size(), 2u);
    EXPECT_TRUE(leavePanel(panel)) << "left once, the panel's typing is dropped";
    EXPECT_EQ(dialogs->messages().size(), 2u);
    EXPECT_TRUE(form.hasUnsavedChanges()) << "the window's own typing stays";
}

// Typing a save would not store is no work: a box of a panel marked as a search or a filter (made
// before the mark or after it), and a box that shows again what it showed before the typing,
// erased by the clerk or emptied by the program. A box the program changed to something else
// still holds work.
TEST_F(FormBaseTest, TypingNoSaveWouldStoreIsNoWork)
{
    auto* filters = new QFrame(&form);
    auto* before = new QLineEdit(filters);
    form.layout()->addWidget(filters);
    // The mark is set on the container and must reach the box already in it as well as the one
    // created on the next line.
    holdsNoWork(filters);
    auto* after = new QLineEdit(filters);
    // What counts is the text now against the text before the typing, not the number of keys
    // pressed. With "12" loaded, typing "ab" gives "12ab" and two Backspaces bring back "12": no
    // work. A box that was empty, got "5" and was then set to "5,00" by the program differs from
    // its start: work.
    const struct {
        const char* how;
        std::function<void()> type;
        bool work;
    } cases[] = {
        {"a filter box made before the panel was marked", [&] { focus(before); QTest::keyClicks(before, QStringLiteral("alfa")); }, false},
        {"a filter box made after the panel was marked", [&] { focus(after); QTest::keyClicks(after, QStringLiteral("01/03")); }, false},
        {"letters erased again", [this] {
             form.first->setText(QStringLiteral("12"));
             form.markSaved(); // "12" loaded
             focus(form.first);
             QTest::keyClicks(form.first, QStringLiteral("ab"));
             QTest::keyClick(form.first, Qt::Key_Backspace);
             QTest::keyClick(form.first, Qt::Key_Backspace);
         }, false},
        {"a box the program emptied", [this] { focus(form.first); QTest::keyClicks(form.first, QStringLiteral("1")); form.first->clear(); }, false},
        {"a combo the program emptied", [this] {
             focus(form.combo);
             QTest::keyClicks(form.combo->lineEdit(), QStringLiteral("7"));
             form.combo->setEditText(QString());
         }, false},
        {"notes the program emptied", [this] { focus(form.notes); QTest::keyClicks(form.notes, QStringLiteral("kd")); form.notes->clear(); }, false},
        {"a box the program wrote over", [this] { focus(form.first); QTest::keyClicks(form.first, QStringLiteral("5")); form.first->setText(QStringLiteral("5,00")); }, true},
        {"a box typed", [this] { focus(form.second); QTest::keyClicks(form.second, QStringLiteral("qz")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Brings the boxes that several cases share back to empty and makes that the saved state,
        // so a case is judged by its own typing.
        form.first->clear();
        form.combo->setEditText(QString());
        form.markSaved();
        ScopedDialogs dialogs;
        c.type();
        EXPECT_EQ(form.hasUnsavedChanges(), c.work);
        // An answer is queued only where a question is expected; the cases without work must get
        // by without one.
        if (c.work)
            dialogs->answerMessage(DialogAnswer::No);
        // The form itself is passed as the panel, so typing anywhere in it counts. With work the
        // queued No makes the result false after one question; without work it is true after none.
        EXPECT_EQ(leavePanel(&form), !c.work) << "leaving the window's face";
        EXPECT_EQ(dialogs->messages().size(), c.work ? 1u : 0u);
    }
    // Typed again after the program emptied it, the box holds work once more.
    form.markSaved();
    // The box is empty here. "1" is typed, the program clears it, and "2" is typed: the text
    // differs from the start again, so the clearing must not stop the box from being watched.
    focus(form.first);
    QTest::keyClicks(form.first, QStringLiteral("1"));
    form.first->clear();
    QTest::keyClicks(form.first, QStringLiteral("2"));
    EXPECT_TRUE(form.hasUnsavedChanges());
}

// The wheel over a combo or spin box without the focus scrolls the panel holding it and leaves
// its value; with the focus, it changes the value as it always did.
TEST(FormBaseWheel, TheWheelScrollsPastAnUnfocusedChoice)
{
    FormBase form;
    auto* layout = new QVBoxLayout(&form);
    auto* other = new QLineEdit;
    layout->addWidget(other);
    auto* scroll = new QScrollArea;
    auto* panel = new QWidget;
    auto* rows = new QVBoxLayout(panel);
    auto* combo = new ComboBox;
    // A combo that is not editable has no line edit, so the entry for it in the list of controls
    // below is null and is skipped.
    combo->setEditable(false);
    for (const char* origin : {"0 - Nacional", "1 - Estrangeira", "2 - Estrangeira - Adquirida no mercado interno"})
        combo->addItem(QString::fromUtf8(origin), 0);
    auto* spin = new QSpinBox;
    rows->addWidget(combo);
    rows->addWidget(spin);
    // Makes the panel much taller than the window, which is 300 high; otherwise the scroll bar
    // would have no range to move in.
    for (int row = 0; row < 40; ++row)
        rows->addWidget(new QLineEdit);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    form.resize(400, 300);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The focus goes to a box outside the scroll area, so neither the combo nor the spin box has
    // it when the wheel turns.
    other->setFocus();

    // Sends one wheel notch downwards (an angle delta of -120) to the centre of the control. Qt
    // passes a wheel event that a widget ignores on to its parent, which is how the scroll area
    // can receive it.
    const auto turn = [](QWidget* control) {
        const QPointF at = QRectF(control->rect()).center();
        QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
    };
    for (QWidget* control : std::initializer_list<QWidget*>{combo, combo->lineEdit(), spin}) {
        if (!control)
            continue;
        // Back to the top, so a value above zero afterwards can only come from this turn.
        scroll->verticalScrollBar()->setValue(0);
        turn(control);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(spin->value(), 0);
        EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the panel scrolled";
        // Qt's default focus policy lets combo and spin boxes take the focus from the wheel, so
        // this checks that merely scrolling past does not give it to them.
        EXPECT_FALSE(control->hasFocus());
    }
    combo->setFocus();
    turn(combo);
    EXPECT_EQ(combo->currentIndex(), 1) << "a focused combo still answers the wheel";
}

// Down on a combo emptied or typed into picks the first entry, whatever entry was picked before;
// on a combo showing its pick it moves to the next one, as Qt's combo does.
TEST_F(FormBaseTest, DownOnAComboWhoseTextIsNoEntryPicksTheFirst)
{
    for (const char* origin : {"0 - Nacional", "1 - Estrangeira", "2 - Estrangeira - Adquirida no mercado interno"})
        form.combo->addItem(QString::fromUtf8(origin), 0);
    QSignalSpy clicked(form.combo, &ComboBox::clicked);
    // In the shown column "" empties the text, while nullptr leaves the picked entry's text alone.
    // With entry 1 picked and "Es" typed over it, a plain step down would give entry 2, but the
    // text matches no entry and so the first is expected. With entry 0 still showing, Down moves
    // to entry 1.
    const struct {
        int pickedBefore;
        const char* shown;
        const char* afterDown;
    } cases[] = {{1, "", "0 - Nacional"}, {2, "", "0 - Nacional"}, {1, "Es", "0 - Nacional"}, {-1, "", "0 - Nacional"},
                 {0, nullptr, "1 - Estrangeira"}};
    focus(form.combo);
    for (const auto& c : cases) {
        if (c.pickedBefore >= 0)
            testing_support::pick(form.combo, form.combo->itemText(c.pickedBefore));
        else
            form.combo->setCurrentIndex(-1);
        if (c.shown)
            form.combo->setEditText(QString::fromUtf8(c.shown));
        // Drops whatever the preparation emitted, so the count covers the Down key alone.
        clicked.clear();
        QTest::keyClick(form.combo, Qt::Key_Down);
        EXPECT_EQ(form.combo->currentText(), QString::fromUtf8(c.afterDown)) << c.pickedBefore << " " << (c.shown ? c.shown : "-");
        EXPECT_EQ(clicked.count(), 1) << "a pick by the keyboard is a pick";
    }
}

TEST_F(FormBaseTest, TextBoxesDropNulCharactersHoweverTheyArrive)
{
    // One NUL sits between letters and one at the end, so a text merely cut at the first NUL would
    // read "ab" instead of the expected "abc".
    const QString withNul = QStringLiteral("ab") + QChar::Null + QStringLiteral("c") + QChar::Null;
    // Created after the form was shown, so the pasting case also covers a box that joined late.
    auto* late = new QLineEdit(&form);
    form.layout()->addWidget(late);
    late->show();
    struct Case {
        const char* how;
        std::function<void()> put;
        std::function<QString()> read;
    };
    // The inserting case checks the cursor as well. With "12" and the cursor after the 1, the
    // insertion gives "1abc2", and the "!" that follows must land right after the c: "1abc!2".
    const std::vector<Case> cases {
        {"set by the program", [&] { form.first->setText(withNul); }, [&] { return form.first->text(); }},
        {"inserted at the cursor",
         [&] {
             form.second->setText(QStringLiteral("12"));
             form.second->setCursorPosition(1);
             form.second->insert(withNul);
             form.second->insert(QStringLiteral("!"));
         },
         [&] { return form.second->text(); }},
        {"pasted",
         [&] {
             QApplication::clipboard()->setText(withNul);
             late->setFocus();
             late->paste();
         },
         [&] { return late->text(); }},
        {"in a combo box's editor", [&] { form.combo->setEditText(withNul); }, [&] { return form.combo->currentText(); }},
        {"in a multi-line editor", [&] { form.notes->setPlainText(withNul); }, [&] { return form.notes->toPlainText(); }},
    };
    // Matched to the cases by index, so both lists must keep the same order and length.
    const std::vector<QString> expected {QStringLiteral("abc"), QStringLiteral("1abc!2"), QStringLiteral("abc"),
                                         QStringLiteral("abc"), QStringLiteral("abc")};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].put();
        EXPECT_EQ(cases[i].read(), expected[i]) << cases[i].how;
    }
}

// A panel's own way out over typed work, pressed as the window system presses it (the mouse
// pressed and let go on it, Space let go on it while it holds the focus), the question answered
// in Qt's own box with the mouse: Yes leaves at once through the button's own click, No keeps the
// panel and what was typed.
TEST(FormBaseInMdi, YesOnAPanelsWayOutLeavesAtOnce)
{
    // Both presses include the release, because a push button emits clicked when the mouse button
    // or Space is let go. Space also needs the button to hold the focus first.
    const std::vector<std::pair<const char*, std::function<void(QPushButton*)>>> presses {
        {"the mouse", [](QPushButton* way) { QTest::mouseClick(way, Qt::LeftButton, {}, way->rect().center()); }},
        {"Space", [](QPushButton* way) {
             way->setFocus(Qt::TabFocusReason);
             QTest::keyClick(way, Qt::Key_Space);
         }},
    };
    for (const auto& [how, press] : presses) {
        // Each answer gets a new area, form and panel, so the run with Yes does not depend on what
        // the run with No left behind.
        for (const DialogAnswer answer : {DialogAnswer::No, DialogAnswer::Yes}) {
            SCOPED_TRACE(std::string(how) + (answer == DialogAnswer::Yes ? ", Sim" : ", Não"));
            testing_support::QuestionsOnScreen dialogs;
            QMdiArea area;
            auto* window = new SampleForm;
            auto* panel = new QFrame(window);
            auto* box = new QLineEdit(panel);
            auto* back = new QPushButton(QStringLiteral("VOLTAR"), panel);
            auto* panelLayout = new QVBoxLayout(panel);
            panelLayout->addWidget(box);
            panelLayout->addWidget(back);
            window->layout()->addWidget(panel);
            int left = 0;
            // The handler only counts and hides; it asks nothing itself. The question therefore
            // has to come before clicked reaches it, and No has to keep the click from arriving at
            // all.
            QObject::connect(back, &QPushButton::clicked, panel, [&left, panel] {
                ++left;
                panel->hide();
            });
            QMdiSubWindow* frame = area.addSubWindow(window);
            area.resize(600, 500);
            area.show();
            frame->show();
            QApplication::setActiveWindow(&area);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
            box->setFocus();
            const QString typed = testing_support::randomLetters(6, 4242);
            QTest::keyClicks(box, typed);

            dialogs->answerMessage(answer);
            press(back);
            // Lets events posted during the press run before anything is counted.
            QApplication::processEvents();
            ASSERT_EQ(dialogs->messages().size(), 1u);
            EXPECT_EQ(dialogs->messages().back().text, QStringLiteral("Deseja sair sem salvar?"));
            // The queued answer was used up, so it was this question that received it.
            EXPECT_EQ(dialogs->pendingAnswers(), 0u);
            if (answer == DialogAnswer::Yes) {
                // Exactly one: the click must not be lost to the question, nor delivered a second
                // time once it is answered.
                EXPECT_EQ(left, 1) << "Yes did not leave";
                EXPECT_FALSE(panel->isVisible());
            } else {
                EXPECT_EQ(left, 0) << "No left";
                EXPECT_TRUE(panel->isVisible());
                EXPECT_EQ(box->text(), typed);
            }
        }
    }
}
