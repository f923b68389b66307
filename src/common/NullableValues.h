#pragma once

#include "platform/data/RowReader.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// What a box's value is written as: an empty box, a missing number or no date is a database
// null; any other text is written as typed, blanks included.
namespace common {

[[nodiscard]] QVariant textOrNull(const QString& text);
[[nodiscard]] QVariant decimalOrNull(const std::optional<platform::Decimal>& value);
[[nodiscard]] QVariant dateOrNull(const QDate& date);

// The way back, for boxes and lists: a null column reads as the empty text, a date as
// "dd/mm/yyyy".
[[nodiscard]] QString textOrEmpty(const platform::RowReader& row, const QString& column);
[[nodiscard]] QString dateTextOrEmpty(const platform::RowReader& row, const QString& column);

} // namespace common
