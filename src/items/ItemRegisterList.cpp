#include "items/ItemRegisterList.h"

#include "platform/data/Database.h"

namespace items {

using namespace Qt::StringLiterals;

std::vector<ItemListRow> itemListRows(platform::Database& db, const ItemListFilter& filter)
{
    QString sql = u"SELECT ID_ITEM, DESCRI_INT_ITEM, DESCRI_EXT_ITEM, COD_INT_ITEM, Inativo FROM ITEM WHERE EXCLUIDO = FALSE"_s;
    QVariantList params;
    QString order = u"DESCRI_INT_ITEM"_s;
    if (!filter.text.isEmpty()) {
        switch (filter.column) {
        case ItemSearchColumn::DescricaoInterna:
            sql += u" AND UPPER(DESCRI_INT_ITEM) LIKE UPPER(?)"_s;
            break;
        case ItemSearchColumn::DescricaoComercial:
            sql += u" AND UPPER(DESCRI_EXT_ITEM) LIKE UPPER(?)"_s;
            order = u"DESCRI_EXT_ITEM"_s;
            break;
        case ItemSearchColumn::CodigoInterno:
            sql += u" AND UPPER(COD_INT_ITEM) LIKE UPPER(?)"_s;
            order = u"DESCRI_EXT_ITEM"_s;
            break;
        }
        params << filter.text + u"%"_s;
    }
    if (filter.filterPurpose) {
        sql += u" AND ID_FINALIDADE_PROD = ?"_s;
        params << filter.idFinalidade;
    }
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

qint64 rowLimit(const QString& countText)
{
    bool ok = false;
    const qint64 limit = countText.trimmed().toLongLong(&ok);
    return ok && limit > 0 ? limit : 0;
}

} // namespace items
