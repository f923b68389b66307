#pragma once

class QWidget;

namespace platform {

// Puts the controls of part that Tab stops at, in their own order, right before next in its
// window's Tab order: a part made after the controls it sits among (a panel a window adds to a
// page built before it) is tabbed through where the clerk reads it, not after the window's last
// control. Both must be in the same window already.
void tabBefore(QWidget* part, QWidget* next);

} // namespace platform
