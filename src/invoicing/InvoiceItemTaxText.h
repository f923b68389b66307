#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

// How the item tax rules read and write their boxes.
namespace invoicing::taxtext {

// The value of a box: empty or blank is 0; nothing for a text that is not a number.
[[nodiscard]] std::optional<platform::Decimal> read(const QString& box);
[[nodiscard]] bool isEmpty(const QString& box);
// The code a combo text starts with; nothing when its first character is not a digit.
[[nodiscard]] std::optional<int> firstCode(const QString& combo);

// "###,##0.00" and "###,##0.0000".
[[nodiscard]] QString money(const platform::Decimal& value);
[[nodiscard]] QString money4(const platform::Decimal& value);
// Plain text at 2 places, no grouping, no trailing zeros: "97,2", "1100".
[[nodiscard]] QString plain(const platform::Decimal& value);
// The same at 4 places, for the working ICMS base and the bases written from it.
[[nodiscard]] QString plain4(const platform::Decimal& value);

} // namespace invoicing::taxtext
