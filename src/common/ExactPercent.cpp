/*
 * Multiplies first and divides by 100 last, with two more places than the product, capped at
 * kMaxScale.
 */
#include "common/ExactPercent.h"

#include <algorithm>

namespace common {

platform::Decimal exactPercentOf(const platform::Decimal& rate, const platform::Decimal& base)
{
    const platform::Decimal product = rate * base;
    return product.divided(platform::Decimal::fromInt(100), std::min(product.scale() + 2, platform::Decimal::kMaxScale));
}

} // namespace common
