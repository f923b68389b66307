/*
 * Reads an item's live process sheets and leaves one of them marked as current, through two
 * updates that must share a transaction for the row lock to last.
 */
#include "items/EspecificacaoRows.h"

#include "platform/data/Database.h"

namespace items {

using namespace Qt::StringLiterals;

platform::Query especificacaoRows(platform::Database& db, qint64 idItem)
{
    return db.select(u"SELECT ID_ITEM_ESPECIFICACOES, ID_ITEM, Numero, Revisao, OBS, Especificacao_Atual "
                     "FROM ITEM_ESPECIFICACOES WHERE ID_ITEM = ? AND EXCLUIDO = FALSE "
                     "ORDER BY Especificacao_Atual DESC, Numero, Revisao, ID_ITEM_ESPECIFICACOES"_s,
        {idItem});
}

void clearOtherCurrentMarks(platform::Database& db, qint64 idItem, qint64 keptEspecificacao)
{
    // Changes no value: EXCLUIDO is written back to itself just to lock the item's row before its
    // sheets are touched.
    db.execute(u"UPDATE ITEM SET EXCLUIDO = EXCLUIDO WHERE ID_ITEM = ?"_s, {idItem});
    db.execute(u"UPDATE ITEM_ESPECIFICACOES SET Especificacao_Atual = FALSE WHERE ID_ITEM = ? AND ID_ITEM_ESPECIFICACOES <> ?"_s,
        {idItem, keptEspecificacao});
}

} // namespace items
