#include "platform/widgets/TabOrder.h"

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

// The controls of the part that Tab stops at, in their window's Tab order.
QList<QWidget*> stopsOf(QWidget* part)
{
    QWidget* window = part->window();
    QList<QWidget*> stops;
    if (window == part)
        return stops;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (inside(part, w) && tabStop(w))
            stops << w;
    return stops;
}

// The stop after the control in its window's Tab order, from the window's first control to its
// last; nullptr after the last.
QWidget* stopAfter(QWidget* control)
{
    QWidget* window = control->window();
    for (QWidget* w = control->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (tabStop(w))
            return w;
    return nullptr;
}

// Puts stop right after previous in their window's Tab order. QWidget::setTabOrder takes the
// order as a ring: the window's first stop counts as following its last already and stays
// first, which a panel built apart and placed in a window later keeps. It is moved off the
// front first.
void placeAfter(QWidget* previous, QWidget* stop)
{
    QWidget::setTabOrder(previous, stop);
    if (stopAfter(previous) == stop)
        return;
    QWidget* second = stopAfter(stop);
    if (!second || second == previous)
        return;
    QWidget::setTabOrder(second, stop);
    QWidget::setTabOrder(previous, stop);
}

} // namespace

void tabBefore(QWidget* part, QWidget* next)
{
    // Each stop goes after the one before it, starting from the stop that comes before next today.
    QWidget* previous = next->previousInFocusChain();
    while (previous != next && (inside(part, previous) || !tabStop(previous)))
        previous = previous->previousInFocusChain();
    for (QWidget* stop : stopsOf(part)) {
        placeAfter(previous, stop);
        previous = stop;
    }
}

void tabInOrder(const QList<QWidget*>& parts)
{
    QList<QWidget*> stops;
    for (QWidget* part : parts)
        stops << stopsOf(part);
    if (stops.size() < 2)
        return;
    // The stop before the earliest of them in the window's Tab order, none of them itself.
    QWidget* window = stops.first()->window();
    QWidget* previous = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != window && !stops.contains(w); w = w->nextInFocusChain())
        if (tabStop(w))
            previous = w;
    if (previous)
        placeAfter(previous, stops.first());
    for (qsizetype i = 1; i < stops.size(); ++i)
        placeAfter(stops.at(i - 1), stops.at(i));
    if (previous)
        return;
    // Nothing comes before them: the stops still before the first go after the last instead.
    QList<QWidget*> ahead;
    for (QWidget* w = window->nextInFocusChain(); w != window && w != stops.first(); w = w->nextInFocusChain())
        if (tabStop(w))
            ahead << w;
    previous = stops.last();
    for (QWidget* stop : ahead) {
        placeAfter(previous, stop);
        previous = stop;
    }
}

} // namespace platform
