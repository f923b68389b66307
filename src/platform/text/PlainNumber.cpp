/*
 * Trims the machine text of a number and turns its point into a comma.
 */
#include "platform/text/PlainNumber.h"

namespace platform {

QString formatPlainNumber(const Decimal& value)
{
    QString text = value.toSql();
    // Without a point the final zeros belong to the integer: 100 must stay "100".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', u',');
}

} // namespace platform
