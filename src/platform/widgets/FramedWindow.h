#pragma once

#include <QString>

class QMdiSubWindow;

namespace platform {

// A window framed in the main window's area that is no business window itself but holds some (a
// list of groups above the panel adding a company to one) asks as a business window does when its
// frame closes (✕, Ctrl+F4, the window menu): once, over the work any of them holds.

// Closes the frame dropping what its window holds without asking (log-off).
void closeDroppingWork(QMdiSubWindow* frame);

// Whether the frame's window holds work its own way out asks about: the business window framed
// itself, or any business window the plain window holds. The program's end and the log-off ask
// over it. A window whose close refuses an edit in progress (DiscardableWindow) tells that instead
// of asking; the end drops that edit as the log-off does, so the boxes it changed are work here,
// and so is an edit whose dropping leaves something stored the clerk is told of (frameKeepsStored).
[[nodiscard]] bool frameHoldsWork(const QMdiSubWindow* frame);
// What stays stored when the end drops the frame's edit, in one sentence; empty when nothing.
[[nodiscard]] QString frameKeepsStored(const QMdiSubWindow* frame);

} // namespace platform
