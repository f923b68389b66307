// The wheel as a user turns it, in the main window at 1366×768: over a combo or spin box that
// does not hold the focus it scrolls the panel under it, changes nothing and gives no focus.
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using testing_support::Screens;

// The point of the main window where the wheel reaches the control: the control scrolled into
// view first, as a user scrolls to it, then its middle or, where another part of the window lies
// over that, the first point of it left uncovered on the screen. Nothing when the window covers
// all of it; under then names what covers its middle.
std::optional<QPoint> pointOver(QWidget* control, QWidget*& under)
{
    static_cast<void>(testing_support::usableOnScreen(control));
    QWidget* top = control->window();
    const QRect area = control->rect();
    const QRect screen(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    under = top->childAt(control->mapTo(top, area.center()));
    std::vector<QPoint> points { area.center() };
    for (int x = 1; x < 4; ++x)
        for (int y = 1; y < 4; ++y)
            points.emplace_back(area.left() + area.width() * x / 4, area.top() + area.height() * y / 4);
    for (const QPoint& point : points) {
        const QPoint at = control->mapTo(top, point);
        QWidget* there = top->childAt(at);
        if (screen.contains(at) && (there == control || control->isAncestorOf(there)))
            return at;
    }
    return std::nullopt;
}

// The wheel turned as the platform turns it: given to the main window's screen window at the
// point, from where Qt hands it to whatever child lies under the pointer (an editable combo's
// line edit, a spin box's editor).
void turnWheelAt(QWidget* top, const QPoint& at, int notches)
{
    QWheelEvent wheel(QPointF(at), QPointF(top->mapToGlobal(at)), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Handed over as QTest hands its keys and clicks: sendEvent() would mark it as the program's
    // own, and Qt passes such a wheel to no parent (a spin box's editor never to the spin box).
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(top->windowHandle(), &wheel);
    QApplication::processEvents();
}

QScrollArea* scrollingPanelOf(QWidget* control)
{
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            return scroll;
    return nullptr;
}

QString valueOf(QWidget* control)
{
    // The entry's place with its text: a list may hold the same text twice.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return QString::number(combo->currentIndex()) + u": "_s + combo->currentText();
    return static_cast<QAbstractSpinBox*>(control)->text();
}

bool holdsFocus(const QWidget* control)
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

std::string wheelNameOf(const QWidget* widget)
{
    return widget ? widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")" : "nothing";
}

// The focus where a user left it, away from the control: in the window's first box a user types
// into, or else its first other control that takes the focus; nullptr when there is none.
QWidget* focusAwayFrom(QWidget* window, QWidget* control)
{
    QList<QWidget*> away;
    for (QLineEdit* box : testing_support::typingBoxes(window))
        away << box;
    for (QWidget* other : window->findChildren<QWidget*>())
        if (other->isVisible() && other->isEnabled() && (other->focusPolicy() & Qt::TabFocus))
            away << other;
    for (QWidget* other : away) {
        if (other == control || control->isAncestorOf(other) || other->isAncestorOf(control))
            continue;
        other->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (QApplication::focusWidget() == other)
            return other;
    }
    return nullptr;
}

// The combos and spin boxes shown in the part, a choice in each combo that holds any.
QList<QWidget*> choicesShown(QWidget* part)
{
    QList<QWidget*> choosers;
    for (QComboBox* combo : part->findChildren<QComboBox*>())
        choosers << combo;
    for (QAbstractSpinBox* spin : part->findChildren<QAbstractSpinBox*>())
        choosers << spin;
    choosers.removeIf([](const QWidget* control) { return !control->isVisible() || !control->isEnabled(); });
    for (QWidget* control : choosers)
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->count() > 1 && combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
    return choosers;
}

// Turns the wheel a notch down, two up and three down over every shown combo and spin box of the
// part, at the point of the window where a user sees it, the focus elsewhere: none changes, none
// takes the focus, the focus stays exactly where the user left it. Returns how many were tried;
// those whose panel scrolled under the wheel are counted in scrolled.
int wheelOverEveryChoice(QWidget* window, QWidget* part, const std::string& where, int& scrolled)
{
    int tried = 0;
    for (QWidget* control : choicesShown(part)) {
        const std::string name = where + ": " + control->objectName().toStdString();
        QWidget* focused = focusAwayFrom(window, control);
        EXPECT_NE(focused, nullptr) << name << ": nothing else in the window takes the focus";
        QWidget* under = nullptr;
        const std::optional<QPoint> at = pointOver(control, under);
        // A control no point of the screen reaches lies under another part of its window.
        if (!at) {
            ADD_FAILURE() << name << ": no point of the screen reaches it";
            continue;
        }
        const QString before = valueOf(control);
        QScrollArea* scroll = scrollingPanelOf(control);
        const int shownAt = scroll ? scroll->verticalScrollBar()->value() : 0;
        for (int notches : { 1, -2, 3 }) {
            // The panel scrolled under the wheel: the pointer lies over whatever came under it.
            const std::optional<QPoint> now = notches == 1 ? at : pointOver(control, under);
            if (!now)
                break;
            turnWheelAt(control->window(), *now, notches);
            EXPECT_EQ(valueOf(control), before) << name << ": the wheel changed it";
            EXPECT_FALSE(holdsFocus(control)) << name << ": the wheel gave it the focus";
            EXPECT_EQ(QApplication::focusWidget(), focused)
                << name << ": the wheel moved the focus from " << wheelNameOf(focused) << " to " << wheelNameOf(QApplication::focusWidget());
        }
        if (scroll && (scroll->verticalScrollBar()->maximum() == 0 || scroll->verticalScrollBar()->value() != shownAt))
            ++scrolled;
        ++tried;
    }
    return tried;
}

// The focused combo turns its choice under the wheel, as in any program: the part's first combo
// of more than one entry, given the focus as Tab gives it. True when the part has one.
bool wheelTurnsFocusedCombo(QWidget* part, const std::string& where)
{
    for (QWidget* control : choicesShown(part)) {
        auto* combo = qobject_cast<QComboBox*>(control);
        if (!combo || combo->count() < 2)
            continue;
        const std::string name = where + ": " + combo->objectName().toStdString();
        QWidget* under = nullptr;
        const std::optional<QPoint> at = pointOver(combo, under);
        if (!at)
            continue;
        combo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(holdsFocus(combo)) << name;
        const QString before = valueOf(combo);
        // Down from the first entry, up from the last.
        turnWheelAt(combo->window(), *at, combo->currentIndex() + 1 < combo->count() ? 1 : -1);
        EXPECT_NE(valueOf(combo), before) << name << ": the wheel did not turn the focused combo";
        EXPECT_TRUE(holdsFocus(combo)) << name;
        return true;
    }
    return false;
}

// The wheel over an unfocused combo or spin box changes nothing and gives no focus, in every
// window the menu opens and every panel its buttons and lists open, found by walking them with a
// stored document of each kind (the invoice's item editor, the quotation's line, the title's
// detail and its settlement, the partner's record …). Over a focused combo it turns it.
TEST_F(Screens, TheWheelScrollsPanelsAndChoosesNothing)
{
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<testing_support::FoundPanel> panels = walkEveryPanel(walk);
    int tried = 0;
    int scrolled = 0;
    int turned = 0;
    for (const testing_support::FoundPanel& panel : panels) {
        SCOPED_TRACE(panel.describe());
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> part;
        QPointer<QWidget> window = walk.reach(panel, part);
        ASSERT_FALSE(window.isNull());
        ASSERT_FALSE(part.isNull()) << "the walk's steps no longer show the panel";
        tried += wheelOverEveryChoice(window, part, panel.describe(), scrolled);
        // A few of them focused, the first panels' that have one.
        if (turned < 8 && wheelTurnsFocusedCombo(part, panel.describe()))
            ++turned;
    }
    walk.closeAll();
    EXPECT_GT(tried, 0);
    EXPECT_GT(scrolled, 0) << "the wheel scrolled no panel";
    EXPECT_GT(turned, 0) << "no focused combo was turned";
}

} // namespace
