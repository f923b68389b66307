#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

namespace fiscal {

// How a register reads its rate boxes.
enum class RateTextForm {
    PtBr,         // "1.234,5": "." groups thousands, "," is the decimal mark
    CommaOrPoint, // "18,5" or "18.5": either mark is the decimal mark, no grouping
};

// The rate a box holds, exact. An empty or blank box is 0. Nothing for a text that is not a
// number, for a negative one, and for one the rate columns cannot hold exactly (at most
// 99999,9999, four decimal places), so a rate is never rounded or cut on its way in.
[[nodiscard]] std::optional<platform::Decimal> parseRateText(const QString& text, RateTextForm form);

// The refusal of a box that holds no rate, naming the box by its caption.
[[nodiscard]] QString rateRefusal(const QString& caption, const QString& text);

// A stored rate as the boxes show it: exact, decimal comma, no grouping, no trailing zeros
// ("18", "4,5", "1,65").
[[nodiscard]] QString rateBoxText(const platform::Decimal& value);

} // namespace fiscal
