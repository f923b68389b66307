#include "platform/data/Query.h"

#include "platform/data/DatabaseError.h"

#include <QSqlError>
#include <QSqlRecord>

namespace platform {

namespace {
// Results have few columns: a scan without allocation beats hashing a lower-cased copy.
int lookUp(const QStringList& columns, const QString& column)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    throw DatabaseError::usage(QStringLiteral("Coluna inexistente no resultado: %1").arg(column));
}
} // namespace

Row::Row(std::shared_ptr<const QStringList> columns, QVariantList values)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
{
}

int Row::indexOf(const QString& column) const
{
    return lookUp(*m_columns, column);
}

Query::Query(QSqlQuery query)
    : m_query(std::move(query))
    , m_columns(std::make_shared<QStringList>())
{
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns->append(record.fieldName(i));
}

bool Query::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        throw DatabaseError::fromSqlError(m_query.lastError(), m_query.lastQuery());
    return false;
}

int Query::indexOf(const QString& column) const
{
    return lookUp(*m_columns, column);
}

Row Query::row() const
{
    QVariantList values;
    values.reserve(columnCount());
    for (int i = 0; i < columnCount(); ++i)
        values.append(m_query.value(i));
    return Row(m_columns, std::move(values));
}

} // namespace platform
