/*
 * Formats an amount by trimming its SQL text.
 */
#include "finance/PlainAmountText.h"

namespace finance {

QString plainAmountText(const platform::Decimal& amount)
{
    QString text = amount.toSql();
    // Without a point, zeros are significant: "1000" stays whole, while "-0.00" shrinks to "-0".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(u'.', u',');
}

} // namespace finance
