#pragma once

#include "platform/text/Decimal.h"

namespace common {

// rate % of base, exactly: no rounding beyond the two places the division by 100 adds (as far
// as a decimal holds them).
[[nodiscard]] platform::Decimal exactPercentOf(const platform::Decimal& rate, const platform::Decimal& base);

} // namespace common
