#pragma once

class QAbstractItemView;
class QWidget;

namespace platform {

// While the panel shows (a line entry opened below its list), the list beside it keeps the
// height of a few rows, so that the panel's boxes get the window's room; the list takes its
// room back when the panel hides.
void yieldRoomTo(QWidget* panel, QAbstractItemView* list, int rows = 4);

} // namespace platform
