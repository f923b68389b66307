#include "common/OrderedMatches.h"

#include "platform/data/Database.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace common {

using namespace Qt::StringLiterals;

namespace {

// Rows walked for each row wanted: a match in 20 rows of the order or better is read by the
// walk; rarer or gathered matches are fetched and sorted.
constexpr qint64 rowsWalkedPerRow = 20;
constexpr qint64 fewestRowsWalked = 2000;

QString orderBy(const OrderedMatches& search, const QString& orderExpression)
{
    const QString direction = search.descending ? u" DESC"_s : QString();
    return u" ORDER BY %1%3, %2%3"_s.arg(orderExpression, search.keyColumn, direction);
}

// LIMIT and OFFSET with their values; SQLite takes an OFFSET only after a LIMIT.
QString stretch(const OrderedMatches& search, QVariantList& params)
{
    if (search.limit < 1 && search.offset < 1)
        return QString();
    params << (search.limit > 0 ? search.limit : std::numeric_limits<qint64>::max()) << search.offset;
    return u" LIMIT ? OFFSET ?"_s;
}

} // namespace

void readOrderedMatches(platform::Database& db, const OrderedMatches& search,
                        const std::function<void(const platform::RowReader&)>& read)
{
    const QString& keyTable = search.keyTable.isEmpty() ? search.table : search.keyTable;
    const bool throughKeys = keyTable != search.table;
    QVariantList params;
    if (search.filter.sql.isEmpty() || search.limit < 1 || !search.orderIndexed) {
        // Every live row, every match, or an order no index serves: one statement, as the engine
        // plans it.
        QString where = search.live;
        if (!search.filter.sql.isEmpty()) {
            where += throughKeys ? u" AND %1 IN (SELECT %1 FROM %2 WHERE %3)"_s.arg(search.keyColumn, keyTable, search.filter.sql)
                                 : u" AND "_s + search.filter.sql;
            params << search.filter.pattern;
        }
        platform::Query rows = db.select(u"SELECT %1 FROM %2 WHERE %3"_s.arg(search.columns, search.table, where)
                + orderBy(search, search.orderColumn) + stretch(search, params),
            params);
        while (rows.next())
            read(rows);
        return;
    }

    // The walk: the first rows of the order, named as the table so that the filter reads them.
    const qint64 walked = std::max(fewestRowsWalked, rowsWalkedPerRow * (search.offset + search.limit));
    const TextSearch& rowFilter = search.rowFilter.sql.isEmpty() ? search.filter : search.rowFilter;
    params << walked << rowFilter.pattern;
    std::vector<platform::Row> found;
    {
        platform::Query rows = db.select(u"SELECT %1 FROM (SELECT * FROM %2 WHERE %3%4 LIMIT ?) %2 WHERE %5"_s.arg(
                                              search.columns, search.table, search.live,
                                              orderBy(search, search.orderColumn), rowFilter.sql)
                + orderBy(search, search.orderColumn) + stretch(search, params),
            params);
        while (rows.next())
            found.push_back(rows.row());
    }
    if (qint64(found.size()) == search.limit) {
        for (const platform::Row& row : found)
            read(row);
        return;
    }

    // The matches, sorted: the order's expression is one no index serves, so the engine fetches
    // them by the filter and sorts them rather than walking on. The keys of the stretch come
    // first, from an index that holds the filter's column where there is one (SQLite then reads
    // no table row to sort), and only their rows are read; under a view a join would let the
    // engine sort every row and look each one up.
    params = {search.filter.pattern};
    const QString keys = u"SELECT %1 FROM %2 WHERE %3 AND %4"_s.arg(search.keyColumn, keyTable, search.live, search.filter.sql)
        + orderBy(search, u"(%1 || '')"_s.arg(search.orderColumn)) + stretch(search, params);
    platform::Query rows
        = db.select(u"SELECT %1 FROM %2 WHERE %3 IN (%4)"_s.arg(search.columns, search.table, search.keyColumn, keys)
                + orderBy(search, search.orderColumn),
            params);
    while (rows.next())
        read(rows);
}

} // namespace common
