#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace platform {
class Decimal;
class RowReader;
} // namespace platform

namespace common {

// A stored number as a list cell or a box shows it: the empty text for a NULL (nothing was
// typed), else the number under the mask ("###,##0.00").
[[nodiscard]] QString numberOrEmpty(const platform::RowReader& row, const QString& column, QStringView mask);
[[nodiscard]] QString numberOrEmptyAt(const platform::RowReader& row, int index, QStringView mask);
// The same, the number written by the caller's own routine for its kind (a rate, an amount).
[[nodiscard]] QString numberOrEmpty(const platform::RowReader& row, const QString& column,
                                    const std::function<QString(const platform::Decimal&)>& format);
// The same, written plainly (every place it holds, no grouping), as a box is filled.
[[nodiscard]] QString plainNumberOrEmpty(const platform::RowReader& row, const QString& column);
// A stored whole number (an invoice's number, a count) as its digits; the empty text for a NULL.
[[nodiscard]] QString wholeNumberOrEmpty(const platform::RowReader& row, const QString& column);

} // namespace common
