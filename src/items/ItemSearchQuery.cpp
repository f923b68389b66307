#include "items/ItemSearchQuery.h"

#include "platform/data/Database.h"

namespace items {

using namespace Qt::StringLiterals;

std::vector<ItemSearchRow> searchItems(platform::Database& db, const QString& text, ItemSearchField field, qint64 limit)
{
    QString sql = u"SELECT ID_ITEM, DESCRI_EXT_ITEM, COD_EXT_ITEM, Finalidade_Produto FROM CON_ITENS_LISTA WHERE EXCLUIDO = FALSE"_s;
    QVariantList params;
    if (text.isEmpty()) {
        sql += u" ORDER BY DESCRI_EXT_ITEM, ID_ITEM"_s;
    } else {
        switch (field) {
        case ItemSearchField::Codigo:
            // The view carries the identifier as text, which LIKE needs on PostgreSQL.
            sql += u" AND UPPER(ID_ITEM_TEXT) LIKE UPPER(?) ORDER BY ID_ITEM"_s;
            params << text + u"%"_s;
            break;
        case ItemSearchField::DescricaoExterna:
            sql += u" AND UPPER(DESCRI_EXT_ITEM) LIKE UPPER(?) ORDER BY DESCRI_EXT_ITEM, ID_ITEM"_s;
            params << u"%"_s + text + u"%"_s;
            break;
        case ItemSearchField::CodigoExterno:
            sql += u" AND UPPER(COD_EXT_ITEM) LIKE UPPER(?) ORDER BY COD_EXT_ITEM, ID_ITEM"_s;
            params << text + u"%"_s;
            break;
        }
    }
    if (limit > 0) {
        sql += u" LIMIT ?"_s;
        params << limit;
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
