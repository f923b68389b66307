/*
 * Fallback readers for engines that override only value(): each converts the QVariant, and
 * decimal() also takes the column's scale from columns().
 */
#include "platform/data/Statement.h"

#include "platform/data/SqlValues.h"

namespace platform {

qint64 Statement::int64(int index) const
{
    return sqlvalues::int64Of(value(index));
}

std::optional<Decimal> Statement::decimal(int index) const
{
    return sqlvalues::decimalOf(value(index), columns()->scaleAt(index));
}

QDate Statement::date(int index) const
{
    return sqlvalues::dateOf(value(index));
}

} // namespace platform
