#pragma once

class QMdiSubWindow;

namespace platform {

// A window framed in the main window's area that is no business window itself but holds some (a
// list of groups above the panel adding a company to one) asks as a business window does when its
// frame closes (✕, Ctrl+F4, the window menu): once, over the work any of them holds.

// Closes the frame dropping what its window holds without asking (log-off).
void closeDroppingWork(QMdiSubWindow* frame);

} // namespace platform
