#include "platform/widgets/BoxLeaving.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/PanelLeaving.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace platform {

namespace {

enum class Leaving { No, Now, OnceTheMenuCloses };

// The reasons Qt gives a move of the clerk's hand to another control of the window.
bool toAnotherControl(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

// The open list of a combo, with its view: a window of its own, made by the combo.
const QWidget* listOf(const QWidget* box)
{
    const auto* combo = qobject_cast<const QComboBox*>(box);
    return combo && combo->view() ? combo->view()->window() : nullptr;
}

// A popup the box made for itself (its list, its context menu): a window of its own whose
// parent is the box or inside it.
bool ownPopup(const QWidget* box, const QWidget* popup)
{
    for (const QWidget* up = popup; up; up = up->parentWidget()) {
        if (up == box)
            return true;
    }
    return false;
}

// The sub-window of the main window's area the box sits in; nullptr outside one.
const QMdiSubWindow* subWindowOf(const QWidget* box)
{
    for (const QWidget* up = box; up; up = up->parentWidget()) {
        if (const auto* frame = qobject_cast<const QMdiSubWindow*>(up))
            return frame;
    }
    return nullptr;
}

// The window a control belongs to for the clerk: the sub-window of the main window's area it sits
// in, or else its own window.
const QWidget* ownWindowOf(const QWidget* widget)
{
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (up->isWindow() || qobject_cast<const QMdiSubWindow*>(up))
            return up;
    }
    return nullptr;
}

// A press on a way out of the box's own window: its frame (the title bar's ✕, which hands the
// focus back to the box at once) or a way-out button of that window, not of another sub-window
// of the main window's area, which the clerk leaves the box for.
bool pressedWayOut(const QWidget* box, const QWidget* to, Qt::FocusReason reason)
{
    if (reason != Qt::MouseFocusReason || !to)
        return false;
    if (qobject_cast<const QMdiSubWindow*>(to) && to->isAncestorOf(box))
        return true;
    const auto* button = qobject_cast<const QAbstractButton*>(to);
    return button && ownWindowOf(button) == ownWindowOf(box) && isWayOut(button);
}

// The way out whose press took the focus last, until its question is answered.
QPointer<QWidget>& wayOutPressed()
{
    static QPointer<QWidget> way;
    return way;
}

// The control a window last held the focus in, way-out buttons aside: where the clerk was in it.
class LastFocus : public QObject {
public:
    explicit LastFocus(QWidget* window)
        : QObject(window)
    {
        setObjectName(QStringLiteral("platform_last_focus"));
    }
    QPointer<QWidget> control;
};

LastFocus* lastFocusOf(const QWidget* window, bool make)
{
    auto* kept = window->findChild<LastFocus*>(QStringLiteral("platform_last_focus"), Qt::FindDirectChildrenOnly);
    if (!kept && make)
        kept = new LastFocus(const_cast<QWidget*>(window));
    return kept;
}

Leaving leavingOf(const QWidget* box, const QFocusEvent& event)
{
    // A box hidden as it loses the focus goes with its window or panel (a close after the clerk
    // chose to leave, a log-off): nobody is left there to answer what its routine would ask.
    if (!box || !box->isVisible())
        return Leaving::No;
    const QWidget* list = listOf(box);
    if (list && list != box && list->isVisible())
        return Leaving::No;
    // Qt names the new focus before it tells the box it lost it.
    const QWidget* to = QApplication::focusWidget();
    if (to && to != box && (box->isAncestorOf(to) || (list && list != box && list->isAncestorOf(to))))
        return Leaving::No;
    const Qt::FocusReason reason = event.reason();
    if (pressedWayOut(box, to, reason))
        return Leaving::No;
    if (toAnotherControl(reason))
        return Leaving::Now;
    switch (reason) {
    case Qt::MenuBarFocusReason:
        // Alt, a menu's letter, Esc out of an open menu: the menu bar holds the focus.
        return Leaving::OnceTheMenuCloses;
    case Qt::PopupFocusReason: {
        // A menu opened with the mouse takes the keys while the box keeps the focus by name.
        const QWidget* popup = QApplication::activePopupWidget();
        return popup && !ownPopup(box, popup) ? Leaving::OnceTheMenuCloses : Leaving::No;
    }
    case Qt::ActiveWindowFocusReason: {
        // Another window of the program came forward: one the program opened over the box (a
        // message box, a question, a file dialog) is modal; any other the clerk brought forward.
        // The program losing the front to another program is no leaving: the clerk comes back
        // to the box as it was; nor is a popup (a list) the window system activates late.
        const QWidget* active = QApplication::activeWindow();
        const bool another = active && active != box->window() && active->isVisible() && active->windowType() != Qt::Popup;
        return another && !QApplication::activeModalWidget() ? Leaving::Now : Leaving::No;
    }
    default:
        break;
    }
    // The program's own setFocus gives no reason of the hand; another sub-window of the main
    // window brought forward (Ctrl+Tab, the window menu) gives the same, but the box's own
    // sub-window is no longer the active one.
    const QMdiSubWindow* frame = subWindowOf(box);
    return frame && !(frame->windowState() & Qt::WindowActive) ? Leaving::Now : Leaving::No;
}

// The press that left a box for a chooser, when the box's routine put a question or a message
// before the clerk: the hand that pressed answered it, and is elsewhere by the time the press
// reaches the chooser. It does not go on to open the chooser's list then, which the clerk's next
// press on its arrow would only close again: it is spent on the question, and that next press
// opens the list. The press reaches the chooser at once after the routine, or never.
class SpentPress : public QObject {
public:
    explicit SpentPress(QWidget* chooser)
        : QObject(chooser)
    {
        chooser->installEventFilter(this);
        QTimer::singleShot(0, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        deleteLater();
        return true;
    }
};

// Where the clerk's hand went as it left the box (the control pressed, or the one Tab reached),
// kept across the routine the leaving runs. A question or message the routine shows takes the
// focus into its own window, and once it closes the window system gives the front back as it
// pleases: on some displays to no window at all, so the keys reach nothing and the press that
// left the box is lost, on others to another control. The box's window then gets the front back
// and the hand's control the focus, unless the routine itself moved the focus on purpose after
// its question (a value refused keeps the clerk in its box, a fill-in goes on to the box after
// it) or brought another window of its own forward.
class HandFollowed : public QObject {
public:
    explicit HandFollowed(QWidget* box)
        : m_window(box->window())
    {
        QWidget* to = QApplication::focusWidget();
        if (to && to != box && to->window() == m_window)
            m_to = to;
        qApp->installEventFilter(this);
    }

    ~HandFollowed() override { qApp->removeEventFilter(this); }

    // After the routine: the front and the focus back, when a window of the routine took them.
    void settle()
    {
        qApp->removeEventFilter(this);
        if (!m_window || !m_over)
            return;
        if (QWidget* front = QApplication::activeWindow(); front && front != m_window)
            return;
        if (!QApplication::activeWindow())
            m_window->activateWindow();
        // The window's own choice of focus, made since its question closed, stands.
        if (m_window->focusWidget() != m_focusAfterQuestion)
            return;
        if (!m_to || m_to->window() != m_window || !m_to->isVisible() || !m_to->isEnabled() || !(m_to->focusPolicy() & Qt::ClickFocus))
            return;
        if (QApplication::focusWidget() != m_to)
            m_to->setFocus(Qt::OtherFocusReason);
    }

    // After the routine of a leaving by a press: a press on a chooser is spent on the question or
    // message the routine showed (SpentPress).
    void spendThePressOnAChooser()
    {
        if (m_over && m_to && qobject_cast<QComboBox*>(m_to.data()))
            new SpentPress(m_to);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn && m_window && widget->window() != m_window) {
            m_over = widget->window();
        } else if (event->type() == QEvent::Hide && widget == m_over && m_window) {
            // What the window holds as its focus as the question goes: the routine may move it.
            m_focusAfterQuestion = m_window->focusWidget();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_to;
    // The last window the routine showed over the box's (a question, a message), gone by the
    // time the routine ends: only compared, never used.
    const QWidget* m_over = nullptr;
    QPointer<QWidget> m_focusAfterQuestion;
};

class LeavingWatch : public QObject {
public:
    LeavingWatch(QWidget* box, std::function<void()> routine)
        : QObject(box)
        , m_routine(std::move(routine))
    {
        setObjectName(QStringLiteral("platform_leaving_watch"));
    }

    // A leaving for a menu not run yet: the save runs it now, in its place.
    void runPending()
    {
        if (std::exchange(m_pending, false))
            m_routine();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::FocusOut) {
            auto* box = static_cast<QWidget*>(watched);
            const auto* focusOut = static_cast<QFocusEvent*>(event);
            switch (leavingOf(box, *focusOut)) {
            case Leaving::Now: {
                m_pending = false;
                HandFollowed hand(static_cast<QWidget*>(watched));
                m_routine();
                hand.settle();
                if (focusOut->reason() == Qt::MouseFocusReason)
                    hand.spendThePressOnAChooser();
                break;
            }
            case Leaving::OnceTheMenuCloses:
                m_pending = true;
                QTimer::singleShot(0, this, &LeavingWatch::runOnceNoMenuIsOpen);
                break;
            case Leaving::No:
                break;
            }
        } else if (watched == m_menu && event->type() == QEvent::Hide) {
            m_menu->removeEventFilter(this);
            m_menu = nullptr;
            // After the menu's own work: a chosen entry runs before the routine's messages.
            QTimer::singleShot(0, this, &LeavingWatch::runOnceNoMenuIsOpen);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void runOnceNoMenuIsOpen()
    {
        if (!m_pending)
            return;
        if (QWidget* menu = QApplication::activePopupWidget()) {
            if (menu != m_menu) {
                if (m_menu)
                    m_menu->removeEventFilter(this);
                m_menu = menu;
                m_menu->installEventFilter(this);
            }
            return;
        }
        // Back in the box from the menu bar with nothing chosen: the clerk never left it.
        const auto* box = static_cast<QWidget*>(parent());
        if (const QWidget* focus = QApplication::focusWidget(); focus && (focus == box || box->isAncestorOf(focus))) {
            m_pending = false;
            return;
        }
        runPending();
    }

    std::function<void()> m_routine;
    bool m_pending = false;
    QPointer<QWidget> m_menu;
};

} // namespace

void backInTheBoxLeftForAWayOut(QWidget* focusAsked)
{
    QWidget* way = std::exchange(wayOutPressed(), nullptr);
    QWidget* box = nullptr;
    if (way && way->isVisible() && way->window()->focusWidget() == way) {
        // Only while the way out pressed still holds its window's focus (the program may have
        // moved it on purpose since): the window it was pressed in keeps the clerk, at the
        // control they were in there.
        const LastFocus* kept = lastFocusOf(ownWindowOf(way), false);
        box = kept ? kept->control.data() : nullptr;
        if (box && ownWindowOf(box) != ownWindowOf(way))
            box = nullptr;
    } else if (focusAsked) {
        // A key (Esc, Ctrl+F4) or the frame's ✕: the clerk stays at the control holding the
        // focus as the question came, or where they were in the window whose frame took it.
        box = focusAsked;
        if (qobject_cast<QMdiSubWindow*>(box)) {
            const LastFocus* kept = lastFocusOf(box, false);
            box = kept ? kept->control.data() : nullptr;
        }
    }
    if (!box || !box->isVisible() || !box->isEnabled())
        return;
    // The question's box gone, the window system may give the front to no window at all.
    if (QApplication::activeWindow() != box->window())
        box->window()->activateWindow();
    if (QApplication::focusWidget() != box)
        box->setFocus(Qt::OtherFocusReason);
}

bool clerkLeaves(const QWidget* box, const QFocusEvent& event)
{
    return leavingOf(box, event) != Leaving::No;
}

namespace detail {

void noteFocusIn(QWidget* control, const QFocusEvent& event)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    if (button && isWayOut(button)) {
        if (event.reason() == Qt::MouseFocusReason)
            wayOutPressed() = control;
        return;
    }
    // A window itself, or a popup's (a combo's open list): no place the clerk works in.
    if (control->isWindow() || qobject_cast<const QMdiSubWindow*>(control) || control->window()->windowType() == Qt::Popup)
        return;
    lastFocusOf(ownWindowOf(control), true)->control = control;
}

void watchLeaving(QWidget* box, std::function<void()> routine)
{
    box->installEventFilter(new LeavingWatch(box, std::move(routine)));
}

void runPendingLeavings(QWidget* part)
{
    if (!part)
        return;
    for (QObject* child : part->findChildren<QObject*>(QStringLiteral("platform_leaving_watch")))
        if (auto* watch = dynamic_cast<LeavingWatch*>(child))
            watch->runPending();
}

} // namespace detail

void onClerkLeaving(QWidget* box, std::function<void()> routine)
{
    if (!box)
        return;
    if (auto* combo = qobject_cast<ComboBox*>(box)) {
        QObject::connect(combo, &ComboBox::left, combo, std::move(routine));
        return;
    }
    detail::watchLeaving(box, std::move(routine));
}

} // namespace platform
