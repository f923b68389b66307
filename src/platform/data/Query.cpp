#include "platform/data/Query.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SqlValues.h"

namespace platform {

Row::Row(std::shared_ptr<const ResultColumns> columns, QVariantList values)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
{
}

const QVariant& Row::held(int index) const
{
    static const QVariant none;
    return index >= 0 && index < m_values.size() ? m_values.at(index) : none;
}

qint64 Row::int64At(int index) const
{
    return sqlvalues::int64Of(held(index));
}

Decimal Row::decimalAt(int index) const
{
    return sqlvalues::decimalOf(held(index), m_columns->scaleAt(index)).value_or(Decimal());
}

QDate Row::dateAt(int index) const
{
    return sqlvalues::dateOf(held(index));
}

Query::Query(StatementCache::Lease statement)
    : m_statement(std::move(statement))
    , m_columns(m_statement->columns())
{
}

Row Query::row() const
{
    QVariantList values;
    values.reserve(columnCount());
    for (int i = 0; i < columnCount(); ++i)
        values.append(m_statement->value(i));
    return Row(m_columns, std::move(values));
}

} // namespace platform
