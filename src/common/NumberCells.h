#pragma once

#include <QString>
#include <QStringView>

namespace platform {
class RowReader;
}

namespace common {

// A stored number as a list cell or a box shows it: the empty text for a NULL (nothing was
// typed), else the number under the mask ("###,##0.00").
[[nodiscard]] QString numberOrEmpty(const platform::RowReader& row, const QString& column, QStringView mask);
[[nodiscard]] QString numberOrEmptyAt(const platform::RowReader& row, int index, QStringView mask);
// The same, written plainly (every place it holds, no grouping), as a box is filled.
[[nodiscard]] QString plainNumberOrEmpty(const platform::RowReader& row, const QString& column);

} // namespace common
