#include "platform/widgets/UserAction.h"

#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/BoxSnapshot.h"
#include "platform/widgets/PanelLeaving.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputEvent>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>

#include <memory>

namespace platform::user_action {

namespace {

// Windows other than the business windows' own shown so far: a search window, a question box.
quint64& windowsShown()
{
    static quint64 shown = 0;
    return shown;
}

class WatchesWindowsShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto* widget = static_cast<const QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet))
                ++windowsShown();
        }
        return QObject::eventFilter(watched, event);
    }
};

void watchWindowsShown()
{
    static QPointer<WatchesWindowsShown> watch;
    if (!watch && qApp) {
        watch = new WatchesWindowsShown(qApp);
        qApp->installEventFilter(watch);
    }
}

// One move of the user's and what the program did in answer so far.
struct Action {
    QPointer<QWidget> form;
    QPointer<QWidget> target;
    // The value control the move was on, and what it showed before.
    QPointer<QWidget> control;
    QVariant controlBefore;
    box_snapshot::Shown unworked;
    quint64 windowsShownBefore = 0;
    bool listFilled = false;
    // A combo's list filled again (what a pick in it offers).
    bool comboFilled = false;
    QList<QMetaObject::Connection> watches;
    // The move, to know it again as it travels up to the target's parents.
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
};

QList<std::shared_ptr<Action>>& actions()
{
    static QList<std::shared_ptr<Action>> pending;
    return pending;
}

// A list of the window filled again, or its check marks changed, while the action lasts.
void watchLists(const std::shared_ptr<Action>& action)
{
    const std::weak_ptr<Action> held(action);
    const auto filled = [held] {
        if (const auto action = held.lock())
            action->listFilled = true;
    };
    const auto comboFilled = [held] {
        if (const auto action = held.lock())
            action->comboFilled = true;
    };
    for (const QComboBox* combo : action->form->findChildren<QComboBox*>()) {
        if (const QAbstractItemModel* model = combo->model())
            action->watches << QObject::connect(model, &QAbstractItemModel::modelReset, comboFilled)
                            << QObject::connect(model, &QAbstractItemModel::rowsInserted, comboFilled);
    }
    for (const QAbstractItemView* view : action->form->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model || view->window() != action->form->window())
            continue;
        action->watches << QObject::connect(model, &QAbstractItemModel::modelReset, filled)
                        << QObject::connect(model, &QAbstractItemModel::rowsInserted, filled)
                        << QObject::connect(model, &QAbstractItemModel::rowsRemoved, filled)
                        << QObject::connect(model, &QAbstractItemModel::layoutChanged, filled)
                        << QObject::connect(model, &QAbstractItemModel::dataChanged,
                                            [held](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                                                if (const auto action = held.lock(); action && roles.contains(Qt::CheckStateRole))
                                                    action->listFilled = true;
                                            });
    }
}

// A check box, option or combo whose change filled a list again; a check box or an option may
// also choose what a combo offers (a combo that refills another is a value of the record: the
// state whose cities it lists).
bool choosesAList(const QWidget* control, const Action& action)
{
    if (qobject_cast<const QComboBox*>(control))
        return action.listFilled;
    return (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        && (action.listFilled || action.comboFilled);
}

bool insideList(const QWidget* widget)
{
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    return false;
}

// A figure the program works out: a box the clerk cannot change.
bool shownReadOnly(const QWidget* box)
{
    if (!box->isEnabled())
        return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(box))
        return spin->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->isReadOnly();
    return false;
}

// A button whose click loads: starts a new record, opens one to edit, lists anew.
bool loadsByClick(const QWidget* target)
{
    const auto* button = qobject_cast<const QAbstractButton*>(target);
    return button
        && (madeFor(button, ButtonAction::Add) || madeFor(button, ButtonAction::Edit) || madeFor(button, ButtonAction::Refresh));
}

void judge(const Action& action)
{
    if (!action.form || !action.target)
        return;
    const bool controlChanged = action.control && box_snapshot::shownValueOf(action.control) != action.controlBefore;
    if (controlChanged) {
        if (!marksNoWork(action.control)) {
            if (!choosesAList(action.control, action))
                return; // the clerk's change, and what the program worked out from it
            holdsNoWork(action.control);
        } else if (!action.listFilled) {
            return; // a panel that picks into the record
        }
        box_snapshot::takeChangedAmong(action.form, action.unworked);
        return;
    }
    // What another window brought (a pick, an answer) is work; but a pick asked for from a panel
    // that holds no work, which filled a list again, only chose what the list shows: the figures
    // the window rewrote read-only with it are none.
    if (windowsShown() != action.windowsShownBefore) {
        if (marksNoWork(action.target) && action.listFilled)
            box_snapshot::takeChangedAmong(action.form, action.unworked, shownReadOnly);
        return;
    }
    if (marksNoWork(action.target)) {
        // A search asked for from its own box; any other move in a panel that picks into the
        // record brings work.
        if (action.control && action.listFilled)
            box_snapshot::takeChangedAmong(action.form, action.unworked, shownReadOnly);
        return;
    }
    if (insideList(action.target) || loadsByClick(action.target))
        box_snapshot::takeChangedAmong(action.form, action.unworked);
    else if (action.listFilled)
        box_snapshot::takeChangedAmong(action.form, action.unworked, shownReadOnly);
}

void end(const std::shared_ptr<Action>& action)
{
    for (const QMetaObject::Connection& watch : std::as_const(action->watches))
        QObject::disconnect(watch);
    action->watches.clear();
    judge(*action);
}

// The move seen again as it travels up from the control it was sent to (a synthetic key may
// carry no time, and be made where the one before it was).
bool sameMove(const Action& action, const QWidget* watched, const QEvent* event)
{
    const auto* input = static_cast<const QInputEvent*>(event);
    return action.event == event && action.type == event->type() && action.timestamp == input->timestamp() && action.target
        && watched != action.target && watched->isAncestorOf(action.target);
}

} // namespace

void begin(QWidget* form, QWidget* target, const QEvent* event)
{
    watchWindowsShown();
    QList<std::shared_ptr<Action>>& pending = actions();
    for (qsizetype index = 0; index < pending.size(); ++index) {
        const std::shared_ptr<Action> action = pending.at(index);
        if (action->form && action->form != form)
            continue;
        if (action->form && sameMove(*action, target, event))
            return;
        pending.removeAt(index--);
        end(action);
    }
    auto action = std::make_shared<Action>();
    action->form = form;
    action->target = target;
    action->control = box_snapshot::valueControlOf(target);
    if (action->control)
        action->controlBefore = box_snapshot::shownValueOf(action->control);
    action->unworked = box_snapshot::shownUnworked(form);
    action->windowsShownBefore = windowsShown();
    action->event = event;
    action->type = event->type();
    action->timestamp = static_cast<const QInputEvent*>(event)->timestamp();
    watchLists(action);
    pending.append(action);
}

void endAll()
{
    const QList<std::shared_ptr<Action>> pending = std::exchange(actions(), {});
    for (const std::shared_ptr<Action>& action : pending)
        end(action);
}

} // namespace platform::user_action
