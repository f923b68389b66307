#pragma once

#include <QList>

class QWidget;

namespace platform {

// Puts the controls of part that Tab stops at, in their own order, right before next in its
// window's Tab order: a part made after the controls it sits among (a panel a window adds to a
// page built before it) is tabbed through where the clerk reads it, not after the window's last
// control. Both must be in the same window already.
void tabBefore(QWidget* part, QWidget* next);

// Tab goes through the parts in the order given, where the earliest of them stands in its
// window's Tab order: each a control Tab stops at, or a part whose controls Tab stops at, in
// their own order. For controls made in another order than the clerk reads them (buttons made
// before the boxes they stand beside, a search row made after the list under it). All must be
// in the same window already.
void tabInOrder(const QList<QWidget*>& parts);

} // namespace platform
