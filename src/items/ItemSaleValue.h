#pragma once

#include <QString>

#include <optional>

namespace items {

// The sale value the item window shows for a structure price and a mark-up, both as typed:
// with a mark-up above 0 the price plus that percentage, else the price itself, in the mask
// "###,##0.0000". Nothing (the box keeps its text) when the mark-up is empty or not a number,
// when a positive mark-up meets a price that is not a number, or when the two are too large to
// compute with. A price text that is not a number with no mark-up is copied as it stands, and
// an empty one empties the box.
[[nodiscard]] std::optional<QString> saleValueText(const QString& markupText, const QString& priceText);

} // namespace items
