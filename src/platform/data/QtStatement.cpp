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
    m_query.setForwardOnly(true);
    m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const StatementDeadline::Watch watch(m_deadline.get(), m_db);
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
        const StatementDeadline::Watch watch(m_deadline.get(), m_db);
        if (!m_query.exec())
            throw failure(m_query.lastError());
    }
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
    // A forward-only result comes row by row: each row is a wait for the server.
    const StatementDeadline::Watch watch(m_deadline.get(), m_db);
    if (m_query.next())
        return true;
    // A result cut short by a statement given up is no end of the rows.
    if (m_query.lastError().isValid() || (m_deadline && m_deadline->expired()))
        throw failure(m_query.lastError());
    return false;
}

void QtStatement::finish()
{
    // The rows not read are drained from the connection.
    const StatementDeadline::Watch watch(m_deadline.get(), m_db);
    m_query.finish();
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
    const QVariant handle = m_query.result()->handle();
    // PGresult is libpq's typedef of struct pg_result: Qt names the type by either.
    const char* type = handle.typeName() ? handle.typeName() : "";
    if (std::strcmp(type, "PGresult*") != 0 && std::strcmp(type, "pg_result*") != 0)
        return std::nullopt;
    const void* result = *static_cast<void* const*>(handle.constData());
    if (!result)
        return std::nullopt;
    // The driver reads the same row: a forward-only result holds the current row alone.
    const int row = m_query.isForwardOnly() ? 0 : m_query.at();
    const char* bytes = getValue(result, row, index);
    if (!bytes || std::strncmp(bytes, "\xEF\xBB\xBF", 3) != 0)
        return std::nullopt;
    return sqlvalues::textFromUtf8(QByteArrayView(bytes, getLength(result, row, index)));
}

} // namespace platform
