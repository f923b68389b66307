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
// The same for a walk of the order's index entries alone, each of which costs a fraction of a row.
constexpr qint64 indexEntriesWalkedPerRow = 100;
constexpr qint64 fewestIndexEntriesWalked = 10000;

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

// The rows a walk found, handed on only when there are at least `fewest` of them: a bounded walk
// that found less than a screenful gives way to the matches' own search.
bool readWalked(platform::Database& db, const QString& sql, const QVariantList& params, qint64 fewest,
                const std::function<void(const platform::RowReader&)>& read)
{
    std::vector<platform::Row> found;
    {
        platform::Query rows = db.select(sql, params);
        while (rows.next())
            found.push_back(rows.row());
    }
    if (qint64(found.size()) < fewest)
        return false;
    for (const platform::Row& row : found)
        read(row);
    return true;
}

// The walk's filter on the order's column, its screen first whatever order the engine would give
// the two tests; its values are added to `params`. The filter itself where there is no walk filter.
QString walkCondition(const OrderedMatches& search, QVariantList& params)
{
    if (search.walkFilter.sql.isEmpty()) {
        params << search.filter.pattern;
        return search.filter.sql;
    }
    QString condition = search.walkFilter.sql;
    if (!search.walkScreen.sql.isEmpty()) {
        condition = u"CASE WHEN %1 THEN %2 ELSE FALSE END"_s.arg(search.walkScreen.sql, condition);
        params << search.walkScreen.pattern;
    }
    params << search.walkFilter.pattern;
    return condition;
}

// The walk of the order's index for the keys of the stretch, then their rows: to the end of the
// order, or bounded where an index finds the matches. False when a bounded walk found too few.
bool walkOrderIndex(platform::Database& db, const OrderedMatches& search, const QString& keyTable,
                    const std::function<void(const platform::RowReader&)>& read)
{
    const bool whole = !search.filterIndexed || (search.walkStretch && !search.walkStretch->to.isEmpty());
    QVariantList params;
    QString where = search.live;
    if (search.walkStretch) {
        where += u" AND %1 >= ?"_s.arg(search.orderColumn);
        params << search.walkStretch->from;
        if (!search.walkStretch->to.isEmpty()) {
            where += u" AND %1 < ?"_s.arg(search.orderColumn);
            params << search.walkStretch->to;
        }
    }
    QVariantList filterParams;
    const QString filter = walkCondition(search, filterParams);
    QString keys;
    if (whole) {
        params << filterParams;
        keys = u"SELECT %1 FROM %2 WHERE %3 AND %4"_s.arg(search.keyColumn, keyTable, where, filter);
    } else {
        const qint64 walked = std::max(fewestIndexEntriesWalked, indexEntriesWalkedPerRow * (search.offset + search.limit));
        params << walked << filterParams;
        keys = u"SELECT %1 FROM (SELECT %1, %2 FROM %3 WHERE %4%5 LIMIT ?) %3 WHERE %6"_s.arg(search.keyColumn,
            search.orderColumn, keyTable, where, orderBy(search, search.orderColumn), filter);
    }
    keys += orderBy(search, search.orderColumn) + stretch(search, params);
    return readWalked(db,
        u"SELECT %1 FROM %2 WHERE %3 IN (%4)"_s.arg(search.columns, search.table, search.keyColumn, keys)
            + orderBy(search, search.orderColumn),
        params, whole ? 0 : search.limit, read);
}

// The first rows of the order, named as the table so that the filter reads them. False when they
// hold too few matches.
bool walkRows(platform::Database& db, const OrderedMatches& search,
              const std::function<void(const platform::RowReader&)>& read)
{
    const qint64 walked = std::max(fewestRowsWalked, rowsWalkedPerRow * (search.offset + search.limit));
    const TextSearch& rowFilter = search.rowFilter.sql.isEmpty() ? search.filter : search.rowFilter;
    QVariantList params;
    params << walked << rowFilter.pattern;
    const QString sql = u"SELECT %1 FROM (SELECT * FROM %2 WHERE %3%4 LIMIT ?) %2 WHERE %5"_s.arg(search.columns,
                            search.table, search.live, orderBy(search, search.orderColumn), rowFilter.sql)
        + orderBy(search, search.orderColumn) + stretch(search, params);
    return readWalked(db, sql, params, search.limit, read);
}

// Candidates from the inner index beyond which its rows are left to the walk: each is read and
// sorted.
constexpr qint64 mostInnerMatches = 2000;

// The text in double quotes, as the text index reads a string.
QString quotedTerm(const QString& term)
{
    return u'"' + QString(term).replace(u'"', u"\"\""_s) + u'"';
}

// The text with its last character's code raised by one: the first text after every one that
// begins with it, in code order.
QString nextAfterPrefix(QString text)
{
    text.back() = QChar(text.back().unicode() + 1);
    return text;
}

// Every way of writing the text's ASCII letters in either case, and where the engine's lower()
// folds every letter, in the letters of other alphabets whose lower case is "i" or "k" (the dotted
// capital I, the Kelvin sign).
QStringList caseVariants(const QString& text, bool foldsEveryLetter)
{
    QStringList variants {QString()};
    for (const QChar c : text) {
        QStringList longer;
        for (const QString& variant : variants) {
            longer << variant + c.toLower();
            if (c.toUpper() != c.toLower())
                longer << variant + c.toUpper();
            if (foldsEveryLetter && c.toLower() == u'i')
                longer << variant + QChar(0x0130);
            if (foldsEveryLetter && c.toLower() == u'k')
                longer << variant + QChar(0x212A);
        }
        variants = longer;
    }
    return variants;
}

// The search of the inner index for the rows that hold the text after their first letter: all of
// its trigrams, or for two letters every trigram that begins with them (the index's texts end
// with a mark, so that their last two letters begin one too). Empty when no row holds it.
QString innerMatch(platform::Database& db, const OrderedMatches& search)
{
    const QString folded = search.innerText.toLower();
    QStringList terms;
    if (folded.size() >= 3) {
        for (qsizetype i = 0; i + 3 <= folded.size(); ++i)
            terms << quotedTerm(folded.mid(i, 3));
        terms.removeDuplicates();
        return terms.join(u" AND "_s);
    }
    platform::Query rows = db.select(u"SELECT term FROM %1_TERMOS WHERE term >= ? AND term < ?"_s.arg(search.innerIndex),
        {folded, nextAfterPrefix(folded)});
    while (rows.next())
        terms << quotedTerm(rows.textAt(0));
    return terms.join(u" OR "_s);
}

// The matches of an "anywhere" search either begin with the text, and stand where the order's
// index holds the text's first letters in one of their cases, or hold it after their first
// letter, which the inner index finds. The first screenful is the first rows of the two, in the
// order; both are read only so far. False, for the walk to read them, when the inner index finds
// too many.
bool readThroughInnerIndex(platform::Database& db, const OrderedMatches& search, const QString& keyTable,
                           const std::function<void(const platform::RowReader&)>& read)
{
    // An index of an expression of the copy (PostgreSQL's trigrams or letter pairs), or SQLite's own.
    const bool ofServer = !search.innerFilter.sql.isEmpty();
    const QString match = ofServer ? QString() : innerMatch(db, search);
    if (ofServer || !match.isEmpty()) {
        const QString found = ofServer
            ? u"SELECT %1 FROM %2 WHERE %3"_s.arg(search.keyColumn, keyTable, search.innerFilter.sql)
            : u"SELECT rowid FROM %1 WHERE %1 MATCH ?"_s.arg(search.innerIndex);
        const qint64 candidates = db.scalar(u"SELECT COUNT(*) FROM (%1 LIMIT ?) found"_s.arg(found),
                                      {ofServer ? search.innerFilter.pattern : match, mostInnerMatches + 1})
                                      .toLongLong();
        if (candidates > mostInnerMatches)
            return false;
    }
    const qint64 wanted = search.offset + search.limit;
    QStringList parts;
    QVariantList params;
    // Each stretch is walked in the order's index, matched on its entries, and only as far as the
    // rows wanted: matched on a lower-case copy, the engine would rather fetch every row of the
    // stretch by the copy's trigram index and sort them (a common surname: tens of thousands).
    for (const QString& start : caseVariants(search.innerText.left(3), ofServer)) {
        params << start << nextAfterPrefix(start);
        const QString condition = walkCondition(search, params);
        parts << u"SELECT %1 FROM (SELECT %1, %2 FROM %3 WHERE %4 AND %2 >= ? AND %2 < ? AND %5%6 LIMIT ?) starting"_s.arg(
            search.keyColumn, search.orderColumn, keyTable, search.live, condition, orderBy(search, search.orderColumn));
        params << wanted;
    }
    if (ofServer) {
        // Sorted by an expression no index serves, so that the engine fetches the few rows the
        // inner index finds rather than walking the order's index.
        parts << u"SELECT %1 FROM (SELECT %1, %2 FROM %3 WHERE %4 AND %5 AND %6%7 LIMIT ?) holding"_s.arg(search.keyColumn,
            search.orderColumn, keyTable, search.innerFilter.sql, search.live, search.filter.sql,
            orderBy(search, u"(%1 || '')"_s.arg(search.orderColumn)));
        params << search.innerFilter.pattern << search.filter.pattern << wanted;
    } else if (!match.isEmpty()) {
        // Each found key's row, then sorted: given the choice, the engine would walk the index of
        // (live, order) and look each entry up among the keys found.
        parts << u"SELECT %1 FROM (SELECT %1, %2 FROM (SELECT rowid AS inner_key FROM %4 WHERE %4 MATCH ?) "
                 u"CROSS JOIN %3 ON %3.%1 = inner_key WHERE %5 AND %6%7 LIMIT ?) holding"_s.arg(search.keyColumn,
                     search.orderColumn, keyTable, search.innerIndex, search.live, search.filter.sql,
                     orderBy(search, u"(%1 || '')"_s.arg(search.orderColumn)));
        params << match << search.filter.pattern << wanted;
    }
    const QString sql = u"SELECT %1 FROM %2 WHERE %3 IN (%4)"_s.arg(search.columns, search.table, search.keyColumn,
                            parts.join(u" UNION ALL "_s))
        + orderBy(search, search.orderColumn) + stretch(search, params);
    platform::Query rows = db.select(sql, params);
    while (rows.next())
        read(rows);
    return true;
}

// Whether the server's statistics of the index of letter pairs count the searched pair among the
// common ones, held by more rows than the inner index is asked for: their walk finds them sooner.
bool commonPair(platform::Database& db, const OrderedMatches& search, const QString& keyTable)
{
    const QVariant rows = db.scalar(
        u"SELECT m.share * (SELECT reltuples FROM pg_class WHERE oid = to_regclass(?)) FROM pg_stats s, "
        u"unnest(s.most_common_elems::text::text[], s.most_common_elem_freqs) AS m(pair, share) "
        u"WHERE s.schemaname = current_schema() AND s.tablename = lower(?) AND m.pair = lower(CAST(? AS TEXT))"_s,
        {keyTable, search.innerIndex, search.innerText});
    return rows.toDouble() > double(mostInnerMatches);
}

} // namespace

void walkColumnSearch(platform::Database& db, OrderedMatches& search, const QString& table, const QString& column,
                      const QString& text, MatchAt at, Wildcards wildcards)
{
    const platform::Dialect& dialect = db.dialect();
    search.walkFilter = columnTextSearch(dialect, table, column, text, at, wildcards);
    search.walkScreen = asciiScreen(dialect, table, column, text, wildcards);
    if (search.walkScreen.sql.isEmpty())
        search.walkScreen = asciiFoldScreen(dialect, table, column, text, wildcards);
    search.filterIndexed = indexFindsMatches(dialect, table, column, text, at);
    search.walkStretch = prefixStretch(db, text, at, wildcards);
    if (at == MatchAt::Anywhere && wildcards == Wildcards::Literal && text.size() >= 2 && isPrintableAscii(text.left(3))) {
        const TextSearch inner = innerTextSearch(dialect, table, column, text);
        // The rows that begin with the text are read by the case forms of its first three letters,
        // where the engine orders text by its characters' codes; the server's lower() finds the
        // rest, by trigrams or for two letters by their pair. SQLite's index of its own is searched
        // for ASCII texts alone.
        if (inner.sql.isEmpty() ? isPrintableAscii(text) : ordersTextByCodes(db)) {
            search.innerIndex = text.size() == 2 && !inner.sql.isEmpty() ? letterPairIndexOf(dialect, table, column)
                                                                         : innerTextIndexOf(dialect, table, column);
            search.innerText = text;
            search.innerFilter = inner;
        }
    }
}

void readOrderedMatches(platform::Database& db, const OrderedMatches& search,
                        const std::function<void(const platform::RowReader&)>& read)
{
    const QString& keyTable = search.keyTable.isEmpty() ? search.table : search.keyTable;
    const bool throughKeys = keyTable != search.table;
    if (search.filter.sql.isEmpty() || search.limit < 1 || !search.orderIndexed) {
        // Every live row, every match, or an order no index serves: one statement, as the engine
        // plans it.
        QString where = search.live;
        QVariantList params;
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

    // SQLite's inner index tells at once whether it holds few rows; PostgreSQL's trigram index
    // costs more to ask than a bounded walk of the order when the matches are many and spread,
    // so it is asked only when the walk found too few. Its index of letter pairs, which holds a
    // text of two letters (no index finds every match of those: the walk goes to the end), is
    // asked first unless the server's statistics already count the pair among the common ones.
    const bool pairs = !search.innerFilter.sql.isEmpty() && !search.filterIndexed;
    const bool innerFirst = !search.innerIndex.isEmpty()
        && (search.innerFilter.sql.isEmpty() || (pairs && !commonPair(db, search, keyTable)));
    if (innerFirst && readThroughInnerIndex(db, search, keyTable, read))
        return;
    if (!search.walkFilter.sql.isEmpty()) {
        if (walkOrderIndex(db, search, keyTable, read))
            return;
    } else if (walkRows(db, search, read)) {
        return;
    }
    if (!innerFirst && !pairs && !search.innerIndex.isEmpty() && readThroughInnerIndex(db, search, keyTable, read))
        return;

    // The matches, sorted: the order's expression is one no index serves, so the engine fetches
    // them by the filter and sorts them rather than walking on. The keys of the stretch come
    // first, from an index that holds the filter's column where there is one (SQLite then reads
    // no table row to sort), and only their rows are read; under a view a join would let the
    // engine sort every row and look each one up.
    QVariantList params = {search.filter.pattern};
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
