#pragma once

#include "platform/text/Decimal.h"

#include <QString>

namespace finance {

// An amount as the cash-flow lists show it unformatted: decimal comma, no thousands
// separator, no trailing zeros ("1000", "-80", "1234,5").
[[nodiscard]] QString plainAmountText(const platform::Decimal& amount);

} // namespace finance
