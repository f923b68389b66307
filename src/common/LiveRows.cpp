/*
 * Builds and runs the UPDATE statements that write to rows picked by column values and extra
 * conditions. A caller describes the rows starting from a key, narrows them through calls that
 * each return a changed copy, and passes the result to an update or a soft delete. A soft delete
 * is itself an update that sets EXCLUIDO, and both end in the same statement builder, where values
 * travel as bound parameters.
 */
#include "common/LiveRows.h"

#include "common/Session.h"
#include "platform/data/DatabaseError.h"

#include <QStringList>

namespace common {

using namespace Qt::StringLiterals;

namespace {

void requireRowsAndValues(const QString& table, const platform::ColumnValues& match, const platform::ColumnValues& values)
{
    // An empty match would change every row of the table.
    if (match.empty() || values.empty())
        throw platform::DatabaseError::usage(u"Gravação em %1 sem as linhas ou os valores a gravar."_s.arg(table));
}

// A value the column cannot hold is refused before the statement, naming the column.
void checkColumns(platform::Database& db, const QString& table, const platform::ColumnValues& values)
{
    for (const auto& [column, value] : values) {
        if (const QString refused = db.checkValue(table, column, value); !refused.isEmpty())
            throw platform::DatabaseError::usage(refused);
    }
}

// Serves both the SET list and the WHERE clause, appending to params in the order the placeholders
// are written. In a WHERE clause a null value matches no row, because "= NULL" is never true in
// SQL.
QString assignments(const platform::ColumnValues& values, const QString& separator, QVariantList& params)
{
    QStringList parts;
    for (const auto& [column, value] : values) {
        parts << platform::sqlIdentifier(platform::checkedColumnName(column)) + u" = ?"_s;
        params << value;
    }
    return parts.join(separator);
}

} // namespace

LiveRows LiveRows::byKey(const QString& table, const QString& keyColumn, qint64 key)
{
    return {table, {{keyColumn, key}}};
}

LiveRows LiveRows::where(const QString& column, const QVariant& value) const
{
    LiveRows narrowed = *this;
    narrowed.match.emplace_back(column, value);
    return narrowed;
}

LiveRows LiveRows::meeting(const QString& sql, const QVariantList& params) const
{
    LiveRows narrowed = *this;
    narrowed.conditions.push_back({sql, params});
    return narrowed;
}

LiveRows LiveRows::ofLoggedCompany() const
{
    // The company is read now and stored in the match, so a later change of session does not alter
    // rows already described.
    return where(u"ID_EMPRESA"_s, currentSession().login.ID_EMPRESA_LOGADA);
}

int updateMatchingRows(platform::Database& db, const QString& table, const platform::ColumnValues& match,
                       const platform::ColumnValues& values, const std::vector<RowCondition>& conditions)
{
    requireRowsAndValues(table, match, values);
    checkColumns(db, table, values);
    // Placeholders bind by position: the SET values come first, then the match, then the
    // conditions. Building these parts in another order would bind values to the wrong columns.
    QVariantList params;
    const QString set = assignments(values, u", "_s, params);
    QString where = assignments(match, u" AND "_s, params);
    // The parentheses keep an OR inside a condition from escaping the match: without them "ID = ?
    // AND A OR B" would also reach rows of other keys.
    for (const RowCondition& condition : conditions) {
        where += u" AND ("_s + condition.sql + u')';
        params += condition.params;
    }
    // One arg call with three arguments replaces in a single pass, so a "%1" inside a condition's
    // SQL is left alone.
    return db.execute(u"UPDATE %1 SET %2 WHERE %3"_s.arg(platform::checkedIdentifier(table), set, where), params);
}

int updateLiveRows(platform::Database& db, const LiveRows& rows, const platform::ColumnValues& values)
{
    // Must run before EXCLUIDO joins the match. After that the match is never empty, and the same
    // check in updateMatchingRows would let through an update of every live row.
    requireRowsAndValues(rows.table, rows.match, values);
    return updateMatchingRows(db, rows.table, rows.where(u"EXCLUIDO"_s, false).match, values, rows.conditions);
}

int softDelete(platform::Database& db, const LiveRows& rows, const AuditStamp& stamp, AuditColumns columns)
{
    platform::ColumnValues values {{u"EXCLUIDO"_s, true}};
    // The stamp goes into the same UPDATE as the flag, so no row is marked deleted without it.
    stamp.addTo(values, AuditWrite::Change, columns);
    return updateLiveRows(db, rows, values);
}

} // namespace common
