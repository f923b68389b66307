#pragma once

#include "platform/data/ComputedBox.h"

#include <functional>
#include <optional>

class QString;

namespace platform {

// A value computed from typed boxes as the user leaves one (a line's subtotal): the value when
// it fits its column; otherwise the refusal, or the database's failure under `failureText`, is
// told and nothing is returned. Never throws.
[[nodiscard]] std::optional<Decimal> computedForShow(const QString& failureText, const std::function<ComputedValue()>& compute);

} // namespace platform
