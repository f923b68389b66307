#pragma once

class QAbstractItemView;
class QScrollArea;
class QWidget;

namespace platform {

// While the panel shows (a line entry opened below its list), the list beside it keeps the
// height of a few rows, so that the panel's boxes get the window's room; the list takes its
// room back when the panel hides.
void yieldRoomTo(QWidget* panel, QAbstractItemView* list, int rows = 4);

// Each time the panel opens inside the scroll area (an entry opened under a list there), the
// area scrolls to it, its top first, so that the user sees the boxes to fill, not the rows above.
void scrollToWhenShown(QWidget* panel, QScrollArea* area);

// Shows the panel in the scroll area holding it: the whole panel when the area has the room,
// otherwise its top (its first group of boxes) at the top of the area.
void scrollPanelIntoView(QWidget* panel, QScrollArea* area);

// The rule for every window: a panel (boxes and buttons together) that opens in a window already
// shown, or a face its stack turns to, opens at its top (the scroll areas inside it back at their
// start) with the focus in its first box, wherever the focus was (a box of another part left runs
// its checks on leaving, as a click elsewhere does), unless the window put the focus on a control
// inside the panels it opened itself (that control stands; not a list's paging box), the user is at
// work in a box of a panel that opened together with it, one entry (the choice there goes on), or
// another window of the main window's area came before it since; inside a scroll area it is
// scrolled into view once the layouts have placed it. Pages of tabs are turned, not opened, and
// keep their place and focus.
// Installed once on the application; each window calls it as it is made.
void scrollOpeningPanelsIntoView();

// The panel's first box to type into or pick in, as the user reads it (the topmost row, then
// the leftmost; shown, enabled, taking the focus and not a list's paging box); nullptr when it
// has none.
[[nodiscard]] QWidget* firstBoxOf(QWidget* panel);

// The same opening for a panel shown already that the window fills afresh (another record
// loaded into an editor left open): at its top, with the focus in its first box.
void openAtItsTop(QWidget* panel);

} // namespace platform
