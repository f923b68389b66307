/*
 * Turns nullable number columns into display text, testing for NULL before the value is read, so
 * that a stored zero is still written as a number; the functions differ only in how they write it.
 */
#include "common/NumberCells.h"

#include "platform/data/RowReader.h"
#include "platform/text/NumberFormat.h"

namespace common {

QString numberOrEmpty(const platform::RowReader& row, const QString& column, QStringView mask)
{
    return numberOrEmptyAt(row, row.indexOf(column), mask);
}

QString numberOrEmptyAt(const platform::RowReader& row, int index, QStringView mask)
{
    return row.isNullAt(index) ? QString() : platform::formatNumber(row.decimalAt(index), mask);
}

QString numberOrEmpty(const platform::RowReader& row, const QString& column,
                      const std::function<QString(const platform::Decimal&)>& format)
{
    const int index = row.indexOf(column);
    // The caller's routine runs only for a stored number, so it needs no case for NULL.
    return row.isNullAt(index) ? QString() : format(row.decimalAt(index));
}

QString plainNumberOrEmpty(const platform::RowReader& row, const QString& column)
{
    const int index = row.indexOf(column);
    return row.isNullAt(index) ? QString() : platform::formatPlainNumber(row.decimalAt(index));
}

QString wholeNumberOrEmpty(const platform::RowReader& row, const QString& column)
{
    const int index = row.indexOf(column);
    // Read as a 64-bit integer and written without grouping: 1234567 stays "1234567".
    return row.isNullAt(index) ? QString() : QString::number(row.int64At(index));
}

} // namespace common
