#include "platform/widgets/TabOrder.h"

#include <QList>
#include <QWidget>

namespace platform {

namespace {

// A control Tab stops at itself (a combo, not the box inside it that hands its focus on).
bool tabStop(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

bool inside(const QWidget* part, const QWidget* widget)
{
    return widget == part || part->isAncestorOf(widget);
}

} // namespace

void tabBefore(QWidget* part, QWidget* next)
{
    QWidget* window = part->window();
    QList<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (inside(part, w) && tabStop(w))
            stops << w;
    // Tab order is set pairwise: each stop goes after the one before it, starting from the stop
    // that comes before next today.
    QWidget* previous = next->previousInFocusChain();
    while (previous != next && (inside(part, previous) || !tabStop(previous)))
        previous = previous->previousInFocusChain();
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

} // namespace platform
