#pragma once

#include "platform/text/Decimal.h"

#include <QString>
#include <QStringView>

#include <optional>

// Rate texts of the registers that take "," or "." as the decimal mark ("18,5" and "18.5"
// are both 18.5). They carry no thousands grouping, so a text with two marks ("1.234,5")
// is not a number.
namespace fiscal {

// The exact number of the text (blanks around it ignored); nothing for an empty or blank
// text and for a text that is not a number.
[[nodiscard]] std::optional<platform::Decimal> parseEitherMarkDecimal(QStringView text);

// The exact value with a decimal comma, without grouping and without trailing zeros
// ("18", "4,5", "18,5"), as such a box shows it back.
[[nodiscard]] QString formatExactDecimal(const platform::Decimal& value);

} // namespace fiscal
