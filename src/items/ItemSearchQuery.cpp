#include "items/ItemSearchQuery.h"

#include "platform/data/Database.h"

#include <algorithm>
#include <limits>

namespace items {

using namespace Qt::StringLiterals;

namespace {

// The FROM and WHERE of a search and their values.
QString filter(const ItemSearch& search, QVariantList& params)
{
    QString sql = u" FROM CON_ITENS_LISTA WHERE EXCLUIDO = FALSE"_s;
    if (search.text.isEmpty())
        return sql;
    switch (search.field) {
    case ItemSearchField::Codigo:
        // The view carries the identifier as text, which LIKE needs on PostgreSQL.
        sql += u" AND UPPER(ID_ITEM_TEXT) LIKE UPPER(?)"_s;
        params << search.text + u"%"_s;
        break;
    case ItemSearchField::DescricaoExterna:
        sql += u" AND UPPER(DESCRI_EXT_ITEM) LIKE UPPER(?)"_s;
        params << u"%"_s + search.text + u"%"_s;
        break;
    case ItemSearchField::CodigoExterno:
        sql += u" AND UPPER(COD_EXT_ITEM) LIKE UPPER(?)"_s;
        params << search.text + u"%"_s;
        break;
    }
    return sql;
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
    QVariantList params;
    QString rows = u"SELECT ID_ITEM"_s + filter(search, params);
    if (search.limit > 0) {
        rows += u" LIMIT ?"_s;
        params << search.limit;
    }
    return db.scalar(u"SELECT COUNT(*) FROM ("_s + rows + u") LISTA"_s, params).toLongLong();
}

std::vector<ItemSearchRow> searchItems(platform::Database& db, const ItemSearch& search, qint64 offset, qint64 count)
{
    QVariantList params;
    QString sql = u"SELECT ID_ITEM, DESCRI_EXT_ITEM, COD_EXT_ITEM, Finalidade_Produto"_s + filter(search, params);
    const QString order = orderColumn(search.orderBy.value_or(matchedOrder(search)));
    const QString direction = search.descending ? u" DESC"_s : QString();
    sql += order == u"ID_ITEM"_s ? u" ORDER BY ID_ITEM%1"_s.arg(direction) : u" ORDER BY %1%2, ID_ITEM%2"_s.arg(order, direction);

    // The typed limit bounds the whole list; a stretch of it never reaches past the limit.
    qint64 take = count > 0 ? count : std::numeric_limits<qint64>::max();
    if (search.limit > 0)
        take = std::min(take, std::max<qint64>(search.limit - offset, 0));
    if (take == 0)
        return {};
    if (take != std::numeric_limits<qint64>::max() || offset > 0) {
        // SQLite takes an OFFSET only after a LIMIT.
        sql += u" LIMIT ? OFFSET ?"_s;
        params << take << offset;
    }

    std::vector<ItemSearchRow> rows;
    platform::Query q = db.select(sql, params);
    while (q.next()) {
        rows.push_back({q.int64(u"ID_ITEM"_s), q.text(u"DESCRI_EXT_ITEM"_s), q.text(u"COD_EXT_ITEM"_s),
            q.text(u"Finalidade_Produto"_s)});
    }
    return rows;
}

} // namespace items
