#include "platform/widgets/PanelRoom.h"

#include "platform/widgets/FormBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace platform {

namespace {

class ListYields : public QObject {
public:
    ListYields(QWidget* panel, QAbstractItemView* list, int rows)
        : QObject(panel)
        , m_list(list)
        , m_rows(rows)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_list || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
            return false;
        if (event->type() == QEvent::Hide) {
            m_list->setMaximumHeight(QWIDGETSIZE_MAX);
            return false;
        }
        const int line = m_list->fontMetrics().height();
        const int row = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : line + 8;
        // The column header, the rows and the list's frame.
        m_list->setMaximumHeight(line + 10 + m_rows * row + 2 * m_list->frameWidth());
        static_cast<void>(watched);
        return false;
    }

private:
    QPointer<QAbstractItemView> m_list;
    int m_rows;
};

// Once the layouts have placed the panel that just opened.
void scrollOnceSettled(QWidget* opened, QScrollArea* scrolled)
{
    QTimer::singleShot(0, scrolled, [area = QPointer<QScrollArea>(scrolled), panel = QPointer<QWidget>(opened)] {
        if (area && panel && panel->isVisible())
            scrollPanelIntoView(panel, area);
    });
}

// Boxes to fill and a button to confirm or leave them: an entry, not a banner or a label.
bool isPanel(const QWidget* widget)
{
    bool boxes = false;
    bool buttons = false;
    for (const QWidget* child : widget->findChildren<QWidget*>()) {
        boxes = boxes || qobject_cast<const QLineEdit*>(child) || qobject_cast<const QComboBox*>(child)
            || qobject_cast<const QAbstractSpinBox*>(child) || qobject_cast<const QPlainTextEdit*>(child)
            || qobject_cast<const QTextEdit*>(child);
        buttons = buttons || qobject_cast<const QAbstractButton*>(child);
        if (boxes && buttons)
            return true;
    }
    return false;
}

// The scroll area whose contents hold the widget (never the contents themselves), if any.
QScrollArea* scrollAreaHolding(QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area->widget() && area->widget() != widget && area->widget()->isAncestorOf(widget) ? area : nullptr;
    }
    return nullptr;
}

// A box the user types into or picks in: where a panel's work starts.
bool isBox(const QWidget* widget)
{
    if (auto* box = qobject_cast<const QLineEdit*>(widget))
        return !box->isReadOnly() && !qobject_cast<const QComboBox*>(box->parentWidget())
            && !qobject_cast<const QAbstractSpinBox*>(box->parentWidget());
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return qobject_cast<const QComboBox*>(widget) != nullptr;
}

// The layout among those below `layout` that places the widget itself; nullptr when none does.
const QLayout* placingLayout(const QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int item = 0; item < layout->count(); ++item)
        if (const QLayout* found = placingLayout(layout->itemAt(item)->layout(), widget))
            return found;
    return nullptr;
}

// A list's paging box ("Registros a Exibir"), known by its tip or the label before it: it sets
// how many rows a list shows, no work of the panel's.
bool pagesAList(const QWidget* box)
{
    static const QString paging = QStringLiteral("REGISTROS A EXIBIR");
    if (box->toolTip().trimmed().toUpper().startsWith(paging))
        return true;
    const QLayout* layout = box->parentWidget() ? placingLayout(box->parentWidget()->layout(), box) : nullptr;
    const int at = layout ? layout->indexOf(box) : -1;
    const auto* label = at > 0 ? qobject_cast<const QLabel*>(layout->itemAt(at - 1)->widget()) : nullptr;
    return label && label->text().trimmed().toUpper().startsWith(paging);
}

bool takesFocus(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && isBox(widget) && !pagesAList(widget);
}

// Every scroll area of the panel (the panel itself included) back at its top and its left.
void scrollToTopInside(QWidget* panel)
{
    QList<QScrollArea*> areas = panel->findChildren<QScrollArea*>();
    if (auto* itself = qobject_cast<QScrollArea*>(panel))
        areas.append(itself);
    for (QScrollArea* area : areas) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
    }
}

// Whether the panel is in the window the user works in: a window of the main window's area that
// another one has since come before (a viewer it opened) keeps out of the way.
bool inActiveWindow(const QWidget* panel)
{
    for (const QWidget* w = panel; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<const QMdiSubWindow*>(w))
            return !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame;
    return true;
}

// The control the user sees holding the focus: a combo for its own line.
QWidget* shownHolder(QWidget* focused)
{
    if (auto* combo = focused ? qobject_cast<QComboBox*>(focused->parentWidget()) : nullptr; combo && combo->lineEdit() == focused)
        return combo;
    return focused;
}

// The box holding the focus in the panel's window, if any.
QWidget* focusedBoxIn(const QWidget* window)
{
    QWidget* focused = shownHolder(QApplication::focusWidget());
    return focused && focused->window() == window && isBox(focused) && !pagesAList(focused) ? focused : nullptr;
}

// Whether the focus is in a box of a panel that opened together with this one (or with the panel
// holding it), in one step, and is still open (the order picked in one fills the item's entry
// beside it): both are one entry, and the user's choice goes on where it is.
bool atWorkInCompanion(const QWidget* panel, const QList<QList<QPointer<QWidget>>>& together)
{
    const QWidget* focused = focusedBoxIn(panel->window());
    if (!focused || panel->isAncestorOf(focused))
        return false;
    for (const QList<QPointer<QWidget>>& step : together) {
        // The panel, or the one holding it (a group it shows as the choice goes on).
        const auto holder = std::find_if(step.begin(), step.end(),
            [panel](const QPointer<QWidget>& opened) { return opened && (opened == panel || opened->isAncestorOf(panel)); });
        if (holder == step.end())
            continue;
        for (const QPointer<QWidget>& companion : step)
            if (companion && companion != *holder && companion->isVisible() && companion->isAncestorOf(focused))
                return true;
    }
    return false;
}

// The first of the panel's widgets that qualify, as the user reads the panel: the topmost row
// first (controls of one row differ by a few pixels), and in the row the leftmost.
QWidget* firstAsRead(QWidget* panel, const std::function<bool(const QWidget*)>& qualifies)
{
    constexpr int kRow = 8;
    QWidget* first = nullptr;
    QPoint firstAt;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (!qualifies(w))
            continue;
        const QPoint at = w->mapTo(panel, QPoint(0, 0));
        if (!first || at.y() < firstAt.y() - kRow || (at.y() <= firstAt.y() + kRow && at.x() < firstAt.x())) {
            first = w;
            firstAt = at;
        }
    }
    return first;
}

// The first list the user reads in the window, for a window with no box.
QWidget* firstListOf(QWidget* content)
{
    return firstAsRead(content, [](const QWidget* w) {
        return qobject_cast<const QAbstractItemView*>(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    });
}

// A window just opened keeps the focus where it put it in a box of its own; otherwise (on a
// choice, a button, a tab, a list's paging box or nowhere) the focus goes to its first box, or,
// with no box, to its first list.
void focusWhereTheWindowStarts(QWidget* content)
{
    if (!inActiveWindow(content))
        return;
    QWidget* focused = shownHolder(content->window()->focusWidget());
    const bool inside = focused && (focused == content || content->isAncestorOf(focused));
    if (inside && isBox(focused) && !pagesAList(focused))
        return;
    if (QWidget* first = firstBoxOf(content)) {
        first->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (inside && qobject_cast<QAbstractItemView*>(focused))
        return;
    if (QWidget* list = firstListOf(content))
        list->setFocus(Qt::OtherFocusReason);
}

// The panel at its top, with the focus in its first box, whatever was shown before it, unless
// the window put the focus inside the panels it opened itself.
void openAtTop(QWidget* panel, const QList<QList<QPointer<QWidget>>>& together, bool focusKept)
{
    scrollToTopInside(panel);
    if (focusKept || !inActiveWindow(panel) || atWorkInCompanion(panel, together))
        return;
    if (QWidget* first = firstBoxOf(panel); first && !first->hasFocus())
        first->setFocus(Qt::OtherFocusReason);
}

// A page of a tab widget: the user turns to it, and it keeps its place and its focus.
bool isTabPage(const QWidget* widget)
{
    const auto* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget());
    return stack && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

int depthOf(const QWidget* widget)
{
    int depth = 0;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        ++depth;
    return depth;
}

class ScrollsOpeningPanels : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window of its own (a search the windows open) as it shows.
        if (event->type() == QEvent::Show && qobject_cast<FormBase*>(watched) && static_cast<QWidget*>(watched)->isWindow()) {
            startsWhenSettled(static_cast<QWidget*>(watched));
            return false;
        }
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            noteFocusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
            return false;
        }
        // Sent when a widget is shown on its own, not with its window.
        if (event->type() != QEvent::ShowToParent || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        noteTurning(widget);
        // A window of the main window's area, once its own opening steps are over.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget); frame && frame->widget()) {
            startsWhenSettled(frame->widget());
            return false;
        }
        if (widget->isWindow() || !widget->isVisible() || !widget->window()->isVisible() || isTabPage(widget) || !isPanel(widget))
            return false;
        opened(widget);
        return false;
    }

    static void startsWhenSettled(QWidget* content)
    {
        QTimer::singleShot(0, content, [window = QPointer<QWidget>(content)] {
            if (window && window->isVisible())
                focusWhereTheWindowStarts(window);
        });
    }

public:
    // Once the layouts have placed what opened, the window's own steps after showing it taken
    // too; the panels one step opens are settled together.
    void opened(QWidget* panel)
    {
        if (m_opened.isEmpty())
            QTimer::singleShot(0, this, [this] { settleOpened(); });
        m_opened.append(panel);
    }

private:
    // The program's own request (a window's setFocus) is told from Qt's own moves: the next
    // control when the focused one hides or is disabled, the window coming back to the front, a
    // list's popup, the user's tab or click, and a stack moving the focus into the face it turns to.
    void noteFocusIn(QWidget* focused, Qt::FocusReason reason)
    {
        m_asked = reason == Qt::OtherFocusReason && !m_turning ? shownHolder(focused) : nullptr;
    }

    // A face a stack turns to: until the stack says it turned, the focus it moves into the face
    // (where the face last had it) is the stack's, not the window's.
    void noteTurning(QWidget* face)
    {
        auto* stack = face->parentWidget() ? qobject_cast<QStackedLayout*>(face->parentWidget()->layout()) : nullptr;
        if (!stack || stack->currentWidget() != face)
            return;
        m_turning = stack;
        connect(stack, &QStackedLayout::currentChanged, this, [this, stack] {
            if (m_turning == stack)
                m_turning = nullptr;
        }, Qt::SingleShotConnection);
    }

    // The control the window put the focus on itself, inside one of the panels it just opened,
    // while it still holds it (shown, enabled and not a list's paging box): the window's choice
    // stands.
    [[nodiscard]] bool focusKeptInside(const QList<QPointer<QWidget>>& settled) const
    {
        QWidget* asked = m_asked;
        if (!asked || !asked->isVisible() || !asked->isEnabled() || pagesAList(asked)
            || shownHolder(asked->window()->focusWidget()) != asked)
            return false;
        return std::any_of(settled.begin(), settled.end(), [asked](const QPointer<QWidget>& panel) { return panel && panel->isAncestorOf(asked); });
    }

    // The outermost of the panels that opened is opened at its top, with the focus in its first
    // box unless the window put it inside them itself; one opened inside it (a group its own
    // opening showed) is part of it.
    void settleOpened()
    {
        QList<QPointer<QWidget>> opened;
        opened.swap(m_opened);
        std::stable_sort(opened.begin(), opened.end(), [](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
            return depthOf(a.data()) < depthOf(b.data());
        });
        QList<QPointer<QWidget>> settled;
        for (const QPointer<QWidget>& panel : opened) {
            if (!panel || !panel->isVisible()
                || std::any_of(settled.begin(), settled.end(),
                    [&panel](const QPointer<QWidget>& outer) { return outer == panel || outer->isAncestorOf(panel); }))
                continue;
            settled.append(panel);
        }
        // Panels of one step are one entry from then on.
        if (settled.size() > 1)
            m_together.append(settled);
        m_together.removeIf([](const QList<QPointer<QWidget>>& step) { return step.count(nullptr) >= step.size() - 1; });
        m_turning = nullptr;
        const bool focusKept = focusKeptInside(settled);
        for (const QPointer<QWidget>& panel : settled) {
            if (!panel)
                continue;
            openAtTop(panel, m_together, focusKept);
            // A face of a stack fills its place: it is turned to, not scrolled to.
            if (QScrollArea* area = scrollAreaHolding(panel); area && !qobject_cast<QStackedWidget*>(panel->parentWidget()))
                scrollPanelIntoView(panel, area);
        }
        // A request belongs to the step that made it.
        m_asked = nullptr;
    }

    QList<QPointer<QWidget>> m_opened;
    // The control the program last put the focus on itself, while no other move came since.
    QPointer<QWidget> m_asked;
    // The stack turning its faces just now.
    QPointer<QStackedLayout> m_turning;
    // The panels each step opened together, while two of them live.
    QList<QList<QPointer<QWidget>>> m_together;
};

class ScrollsToPanel : public QObject {
public:
    ScrollsToPanel(QWidget* panel, QScrollArea* area)
        : QObject(panel)
        , m_panel(panel)
        , m_area(area)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once the layouts have placed the panel that just opened.
        if (watched == m_panel && event->type() == QEvent::Show && m_area)
            scrollOnceSettled(m_panel, m_area);
        return false;
    }

private:
    QPointer<QWidget> m_panel;
    QPointer<QScrollArea> m_area;
};

// The application's one rule.
QPointer<ScrollsOpeningPanels>& openingRule()
{
    static QPointer<ScrollsOpeningPanels> rule;
    return rule;
}

} // namespace

QWidget* firstBoxOf(QWidget* panel)
{
    return firstAsRead(panel, takesFocus);
}

void openAtItsTop(QWidget* panel)
{
    if (ScrollsOpeningPanels* rule = openingRule(); rule && panel)
        rule->opened(panel);
}

void scrollPanelIntoView(QWidget* panel, QScrollArea* area)
{
    QWidget* contents = area->widget();
    if (!contents || !contents->isAncestorOf(panel))
        return;
    if (contents->layout())
        contents->layout()->activate();
    const QRect placed(panel->mapTo(contents, QPoint(0, 0)), panel->size());
    const QSize view = area->viewport()->size();
    const auto show = [](QScrollBar* bar, int start, int length, int room) {
        if (length > room || start < bar->value())
            bar->setValue(start);
        else if (start + length > bar->value() + room)
            bar->setValue(start + length - room);
    };
    show(area->verticalScrollBar(), placed.y(), placed.height(), view.height());
    show(area->horizontalScrollBar(), placed.x(), placed.width(), view.width());
}

void scrollOpeningPanelsIntoView()
{
    if (!openingRule() && qApp) {
        openingRule() = new ScrollsOpeningPanels(qApp);
        qApp->installEventFilter(openingRule());
    }
}

void scrollToWhenShown(QWidget* panel, QScrollArea* area)
{
    panel->installEventFilter(new ScrollsToPanel(panel, area));
}

void yieldRoomTo(QWidget* panel, QAbstractItemView* list, int rows)
{
    panel->installEventFilter(new ListYields(panel, list, rows));
}

} // namespace platform
