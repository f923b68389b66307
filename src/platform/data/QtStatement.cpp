#include "platform/data/QtStatement.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/LibPq.h"
#include "platform/data/SqlValues.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <cstring>
#include <utility>

namespace platform {

QtStatement::QtStatement(const QSqlDatabase& db, const QString& sql, std::shared_ptr<StatementDeadline> deadline)
    : m_db(db)
    , m_deadline(std::move(deadline))
    , m_query(db)
    , m_sql(sql)
    , m_columns(std::make_shared<ResultColumns>())
{
    // Not forward-only: the driver then takes the whole result as it runs the statement.
    m_query.setForwardOnly(false);
    m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const StatementDeadline::Watch watch(m_deadline.get());
    if (!m_query.prepare(sql))
        throw failure(m_query.lastError());
}

DatabaseError QtStatement::failure(const QSqlError& error) const
{
    const DatabaseError failed = DatabaseError::fromSqlError(error, m_sql);
    return m_deadline && m_deadline->expired() ? failed.as(DatabaseFailure::ServerUnreachable) : failed;
}

void QtStatement::run(const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params.at(i);
        // The Qt driver does not know our decimal: it goes as its exact text.
        m_query.bindValue(i, value.metaType() == QMetaType::fromType<Decimal>() ? QVariant(value.value<Decimal>().toSql()) : value);
    }
    {
        const StatementDeadline::Watch watch(m_deadline.get());
        if (!m_query.exec())
            throw failure(m_query.lastError());
    }
    if (!m_columnsRead) {
        QStringList names = columnNames();
        m_columns->decimalScales.assign(size_t(names.size()), -1);
        m_columns->setNames(std::move(names));
        m_columnsRead = true;
    }
}

bool QtStatement::next()
{
    return m_query.next();
}

void QtStatement::finish()
{
    // The rows are let go now, not when the statement runs again: a kept statement holds no
    // result.
    if (m_query.isActive())
        (void)m_query.nextResult();
    m_query.finish();
}

const void* QtStatement::libpqResult() const
{
    const QVariant handle = m_query.result()->handle();
    // PGresult is libpq's typedef of struct pg_result: Qt names the type by either.
    const char* type = handle.typeName() ? handle.typeName() : "";
    if (std::strcmp(type, "PGresult*") != 0 && std::strcmp(type, "pg_result*") != 0)
        return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

QStringList QtStatement::columnNames() const
{
    using Count = int (*)(const void* result);
    using Name = char* (*)(const void* result, int column);
    static const auto count = reinterpret_cast<Count>(libpq::call("PQnfields"));
    static const auto name = reinterpret_cast<Name>(libpq::call("PQfname"));
    QStringList names;
    const void* result = libpqResult();
    if (!count || !name || !result || !m_query.isSelect()) {
        const QSqlRecord record = m_query.record();
        for (int i = 0; i < record.count(); ++i)
            names.append(record.fieldName(i));
        return names;
    }
    const int columns = count(result);
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names.append(QString::fromUtf8(name(result, i)));
    return names;
}

QVariant QtStatement::value(int index) const
{
    QVariant value = m_query.value(index);
    if (value.metaType().id() == QMetaType::QString && !value.isNull()) {
        if (std::optional<QString> exact = textWithLeadingBom(index))
            return *exact;
    }
    return value;
}

std::optional<QString> QtStatement::textWithLeadingBom(int index) const
{
    using GetValue = char* (*)(const void* result, int row, int column);
    using GetLength = int (*)(const void* result, int row, int column);
    static const auto getValue = reinterpret_cast<GetValue>(libpq::call("PQgetvalue"));
    static const auto getLength = reinterpret_cast<GetLength>(libpq::call("PQgetlength"));
    if (!getValue || !getLength)
        return std::nullopt;
    const void* result = libpqResult();
    if (!result)
        return std::nullopt;
    // The driver reads the same row.
    const int row = m_query.isForwardOnly() ? 0 : m_query.at();
    const char* bytes = getValue(result, row, index);
    if (!bytes || std::strncmp(bytes, "\xEF\xBB\xBF", 3) != 0)
        return std::nullopt;
    return sqlvalues::textFromUtf8(QByteArrayView(bytes, getLength(result, row, index)));
}

} // namespace platform
