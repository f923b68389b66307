/*
 * Stateless conversions between the texts of the item tax boxes and their values, with the number
 * work left to the platform's parser and its masks.
 */
#include "invoicing/InvoiceItemTaxText.h"

#include "platform/text/NumberFormat.h"

#include <algorithm>

namespace invoicing::taxtext {

using platform::Decimal;

std::optional<Decimal> read(const QString& box)
{
    return platform::parseNumber(box);
}

bool isEmpty(const QString& box)
{
    return box.trimmed().isEmpty();
}

std::optional<int> firstCode(const QString& combo)
{
    // isDigit() also accepts the decimal digits of other scripts, so the bound at '9' keeps the
    // subtraction below within 0 to 9. Only one character is read: "3 - x" gives 3 and "10" gives
    // 1.
    if (combo.isEmpty() || !combo.front().isDigit() || combo.front().unicode() > u'9')
        return std::nullopt;
    return combo.front().unicode() - u'0';
}

QString money(const Decimal& value)
{
    return platform::formatNumber(value, u"###,##0.00");
}

QString money4(const Decimal& value)
{
    return platform::formatNumber(value, u"###,##0.0000");
}

QString plain(const Decimal& value)
{
    return platform::formatNumber(value, u"0.##");
}

QString plain4(const Decimal& value)
{
    return platform::formatNumber(value, u"0.####");
}

} // namespace invoicing::taxtext
