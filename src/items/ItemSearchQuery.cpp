#include "items/ItemSearchQuery.h"

#include "common/TextSearch.h"
#include "platform/data/Database.h"

namespace items {

using namespace Qt::StringLiterals;

std::vector<ItemSearchRow> searchItems(platform::Database& db, const QString& text, ItemSearchField field, qint64 limit)
{
    QString sql = u"SELECT ID_ITEM, DESCRI_EXT_ITEM, COD_EXT_ITEM, Finalidade_Produto FROM CON_ITENS_LISTA WHERE EXCLUIDO = FALSE"_s;
    QVariantList params;
    const auto filter = [&](const QString& column, common::MatchAt at, const QString& order) {
        const common::TextSearch search = common::textSearch(db.dialect(), column, text, at);
        sql += u" AND "_s + search.sql + u" ORDER BY "_s + order;
        params << search.pattern;
    };
    if (text.isEmpty()) {
        sql += u" ORDER BY DESCRI_EXT_ITEM, ID_ITEM"_s;
    } else {
        switch (field) {
        case ItemSearchField::Codigo:
            // The view carries the identifier as text, which LIKE needs on PostgreSQL.
            filter(u"ID_ITEM_TEXT"_s, common::MatchAt::Start, u"ID_ITEM"_s);
            break;
        case ItemSearchField::DescricaoExterna:
            filter(u"DESCRI_EXT_ITEM"_s, common::MatchAt::Anywhere, u"DESCRI_EXT_ITEM, ID_ITEM"_s);
            break;
        case ItemSearchField::CodigoExterno:
            filter(u"COD_EXT_ITEM"_s, common::MatchAt::Start, u"COD_EXT_ITEM, ID_ITEM"_s);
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
