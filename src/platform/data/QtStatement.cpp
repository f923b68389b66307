#include "platform/data/QtStatement.h"

#include "platform/data/DatabaseError.h"

#include <QSqlError>
#include <QSqlRecord>

namespace platform {

QtStatement::QtStatement(const QSqlDatabase& db, const QString& sql)
    : m_query(db)
    , m_sql(sql)
    , m_columns(std::make_shared<ResultColumns>())
{
    m_query.setForwardOnly(true);
    m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_query.prepare(sql))
        throw DatabaseError::fromSqlError(m_query.lastError(), sql);
}

void QtStatement::run(const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params.at(i);
        // The Qt driver does not know our decimal: it goes as its exact text.
        m_query.bindValue(i, value.metaType() == QMetaType::fromType<Decimal>() ? QVariant(value.value<Decimal>().toSql()) : value);
    }
    if (!m_query.exec())
        throw DatabaseError::fromSqlError(m_query.lastError(), m_sql);
    if (!m_columnsRead) {
        const QSqlRecord record = m_query.record();
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names.append(record.fieldName(i));
        m_columns->setNames(std::move(names));
        m_columns->decimalScales.assign(size_t(record.count()), -1);
        m_columnsRead = true;
    }
}

bool QtStatement::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        throw DatabaseError::fromSqlError(m_query.lastError(), m_sql);
    return false;
}

} // namespace platform
