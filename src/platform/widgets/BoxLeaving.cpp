#include "platform/widgets/BoxLeaving.h"

#include "platform/widgets/ComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>

namespace platform {

namespace {

// The reasons Qt gives a move of the clerk's hand; the program's setFocus gives OtherFocusReason.
bool byTheClerk(Qt::FocusReason reason)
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

class LeavingWatch : public QObject {
public:
    LeavingWatch(QWidget* box, std::function<void()> routine)
        : QObject(box)
        , m_routine(std::move(routine))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && watched->isWidgetType()
            && clerkLeaves(static_cast<QWidget*>(watched), *static_cast<QFocusEvent*>(event)))
            m_routine();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_routine;
};

} // namespace

bool clerkLeaves(const QWidget* box, const QFocusEvent& event)
{
    if (!box || !byTheClerk(event.reason()))
        return false;
    const QWidget* list = listOf(box);
    if (list && list != box && list->isVisible())
        return false;
    // Qt names the new focus before it tells the box it lost it.
    const QWidget* to = QApplication::focusWidget();
    if (to && to != box && (box->isAncestorOf(to) || (list && list != box && list->isAncestorOf(to))))
        return false;
    return true;
}

void onClerkLeaving(QWidget* box, std::function<void()> routine)
{
    if (!box)
        return;
    if (auto* combo = qobject_cast<ComboBox*>(box)) {
        QObject::connect(combo, &ComboBox::left, combo, std::move(routine));
        return;
    }
    box->installEventFilter(new LeavingWatch(box, std::move(routine)));
}

} // namespace platform
