#include "items/EspecificacaoRows.h"

#include "platform/data/Database.h"

namespace items {

using namespace Qt::StringLiterals;

std::vector<EspecificacaoRow> especificacaoRows(platform::Database& db, qint64 idItem)
{
    std::vector<EspecificacaoRow> rows;
    platform::Query q = db.select(u"SELECT ID_ITEM_ESPECIFICACOES, ID_ITEM, Numero, Revisao, OBS, Especificacao_Atual "
                                  "FROM ITEM_ESPECIFICACOES WHERE ID_ITEM = ? AND EXCLUIDO = FALSE "
                                  "ORDER BY Especificacao_Atual DESC, Numero, Revisao, ID_ITEM_ESPECIFICACOES"_s,
        {idItem});
    while (q.next()) {
        rows.push_back({q.int64(u"ID_ITEM_ESPECIFICACOES"_s), q.int64(u"ID_ITEM"_s), q.text(u"Numero"_s), q.text(u"Revisao"_s),
            q.text(u"OBS"_s), q.flag(u"Especificacao_Atual"_s)});
    }
    return rows;
}

void clearOtherCurrentMarks(platform::Database& db, qint64 idItem, qint64 keptEspecificacao)
{
    db.execute(u"UPDATE ITEM_ESPECIFICACOES SET Especificacao_Atual = FALSE WHERE ID_ITEM = ? AND ID_ITEM_ESPECIFICACOES <> ?"_s,
        {idItem, keptEspecificacao});
}

} // namespace items
