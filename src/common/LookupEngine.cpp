/*
 * Builds SELECT statements from lookup descriptions and turns the rows into shown texts and keys.
 * Lists and single lookups share one statement builder, and whatever yields a shown text shares
 * one rule for it, so a change in either reaches them all. The row and existence lookups write
 * their own short statements instead. The helpers for plain reference tables only fill in a
 * description, which then takes the common path.
 */
#include "common/LookupEngine.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/FoldedText.h"

#include <algorithm>

namespace common {

namespace {

using namespace Qt::StringLiterals;

QString selectText(const LookupSpec& spec, bool withKey, bool firstOnly)
{
    // With the key selected, rows of equal text but different keys would all stay, so DISTINCT
    // could not give each text once.
    if (spec.distinct && withKey)
        throw platform::DatabaseError::usage(u"A distinct list of %1 carries no key"_s.arg(spec.table));
    QStringList selected;
    if (withKey)
        selected << platform::sqlIdentifier(spec.key);
    for (const QString& column : spec.columns)
        selected << platform::sqlIdentifier(column);
    QString sql = u"SELECT "_s;
    if (spec.distinct)
        sql += u"DISTINCT "_s;
    sql += spec.fields.isEmpty() ? selected.join(u", "_s) : spec.fields;
    sql += u" FROM "_s + (spec.from.isEmpty() ? platform::checkedIdentifier(spec.table) : spec.from);
    if (!spec.where.isEmpty())
        sql += u" WHERE "_s + spec.where;
    // The order is constant SQL of the lookup's own, never a value.
    const QString order = spec.orderBy.isEmpty() && withKey && spec.from.isEmpty() ? platform::sqlIdentifier(spec.key) : spec.orderBy;
    // Without orderBy, a list that has no key or uses its own FROM stays unordered, and under
    // LIMIT 1 the engine may then return any matching row.
    if (!order.isEmpty())
        sql += u" ORDER BY "_s + order;
    if (firstOnly)
        sql += u" LIMIT 1"_s;
    return sql;
}

// The shown text of the current row; a null QString when the row gives no entry.
QString shownText(const LookupSpec& spec, const platform::RowReader& row, const QList<int>& textIndexes)
{
    // A compose function replaces the joining below entirely, including its null handling, so it
    // must itself return a null QString to drop a row and a non-null one to keep it.
    if (spec.compose)
        return spec.compose(row);
    QStringList parts;
    // Tells "all parts null" from "some part empty". With the separator " / ", the parts "A" and
    // null give "A / ", while null and null give no entry.
    bool anyValue = false;
    for (int index : textIndexes) {
        const QVariant value = row.valueAt(index);
        anyValue = anyValue || !value.isNull();
        parts << (value.isNull() ? QString() : value.toString());
    }
    if (!anyValue)
        return {};
    QString text = parts.join(spec.separator);
    // A joined text of empty parts is still an entry; keep it apart from "no entry".
    if (text.isNull())
        text = u""_s;
    return text;
}

} // namespace

void forEachItem(platform::Database& db, const LookupSpec& spec,
    const std::function<void(const QString& text, qint64 id)>& sink)
{
    const bool withKey = !spec.key.isEmpty();
    platform::Query query = db.select(selectText(spec, withKey, false), spec.params);
    // Positions are looked up once, before the first row, and reused for each row.
    QList<int> textIndexes;
    for (const QString& column : spec.columns)
        textIndexes << query.indexOf(column);
    const int keyIndex = withKey ? query.indexOf(spec.key) : -1;
    struct Folded {
        QString key;
        QString text;
        qint64 id;
    };
    // Filled only for foldedOrder, when the sink sees nothing until the last row is read.
    // Otherwise it stays empty and the sort and loop after the reading do nothing.
    std::vector<Folded> held;
    while (query.next()) {
        const QString text = shownText(spec, query, textIndexes);
        if (text.isNull())
            continue;
        const qint64 id = withKey ? query.valueAt(keyIndex).toLongLong() : 0;
        if (spec.foldedOrder)
            held.push_back({platform::foldedText(text), text, id});
        else
            sink(text, id);
    }
    // Compares the folded text first and the original text second. The sort is stable, so entries
    // equal in both keep the order the query gave them.
    std::stable_sort(held.begin(), held.end(),
        [](const Folded& a, const Folded& b) { return a.key != b.key ? a.key < b.key : a.text < b.text; });
    for (const Folded& item : held)
        sink(item.text, item.id);
}

std::vector<LookupItem> lookupItems(platform::Database& db, const LookupSpec& spec)
{
    std::vector<LookupItem> items;
    forEachItem(db, spec, [&items](const QString& text, qint64 id) { items.push_back({text, id}); });
    return items;
}

// The spec must name a key and must not be distinct, since the key is selected in every case and
// selectText refuses that pair.
qint64 lookupId(platform::Database& db, const LookupSpec& spec)
{
    LookupSpec keyOnly = spec;
    // Only the key is read, so the text columns of a plain table are dropped; a spec with its own
    // FROM keeps its columns.
    if (spec.from.isEmpty())
        keyOnly.columns.clear();
    platform::Query query = db.select(selectText(keyOnly, true, true), spec.params);
    if (!query.next())
        return 0;
    return query.int64(spec.key);
}

// Takes the first row by the statement's ORDER BY; foldedOrder has no effect here. No row and a
// row without an entry both give a null QString.
QString lookupText(platform::Database& db, const LookupSpec& spec)
{
    const bool withKey = !spec.key.isEmpty();
    platform::Query query = db.select(selectText(spec, withKey, true), spec.params);
    if (!query.next())
        return {};
    QList<int> textIndexes;
    for (const QString& column : spec.columns)
        textIndexes << query.indexOf(column);
    const QString text = shownText(spec, query, textIndexes);
    return text.isNull() ? QString() : text;
}

// The statement has no ORDER BY, so the filter should match at most one row wherever it matters
// which one comes back.
std::optional<platform::Row> lookupRow(platform::Database& db, const QString& table, const QStringList& columns,
    const QString& where, const QVariantList& params)
{
    QStringList selected;
    for (const QString& column : columns)
        selected << platform::sqlIdentifier(column);
    QString sql = u"SELECT "_s + (selected.isEmpty() ? u"*"_s : selected.join(u", "_s)) + u" FROM "_s
        + platform::checkedIdentifier(table);
    if (!where.isEmpty())
        sql += u" WHERE "_s + where;
    return db.selectOne(sql + u" LIMIT 1"_s, params);
}

bool lookupExists(platform::Database& db, const QString& table, const QString& where, const QVariantList& params)
{
    QString sql = u"SELECT 1 FROM "_s + platform::checkedIdentifier(table);
    if (!where.isEmpty())
        sql += u" WHERE "_s + where;
    return db.selectOne(sql + u" LIMIT 1"_s, params).has_value();
}

LookupSpec listOf(const LookupTable& table)
{
    LookupSpec spec;
    spec.table = table.table;
    spec.key = table.key;
    spec.columns = {table.text};
    if (table.hasExcluido)
        spec.where = u"EXCLUIDO = FALSE"_s;
    spec.orderBy = platform::sqlIdentifier(table.text);
    return spec;
}

// With no orderBy set, the lookup falls back to key order, so among rows of equal text the lowest
// key wins. If keys 12 and 40 share a text the result is 12, and with LookupRows::All that holds
// even when row 12 is deleted.
qint64 idByText(platform::Database& db, const LookupTable& table, const QString& text, LookupRows rows)
{
    LookupSpec spec;
    spec.table = table.table;
    spec.key = table.key;
    spec.where = platform::sqlIdentifier(table.text) + u" = ?"_s;
    if (rows == LookupRows::Live && table.hasExcluido)
        spec.where += u" AND EXCLUIDO = FALSE"_s;
    spec.params = {text};
    return lookupId(db, spec);
}

QString columnById(platform::Database& db, const LookupTable& table, const QString& column, qint64 id)
{
    // 0 is also what lookupId returns for "not found", so the result of a failed text lookup can
    // be passed straight in.
    if (id == 0)
        return {};
    LookupSpec spec;
    spec.table = table.table;
    spec.key = table.key;
    spec.columns = {column};
    spec.where = platform::sqlIdentifier(table.key) + u" = ?"_s;
    spec.params = {id};
    return lookupText(db, spec);
}

QString textById(platform::Database& db, const LookupTable& table, qint64 id)
{
    return columnById(db, table, table.text, id);
}

} // namespace common
