/*
 * Decides whether the controls below a widget show something else than they did at the last
 * snapshot. Each snapshot value lives as a dynamic property on its own control, so it goes when
 * the control goes and needs no table. The functions share one filter for which controls count and
 * one reading of what a control shows, which keeps stored and current values comparable. A
 * snapshot is taken at once or queued; the queue is emptied by an application-wide event filter or
 * by the question whether work is held, whichever comes first.
 */
#include "platform/widgets/BoxSnapshot.h"

#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ShownText.h"
#include "platform/widgets/UserAction.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

const char* const kNoWork = "quintaraHoldsNoWork";
const char* const kLoaded = "quintaraLoaded";
const char* const kStoredMarks = "quintaraStoredMarks";

bool holdsStoredMarks(const QWidget* widget)
{
    return qobject_cast<const QAbstractItemView*>(widget) && widget->property(kStoredMarks).toBool();
}

// A control that holds a value of its own: a combo's or a spin box's line is part of its owner.
bool holdsValue(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget)) {
        const QWidget* owner = widget->parentWidget();
        return !qobject_cast<const QComboBox*>(owner) && !qobject_cast<const QAbstractSpinBox*>(owner);
    }
    return holdsStoredMarks(widget) || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// A box of the record: not in a popup, a list's cell or a panel that holds no work.
bool isRecordBox(const QWidget* box, const QWidget* scope)
{
    if (!holdsValue(box) || box->window() != scope->window() || marksNoWork(box))
        return false;
    // The climb starts at the parent, so a list whose own marks are stored still counts, while an
    // editor or tick box inside a list does not.
    for (const QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return false;
    return true;
}

QList<QWidget*> recordBoxes(const QWidget* scope)
{
    QList<QWidget*> boxes = scope->findChildren<QWidget*>();
    // findChildren returns descendants only; without this a scope that is itself a single box
    // would never be looked at.
    boxes.append(const_cast<QWidget*>(scope));
    boxes.removeIf([scope](const QWidget* box) { return !isRecordBox(box, scope); });
    return boxes;
}

// The rows ticked, by their first column's text.
QStringList ticked(const QAbstractItemView* list)
{
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // The row number keeps equal texts apart: "Ana" ticked in rows 0 and 2 gives "Ana#0" and
        // "Ana#2". It also makes a ticked row that moves read as a change.
        if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
            rows << index.data(Qt::DisplayRole).toString() + u'#' + QString::number(row);
    }
    return rows;
}

QVariant shownValue(const QWidget* box)
{
    if (holdsStoredMarks(box))
        return ticked(static_cast<const QAbstractItemView*>(box));
    // Of the buttons, holdsValue lets through only check boxes and radio buttons, so the wider
    // cast reaches both with one test.
    if (const auto* tick = qobject_cast<const QAbstractButton*>(box))
        return tick->isChecked();
    return shownText(box);
}

// The scopes whose snapshot waits for the program to be done with them.
QList<QPointer<QWidget>>& unsettled()
{
    static QList<QPointer<QWidget>> scopes;
    return scopes;
}

void settle()
{
    // The queue is emptied before the snapshots are taken, so each request is served once. A scope
    // destroyed while waiting has become null and is passed over; one queued twice is just taken
    // again with the same values.
    const QList<QPointer<QWidget>> scopes = std::exchange(unsettled(), {});
    for (const QPointer<QWidget>& scope : scopes)
        if (scope)
            box_snapshot::take(scope);
}

// The user's move settles what the program loaded before it.
class SettlesOnUserMove : public QObject {
public:
    using QObject::QObject;

protected:
    // An application filter sees the event before the control does, so the snapshot still holds
    // the value from before the key or click changes it. The event then goes on to its control.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A question box's answer comes while the program is still at work under it.
        if (box_snapshot::isUserMove(event) && !unsettled().isEmpty() && !QApplication::activeModalWidget())
            settle();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void holdsNoWork(QWidget* boxOrPanel)
{
    if (boxOrPanel)
        boxOrPanel->setProperty(kNoWork, true);
}

// Only the presence of the name counts, not its value, so storing false would still mark the
// widget. The window itself is looked at before the climb stops, so a mark on it covers everything
// in it.
bool marksNoWork(const QWidget* box)
{
    // Asked for every box at every move of the clerk: the mark is looked up among the few names
    // set on the widget, not through property(), which first searches every declared property.
    static const QByteArray mark(kNoWork);
    for (const QWidget* w = box; w; w = w->parentWidget()) {
        if (w->dynamicPropertyNames().contains(mark))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

namespace box_snapshot {

// Call it before the snapshot: an unmarked list is no record box, remembers nothing and so can
// never show work.
void storesCheckMarks(QAbstractItemView* list)
{
    if (list)
        list->setProperty(kStoredMarks, true);
}

void take(QWidget* scope, bool (*only)(const QWidget* box, const QWidget* scope))
{
    for (QWidget* box : recordBoxes(scope))
        if (!only || only(box, scope))
            box->setProperty(kLoaded, shownValue(box));
}

bool isUserMove(const QEvent* event)
{
    static const QList<QEvent::Type> moves { QEvent::KeyPress, QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::Wheel };
    return moves.contains(event->type());
}

void takeOnceSettled(QWidget* scope)
{
    // One filter serves every scope. As a child of the application it dies with it, and the
    // guarded pointer then turns null, so a later application gets its own.
    static QPointer<SettlesOnUserMove> watch;
    if (!watch && qApp) {
        watch = new SettlesOnUserMove(qApp);
        qApp->installEventFilter(watch);
    }
    if (scope)
        unsettled().append(scope);
}

void takeWhereNew(QWidget* scope)
{
    // Validity, not emptiness, is tested: a box remembered as unticked holds a valid false and is
    // left alone.
    for (QWidget* box : recordBoxes(scope))
        if (!box->property(kLoaded).isValid())
            box->setProperty(kLoaded, shownValue(box));
}

bool holdsWork(const QWidget* scope)
{
    user_action::endAll();
    // Waiting snapshots must land before the comparison, or a freshly loaded record would be
    // measured against the one before it. This settles every queued scope, not just the one asked
    // about.
    settle();
    const QList<QWidget*> boxes = recordBoxes(scope);
    return std::any_of(boxes.begin(), boxes.end(), [](const QWidget* box) {
        const QVariant loaded = box->property(kLoaded);
        // A box that remembers nothing is not work. One loaded with "10" is work while it shows
        // "12", and no longer once "10" is typed back.
        return loaded.isValid() && loaded != shownValue(box);
    });
}

Shown shownNow(const QWidget* scope)
{
    Shown shown;
    for (QWidget* box : recordBoxes(scope))
        shown.insert(box, shownValue(box));
    return shown;
}

void takeWhereChanged(const QWidget* scope, const Shown& before)
{
    for (QWidget* box : recordBoxes(scope)) {
        const QVariant now = shownValue(box);
        // A box missing from the earlier values appeared during the action, so it counts as
        // changed.
        if (const auto was = before.constFind(box); was == before.constEnd() || *was != now)
            box->setProperty(kLoaded, now);
    }
}

Shown shownUnworked(const QWidget* scope)
{
    Shown shown;
    for (QWidget* box : recordBoxes(scope)) {
        const QVariant now = shownValue(box);
        if (box->property(kLoaded) == now)
            shown.insert(box, now);
    }
    return shown;
}

// Boxes already holding work are absent from the given values and keep their old memory, so they
// still count as work. A total remembered and shown as "10" that the program turns into "12"
// remembers "12" and does not.
void takeChangedAmong(const QWidget* scope, const Shown& unworked, bool (*only)(const QWidget* box))
{
    for (QWidget* box : recordBoxes(scope)) {
        const auto was = unworked.constFind(box);
        if (was == unworked.constEnd() || (only && !only(box)))
            continue;
        if (const QVariant now = shownValue(box); now != *was)
            box->setProperty(kLoaded, now);
    }
}

QWidget* valueControlOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* owner = widget->parentWidget();
    // A multi-line box's or a list's viewport is part of it.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(owner); area && area->viewport() == widget)
        widget = area;
    else if (qobject_cast<QLineEdit*>(widget) && (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner)))
        widget = owner;
    return holdsValue(widget) ? widget : nullptr;
}

// Pass the control valueControlOf gives, not its inner part: a list's viewport is not recognised
// as the list whose ticks are stored.
QVariant shownValueOf(const QWidget* control)
{
    return shownValue(control);
}

} // namespace box_snapshot

} // namespace platform
