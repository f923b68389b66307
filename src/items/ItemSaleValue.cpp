/*
 * Works out the sale value text from two typed texts, keeping apart no result (nullopt) and a text
 * for the box, which may be empty.
 */
#include "items/ItemSaleValue.h"

#include "common/LookupRoutinesItems.h"
#include "platform/text/NumberFormat.h"

#include <stdexcept>

namespace items {

using namespace Qt::StringLiterals;

std::optional<QString> saleValueText(const QString& markupText, const QString& priceText)
{
    static const QString mask = u"###,##0.0000"_s;
    if (markupText.trimmed().isEmpty())
        return std::nullopt;
    const auto markup = platform::parseNumber(markupText);
    if (!markup)
        return std::nullopt;
    const auto price = priceText.trimmed().isEmpty() ? std::nullopt : platform::parseNumber(priceText);
    if (markup->isNegative() || markup->isZero()) {
        // Tested untrimmed, unlike the mark-up: a price of only spaces is not empty here, counts
        // as no number and comes back as typed.
        if (priceText.isEmpty())
            return QString();
        return price ? platform::formatNumber(*price, mask) : priceText;
    }
    if (!price)
        return std::nullopt;
    try {
        return platform::formatNumber(common::salePriceForCost(*price, *markup), mask);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

} // namespace items
