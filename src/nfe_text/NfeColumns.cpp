/*
 * Turns single columns of a database row into NF-e field text. The column readers deal with Null
 * first, each with its own answer for a missing value, and then format what is there. isPositive
 * and isZero go the other way and parse formatted text back into a number, so they judge the
 * rounded amount.
 */
#include "nfe_text/NfeColumns.h"

#include "common/FiscalTextRoutines.h"
#include "common/NumberCells.h"
#include "nfe_text/NfeFieldFormat.h"
#include "platform/text/Decimal.h"

namespace nfe_text {

using platform::Decimal;

QString textOf(const platform::RowReader& row, const QString& column)
{
    return row.isNull(column) ? QString() : row.text(column);
}

QString firstOf(const platform::RowReader& row, const QString& column, int n)
{
    return firstChars(textOf(row, column), n);
}

qint64 idOf(const platform::RowReader& row, const QString& column)
{
    return row.isNull(column) ? 0 : row.int64(column);
}

QString money(const platform::RowReader& row, const QString& column, const QString& whenNull)
{
    return row.isNull(column) ? whenNull : FORMATA_VALOR_2(row.decimal(column));
}

QString moneyUnlessZero(const platform::RowReader& row, const QString& column)
{
    // The stored value is tested before rounding: 0.004 is not zero and gives "0.00".
    if (row.isNull(column) || row.decimal(column).isZero())
        return {};
    return FORMATA_VALOR_2(row.decimal(column));
}

QString moneyWhenPositive(const platform::RowReader& row, const QString& column)
{
    // A negative amount gives the empty text here, while moneyUnlessZero would write it.
    if (row.isNull(column) || row.decimal(column) <= Decimal())
        return {};
    return FORMATA_VALOR_2(row.decimal(column));
}

QString threePlaces(const platform::RowReader& row, const QString& column, const QString& whenNull)
{
    return row.isNull(column) ? whenNull : FORMATA_VALOR_3(row.decimal(column));
}

QString fourPlaces(const platform::RowReader& row, const QString& column)
{
    return common::numberOrEmpty(row, column, FORMATA_VALOR_4);
}

QString dateOf(const platform::RowReader& row, const QString& column)
{
    return row.isNull(column) ? QString() : FORMATA_DATA_NFE(row.date(column));
}

bool isPositive(const QString& formatted)
{
    // Text that does not parse as a number is neither positive nor zero: both tests answer false.
    const auto value = Decimal::fromSql(formatted);
    return value && *value > Decimal();
}

bool isZero(const QString& formatted)
{
    if (formatted.isEmpty())
        return true;
    const auto value = Decimal::fromSql(formatted);
    return value && value->isZero();
}

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    // Only the plain space is cut; a trailing tab stays.
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // "01310-100" gives "01310100".
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

QString phoneOf(const QString& stored)
{
    return common::RETIRA_ACENTOS(stored).remove(QLatin1Char(' '));
}

} // namespace nfe_text
