#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

class QAbstractItemView;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace common {

// Calls back when an enabled list is clicked (left button) where it has no row, below or
// beside its rows: the list's own click signal is not raised there, and the old lists told
// "Nada para selecionar." or let go of the chosen row then.
void onClickBelowRows(QAbstractItemView* view, std::function<void()> clicked);

// The keys of the ticked rows, in list order.
[[nodiscard]] std::vector<qint64> checkedKeys(const platform::ListView& list);

// Leaves the combo with no entry chosen and no text.
void clearCombo(platform::ComboBox* combo);

} // namespace common
