/*
 * Reads the component lines of an item's structure, turns a quantity into display text and looks
 * up the unit, description and code of a picked item. The functions share no state, and nothing
 * here writes to the database.
 */
#include "items/EstruturaLines.h"

#include "common/LookupRoutinesItems.h"
#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"

namespace items {

using namespace Qt::StringLiterals;

platform::Query estruturaLineRows(platform::Database& db, qint64 idItem)
{
    // The left joins keep a line whose component or unit row is missing, with null in those
    // columns; EXCLUIDO is tested on the line alone.
    return db.select(u"SELECT E.ID_ITEM_ESTRUTURA, C.DESCRI_EXT_ITEM, C.DESCRI_INT_ITEM, E.Quantidade, U.Unidade, E.OBS "
                     "FROM ITEM_ESTRUTURA E "
                     "LEFT JOIN ITEM C ON C.ID_ITEM = E.ID_ITEM_PRODUTO "
                     "LEFT JOIN UNIDADES U ON U.ID_Unidade = E.ID_Unidade "
                     "WHERE E.ID_ITEM = ? AND E.EXCLUIDO = FALSE ORDER BY E.ID_ITEM_ESTRUTURA"_s,
        {idItem});
}

QString quantityText(const std::optional<platform::Decimal>& quantity)
{
    // The mask has ten optional decimal places: 2.5000 becomes 2,5.
    return quantity ? platform::formatNumber(*quantity, u"0.##########"_s) : QString();
}

std::optional<EstruturaComponent> estruturaComponent(platform::Database& db, qint64 idItem)
{
    if (idItem == 0)
        return std::nullopt;
    const auto row = db.selectOne(
        u"SELECT ID_Unidade, DESCRI_EXT_ITEM, COD_EXT_ITEM FROM ITEM WHERE ID_ITEM = ? AND EXCLUIDO = FALSE"_s, {idItem});
    if (!row)
        return std::nullopt;
    const qint64 idUnidade = row->int64(u"ID_Unidade"_s);
    return EstruturaComponent{idUnidade, common::RETORNA_UNIDADE(db, idUnidade), row->text(u"DESCRI_EXT_ITEM"_s),
        row->text(u"COD_EXT_ITEM"_s)};
}

} // namespace items
