/*
 * Turns a typed document number into an SQL condition and a bound value, normalising the stored
 * column and the typed text the same way.
 */
#include "common/DocumentNumbers.h"

#include "platform/data/Database.h"

#include <algorithm>

namespace common {

QString storedDocumentNumber(const QString& typed)
{
    return typed.trimmed();
}

DocumentNumberMatch sameDocumentNumber(const QString& column, const QString& typed)
{
    const QString number = storedDocumentNumber(typed);
    const QString name = platform::sqlIdentifier(platform::checkedColumnName(column));
    const bool digits = !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        return {QStringLiteral("TRIM(%1) = ?").arg(name), number};
    // Typed "005" binds "5", which also finds a stored "05" because LTRIM strips the column's
    // zeros.
    qsizetype zeros = 0;
    while (zeros < number.size() && number.at(zeros) == u'0')
        ++zeros;
    return {QStringLiteral("LTRIM(TRIM(%1), '0') = ?").arg(name), number.mid(zeros)};
}

} // namespace common
