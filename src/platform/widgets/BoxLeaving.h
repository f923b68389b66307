#pragma once

#include <functional>

class QFocusEvent;
class QWidget;

namespace platform {

// Whether a focus-out of the box is the clerk leaving it: for another control (Tab or Backtab,
// Enter moving on as Tab does, the mouse, a shortcut), for the menu bar (Alt, a menu's letter,
// a menu of the menu bar opened with the mouse) or for another window the clerk brings forward
// (another sub-window of the main window, another program's window). None of these is a leaving:
// the box's own popups (a combo's list, the focus its first opening moves into the list's view,
// the box's context menu) and its list still shown, the program's own moves of the focus inside
// its window, and a message box or dialog the program opens over it. Every handler that acts
// when a box loses the focus goes through onClerkLeaving, which asks this.
[[nodiscard]] bool clerkLeaves(const QWidget* box, const QFocusEvent& event);

// Runs the routine each time the clerk leaves the box (see clerkLeaves), as a lost-focus handler;
// for a platform::ComboBox on its left() signal. A leaving for the menu bar runs the routine once
// the menu has closed, so that a message the routine shows never closes the menu under the
// clerk's hand, and not at all when the focus is back in the box by then (the menu closed with
// nothing chosen); a leaving that comes meanwhile runs it once, not twice. The watch belongs to
// the box.
void onClerkLeaving(QWidget* box, std::function<void()> routine);

// A way out pressed with the mouse (the title bar's ✕ of the box's window, a panel's FECHAR or
// VOLTAR) takes the focus on its way, but the clerk is leaving the panel, not the box for another
// control: the box's routine does not run. Its question answered No ("Deseja sair sem salvar?"),
// the clerk stays where they were: the focus goes back into the box the press took it from,
// which shows what the clerk typed, and its routine runs when the clerk leaves it, or at the save.
// A way out belongs to the window it was pressed in: one of another sub-window of the main
// window's area is a leaving of the box (its routine runs), and No keeps the clerk in the window
// pressed, at the control they were in there. A way out taken by a key (Esc, Ctrl+F4) or by the
// frame's ✕ keeps the clerk at focusAsked, the control holding the focus as the question came
// (in the frame's window, where they were in it).
void backInTheBoxLeftForAWayOut(QWidget* focusAsked);

namespace detail {
// A control of a business window took the focus: the control its window holds the clerk in, or
// the way out pressed (platform::FormBase tells every focus of its controls).
void noteFocusIn(QWidget* control, const QFocusEvent& event);
// The watch itself, for platform::ComboBox, which tells its left() signal through it.
void watchLeaving(QWidget* box, std::function<void()> routine);
// Runs now the leavings of the part's boxes still waiting for a menu to close (a save clicked
// meanwhile runs them first, and they do not run again after it).
void runPendingLeavings(QWidget* part);
} // namespace detail

} // namespace platform
