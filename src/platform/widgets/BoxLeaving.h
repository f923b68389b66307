#pragma once

#include <functional>

class QFocusEvent;
class QWidget;

namespace platform {

// Whether a focus-out of the box is the clerk leaving it for another control of the window: by
// Tab or Backtab (Enter moves on as Tab does), by the mouse or by a shortcut, to a control
// outside the box. None of these is a leaving: a popup taking the focus (a combo's own list, the
// focus its first opening moves into the list's view, a context menu), the box's list still
// shown, another window activated (a message box, another program), a menu bar, and the
// program's own moves of the focus. Every handler that acts when a box loses the focus asks this.
[[nodiscard]] bool clerkLeaves(const QWidget* box, const QFocusEvent& event);

// Runs the routine each time the clerk leaves the box (see clerkLeaves), as a lost-focus handler;
// for a platform::ComboBox on its left() signal. The watch belongs to the box.
void onClerkLeaving(QWidget* box, std::function<void()> routine);

} // namespace platform
