/*
 * Builds one SELECT over the live items from the filter and copies the result into plain rows. The
 * search text, the purpose and the limit each add their piece of SQL and its value only when set,
 * so a default filter lists every live item by internal description.
 */
#include "items/ItemRegisterList.h"

#include "common/TextSearch.h"
#include "platform/data/Database.h"

namespace items {

using namespace Qt::StringLiterals;

std::vector<ItemListRow> itemListRows(platform::Database& db, const ItemListFilter& filter)
{
    QString sql = u"SELECT ID_ITEM, DESCRI_INT_ITEM, DESCRI_EXT_ITEM, COD_INT_ITEM, Inativo FROM ITEM WHERE EXCLUIDO = FALSE"_s;
    // Values are bound by position, so each must be appended in the same order as its placeholder
    // enters the SQL.
    QVariantList params;
    QString order = u"DESCRI_INT_ITEM"_s;
    if (!filter.text.isEmpty()) {
        QString column = u"DESCRI_INT_ITEM"_s;
        switch (filter.column) {
        case ItemSearchColumn::DescricaoInterna:
            break;
        case ItemSearchColumn::DescricaoComercial:
            column = u"DESCRI_EXT_ITEM"_s;
            order = u"DESCRI_EXT_ITEM"_s;
            break;
        case ItemSearchColumn::CodigoInterno:
            column = u"COD_INT_ITEM"_s;
            order = u"DESCRI_EXT_ITEM"_s;
            break;
        }
        // The item register has always let "%" and "_" act as wildcards.
        const common::TextSearch search
            = common::textSearch(db.dialect(), u"ITEM"_s, column, filter.text, common::MatchAt::Start, common::Wildcards::Kept);
        sql += u" AND "_s + search.sql;
        params << search.pattern;
    }
    if (filter.filterPurpose) {
        sql += u" AND ID_FINALIDADE_PROD = ?"_s;
        params << filter.idFinalidade;
    }
    // ID_ITEM breaks ties between equal descriptions, so on unchanged data a limit cuts the list
    // at the same place each time.
    sql += u" ORDER BY "_s + order + u", ID_ITEM"_s;
    if (filter.limit > 0) {
        sql += u" LIMIT ?"_s;
        params << filter.limit;
    }

    std::vector<ItemListRow> rows;
    platform::Query q = db.select(sql, params);
    while (q.next()) {
        rows.push_back({q.int64(u"ID_ITEM"_s), q.text(u"DESCRI_INT_ITEM"_s), q.text(u"DESCRI_EXT_ITEM"_s),
            q.text(u"COD_INT_ITEM"_s), q.flag(u"Inativo"_s)});
    }
    return rows;
}

} // namespace items
