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

} // namespace platform
