#pragma once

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

} // namespace common
