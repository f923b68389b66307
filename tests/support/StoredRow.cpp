/*
 * Reads database rows back as text, so that a test can compare what is stored before and after a
 * step. The schema catalogue supplies the tables and columns: one reader takes a single row by
 * key, another searches the text columns of each table through a shared count, and others dump
 * whole tables. No state is kept between calls; a caller holds two readings and compares them.
 */
#include "StoredRow.h"

#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

namespace testing_support {

QStringList storedRow(platform::Database& db, const QString& table, const QString& key, qint64 id)
{
    static const QStringList lastChange { QStringLiteral("DATA_ULT_ALT"), QStringLiteral("HORA_ULT_ALT"),
        QStringLiteral("USUARIO_ULT_ALT") };
    QStringList columns;
    for (const platform::TableDef& declared : schema::allTables()) {
        if (declared.name().compare(table, Qt::CaseInsensitive) != 0)
            continue;
        for (const platform::ColumnDef& column : declared.columns())
            if (!lastChange.contains(column.name, Qt::CaseInsensitive))
                columns << column.name;
    }
    // The expectation only records a failure and execution goes on, so the return below is still
    // needed to keep a SELECT without columns from being sent.
    EXPECT_FALSE(columns.isEmpty()) << "no table " << table.toStdString();
    QStringList values;
    if (columns.isEmpty())
        return values;
    const auto row
        = db.selectOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(QStringLiteral(", ")), table, key), { id });
    if (!row)
        return values;
    // The SELECT lists the columns in the order of `columns`, so index i names the value as well;
    // rowChanges relies on this fixed order.
    for (int i = 0; i < row->columnCount(); ++i)
        values << columns.at(i) + u'=' + (row->isNullAt(i) ? QStringLiteral("null") : row->valueAt(i).toString());
    return values;
}

namespace {

// The count of each table's rows holding the text in one of their text columns.
std::vector<std::pair<QString, qint64>> holdingCounts(platform::Database& db, const QString& text)
{
    std::vector<std::pair<QString, qint64>> counts;
    for (const platform::TableDef& declared : schema::allTables()) {
        QStringList holds;
        for (const platform::ColumnDef& column : declared.columns())
            if (column.kind == platform::ColumnKind::Text || column.kind == platform::ColumnKind::Memo)
                holds << QStringLiteral("UPPER(%1) LIKE ?").arg(platform::sqlIdentifier(column.name));
        if (holds.isEmpty())
            continue;
        // One copy of the pattern per placeholder: two text columns give two LIKE terms and two
        // bound values. They are joined with OR, so a row holding the text in both counts once.
        const QVariantList pattern(holds.size(), QVariant(u'%' + text.toUpper() + u'%'));
        counts.emplace_back(declared.name(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(declared.name(), holds.join(QStringLiteral(" OR "))), pattern)
                .toLongLong());
    }
    return counts;
}

} // namespace

QStringList tablesHolding(platform::Database& db, const QString& text)
{
    QStringList tables;
    for (const auto& [table, count] : holdingCounts(db, text))
        if (count > 0)
            tables << table;
    return tables;
}

qint64 rowsHolding(platform::Database& db, const QString& text)
{
    qint64 rows = 0;
    for (const auto& [table, count] : holdingCounts(db, text))
        rows += count;
    return rows;
}

QStringList storedRows(platform::Database& db, const QString& table)
{
    QStringList rows;
    platform::Query query = db.select(QStringLiteral("SELECT * FROM %1").arg(table));
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.columnCount(); ++i)
            values << query.valueAt(i).toString();
        rows << table + u':' + values.join(u'|');
    }
    // Without ORDER BY the server may return rows in any order; sorting the texts makes two
    // readings comparable, and duplicate rows stay as separate entries.
    rows.sort();
    return rows;
}

QStringList everyStoredRow(platform::Database& db)
{
    QStringList rows;
    for (const platform::TableDef& declared : schema::allTables())
        rows << storedRows(db, declared.name());
    rows.sort();
    return rows;
}

std::string rowChanges(const QStringList& before, const QStringList& after)
{
    // Covers a row that appeared or vanished between readings, and keeps the index below within
    // both lists.
    if (before.size() != after.size())
        return "the row was " + before.join(u' ').toStdString() + " and is " + after.join(u' ').toStdString();
    std::string changes;
    // Pairs entries by position. "QTY=1" and "QTY=2" give "QTY=1 -> 2"; section drops only what
    // precedes the first '=', so a value containing '=' stays whole.
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before.at(i) != after.at(i))
            changes += before.at(i).toStdString() + " -> " + after.at(i).section(u'=', 1).toStdString() + "\n";
    return changes;
}

} // namespace testing_support
