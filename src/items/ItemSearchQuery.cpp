#include "items/ItemSearchQuery.h"

#include "common/OrderedMatches.h"
#include "common/TextSearch.h"
#include "platform/data/Database.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>

namespace items {

using namespace Qt::StringLiterals;

namespace {

// The identifiers whose text begins with digits: [d, d], [d0, d9], [d00, d99] ... up to
// the largest key. Ascending and disjoint; empty when the text is not plain digits.
std::vector<std::pair<qint64, qint64>> identifierRanges(const QString& text)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    std::vector<std::pair<qint64, qint64>> ranges;
    if (text.isEmpty() || text.size() > 18 || text.front() == u'0')
        return ranges;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return ranges;
    }
    qint64 low = text.toLongLong();
    qint64 high = low;
    for (;;) {
        ranges.emplace_back(low, high);
        if (low > largest / 10)
            break;
        low *= 10;
        high = high > (largest - 9) / 10 ? largest : high * 10 + 9;
    }
    return ranges;
}

// Where a search reads its rows: ITEM itself (the count) or the list view over it.
enum class Source { Item, List };

// The text columns the search matches, and where the text may stand in them.
QString matchedColumn(ItemSearchField field)
{
    return field == ItemSearchField::DescricaoExterna ? u"DESCRI_EXT_ITEM"_s : u"COD_EXT_ITEM"_s;
}

common::MatchAt matchedAt(ItemSearchField field)
{
    return field == ItemSearchField::DescricaoExterna ? common::MatchAt::Anywhere : common::MatchAt::Start;
}

// A match of a text column in ITEM, on its lower-case copy where there is one.
common::TextSearch columnMatch(const platform::Database& db, const ItemSearch& search)
{
    return common::textSearch(db.dialect(), u"ITEM"_s, matchedColumn(search.field), search.text, matchedAt(search.field));
}

// The WHERE of a search and its values. The identifier is matched as text: in the view it is
// ID_ITEM_TEXT, in ITEM the cast the view makes. A prefix of digits becomes ranges of keys,
// which both engines answer from the primary key instead of reading every item; NOT EXCLUIDO
// then keeps the planners off the EXCLUIDO indexes. A text column is matched in ITEM on both
// sources, so the list and its count make the same comparison and find the same items.
QString filter(const platform::Database& db, const ItemSearch& search, Source source, QVariantList& params)
{
    if (search.text.isEmpty())
        return u" WHERE EXCLUIDO = FALSE"_s;
    const QString idText = source == Source::List ? u"ID_ITEM_TEXT"_s : u"CAST(ID_ITEM AS VARCHAR(20))"_s;
    switch (search.field) {
    case ItemSearchField::Codigo: {
        const auto ranges = identifierRanges(search.text);
        if (ranges.empty()) {
            // idText is our own expression (a cast in ITEM), not a column the search may name.
            params << common::likePattern(search.text, common::MatchAt::Start, common::Wildcards::Literal);
            return u" WHERE EXCLUIDO = FALSE AND "_s + common::caseInsensitiveMatch(db.dialect(), idText, search.text);
        }
        QStringList between;
        for (const auto& [low, high] : ranges) {
            between << u"ID_ITEM BETWEEN ? AND ?"_s;
            params << low << high;
        }
        return u" WHERE NOT EXCLUIDO AND ("_s + between.join(u" OR "_s) + u')';
    }
    case ItemSearchField::DescricaoExterna:
    case ItemSearchField::CodigoExterno:
        break;
    }
    const common::TextSearch found = columnMatch(db, search);
    params << found.pattern;
    // The view carries no lower-case copies: the list takes the items whose copy matches.
    if (source == Source::List && !common::lowerCaseCopyOf(db.dialect(), u"ITEM"_s, matchedColumn(search.field)).isEmpty())
        return u" WHERE EXCLUIDO = FALSE AND ID_ITEM IN (SELECT ID_ITEM FROM ITEM WHERE "_s + found.sql + u')';
    return u" WHERE EXCLUIDO = FALSE AND "_s + found.sql;
}

ItemSearchOrder matchedOrder(const ItemSearch& search)
{
    if (search.text.isEmpty())
        return ItemSearchOrder::DescricaoExterna;
    switch (search.field) {
    case ItemSearchField::Codigo:
        return ItemSearchOrder::Codigo;
    case ItemSearchField::CodigoExterno:
        return ItemSearchOrder::CodigoExterno;
    case ItemSearchField::DescricaoExterna:
        break;
    }
    return ItemSearchOrder::DescricaoExterna;
}

QString orderColumn(ItemSearchOrder order)
{
    switch (order) {
    case ItemSearchOrder::Codigo:
        return u"ID_ITEM"_s;
    case ItemSearchOrder::CodigoExterno:
        return u"COD_EXT_ITEM"_s;
    case ItemSearchOrder::Finalidade:
        return u"Finalidade_Produto"_s;
    case ItemSearchOrder::DescricaoExterna:
        break;
    }
    return u"DESCRI_EXT_ITEM"_s;
}

} // namespace

qint64 countItems(platform::Database& db, const ItemSearch& search)
{
    // Counted in ITEM itself: the view joins each item to at most one purpose, and ITEM's
    // indexes answer the count without reading the rows.
    QVariantList params;
    QString rows = u"SELECT ID_ITEM FROM ITEM"_s + filter(db, search, Source::Item, params);
    if (search.limit > 0) {
        rows += u" LIMIT ?"_s;
        params << search.limit;
    }
    return db.scalar(u"SELECT COUNT(*) FROM ("_s + rows + u") LISTA"_s, params).toLongLong();
}

std::vector<ItemSearchRow> searchItems(platform::Database& db, const ItemSearch& search, qint64 offset, qint64 count)
{
    // The typed limit bounds the whole list; a stretch of it never reaches past the limit.
    qint64 take = count > 0 ? count : std::numeric_limits<qint64>::max();
    if (search.limit > 0)
        take = std::min(take, std::max<qint64>(search.limit - offset, 0));
    if (take == 0)
        return {};
    std::vector<ItemSearchRow> rows;
    const auto read = [&rows](const platform::RowReader& q) {
        rows.push_back({q.int64(u"ID_ITEM"_s), q.text(u"DESCRI_EXT_ITEM"_s), q.text(u"COD_EXT_ITEM"_s),
            q.text(u"Finalidade_Produto"_s)});
    };

    if (!search.text.isEmpty() && search.field != ItemSearchField::Codigo) {
        const ItemSearchOrder order = search.orderBy.value_or(matchedOrder(search));
        common::OrderedMatches matches;
        matches.table = u"CON_ITENS_LISTA"_s;
        matches.columns = u"ID_ITEM, DESCRI_EXT_ITEM, COD_EXT_ITEM, Finalidade_Produto"_s;
        matches.live = u"EXCLUIDO = FALSE"_s;
        // The view carries no lower-case copies: the filter reads ITEM's, and rows of the view
        // already read are matched on its own column.
        matches.keyTable = u"ITEM"_s;
        matches.filter = columnMatch(db, search);
        matches.rowFilter = {common::caseInsensitiveMatch(db.dialect(), matchedColumn(search.field), search.text),
            common::likePattern(search.text, matchedAt(search.field), common::Wildcards::Literal)};
        matches.orderColumn = orderColumn(order);
        if (matches.orderColumn == matchedColumn(search.field))
            common::walkColumnSearch(db, matches, u"ITEM"_s, matchedColumn(search.field), search.text, matchedAt(search.field));
        matches.orderIndexed = order != ItemSearchOrder::Finalidade;
        matches.keyColumn = u"ID_ITEM"_s;
        matches.descending = search.descending;
        matches.offset = offset;
        matches.limit = take == std::numeric_limits<qint64>::max() ? 0 : take;
        common::readOrderedMatches(db, matches, read);
        return rows;
    }

    const QString direction = search.descending ? u" DESC"_s : QString();
    const auto ranges = search.field == ItemSearchField::Codigo ? identifierRanges(search.text)
                                                                : std::vector<std::pair<qint64, qint64>>();
    const bool byIdentifier = search.orderBy.value_or(ItemSearchOrder::Codigo) == ItemSearchOrder::Codigo;
    if (!ranges.empty() && byIdentifier && take != std::numeric_limits<qint64>::max()) {
        // A prefix of digits: the first keys of each range of keys, in order, and the stretch among
        // them. Each range is read from the primary key as far as the stretch reaches, and no
        // more than that is sorted, however many items the ranges hold.
        QVariantList params;
        QStringList firstKeys;
        for (const auto& [low, high] : ranges) {
            firstKeys << u"SELECT ID_ITEM FROM (SELECT ID_ITEM FROM ITEM WHERE NOT EXCLUIDO AND ID_ITEM BETWEEN ? AND ? "
                         u"ORDER BY ID_ITEM%1 LIMIT ?) R%2"_s.arg(direction).arg(firstKeys.size());
            params << low << high << offset + take;
        }
        params << take << offset;
        platform::Query q = db.select(u"SELECT ID_ITEM, DESCRI_EXT_ITEM, COD_EXT_ITEM, Finalidade_Produto FROM CON_ITENS_LISTA "
                                      u"WHERE ID_ITEM IN (SELECT ID_ITEM FROM (%1) R ORDER BY ID_ITEM%2 LIMIT ? OFFSET ?) "
                                      u"ORDER BY ID_ITEM%2"_s.arg(firstKeys.join(u" UNION ALL "_s), direction),
            params);
        while (q.next())
            read(q);
        return rows;
    }

    QVariantList params;
    QString sql = u"SELECT ID_ITEM, DESCRI_EXT_ITEM, COD_EXT_ITEM, Finalidade_Produto FROM CON_ITENS_LISTA"_s
        + filter(db, search, Source::List, params);
    const QString order = orderColumn(search.orderBy.value_or(matchedOrder(search)));
    if (order != u"ID_ITEM"_s)
        sql += u" ORDER BY %1%2, ID_ITEM%2"_s.arg(order, direction);
    else if (search.field == ItemSearchField::Codigo && !identifierRanges(search.text).empty())
        sql += u" ORDER BY +ID_ITEM%1"_s.arg(direction); // sorts the matches rather than walking every key
    else
        sql += u" ORDER BY ID_ITEM%1"_s.arg(direction);

    if (take != std::numeric_limits<qint64>::max() || offset > 0) {
        // SQLite takes an OFFSET only after a LIMIT.
        sql += u" LIMIT ? OFFSET ?"_s;
        params << take << offset;
    }

    platform::Query q = db.select(sql, params);
    while (q.next())
        read(q);
    return rows;
}

} // namespace items
