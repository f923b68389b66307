#pragma once

#include "platform/text/Decimal.h"

#include <QString>

namespace platform {

// A number as plain text: decimal comma, no grouping, no trailing zeros ("8", "150,5",
// "10,12345"), as the general form of the pt-BR screen shows it.
[[nodiscard]] QString formatPlainNumber(const Decimal& value);

} // namespace platform
