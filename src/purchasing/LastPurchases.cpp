/*
 * Reads the latest purchase order lines of one item in one company, leaving the sorting and the
 * limit to the database.
 */
#include "purchasing/LastPurchases.h"

#include "platform/data/Database.h"

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {
constexpr int kShown = 5;
}

// The supplier's EXCLUIDO test sits in the join, not in WHERE, so a line whose supplier was
// deleted is still listed, only without a name.
std::vector<LastPurchase> CARREGA_LISTVIEW_PRODUTOS_COM_PEDIDOS_GERADOS(platform::Database& db, qint64 idEmpresa, qint64 idItem)
{
    // Lines of one order date come newest line first, the same on both engines.
    platform::Query query = db.select(
        u"SELECT V.ID_PEDIDO_COMPRA_ITEM, V.ID_PEDIDO_COMPRA, V.ID_COTACAO, V.Data_Pedido, V.ID_ENTIDADE, V.Quantidade, "
        u"V.Valor_Unitario, V.SubTotal, E.RazaoSocial FROM CON_PEDIDO_ITENS_COM_DATA_PEDIDO V "
        u"LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = V.ID_ENTIDADE AND E.EXCLUIDO = ? "
        u"WHERE V.EXCLUIDO = ? AND V.ID_EMPRESA = ? AND V.ID_ITEM = ? "
        u"ORDER BY V.Data_Pedido DESC, V.ID_PEDIDO_COMPRA_ITEM DESC LIMIT %1"_s.arg(kShown),
        { false, false, idEmpresa, idItem });
    std::vector<LastPurchase> rows;
    while (query.next()) {
        // The values are matched to the fields by position. Swapping two of the same type, such as
        // Quantidade and Valor_Unitario, would still compile.
        rows.push_back({ query.int64(u"ID_PEDIDO_COMPRA_ITEM"_s), query.int64(u"ID_PEDIDO_COMPRA"_s), query.int64(u"ID_COTACAO"_s),
            query.date(u"Data_Pedido"_s), query.int64(u"ID_ENTIDADE"_s), query.text(u"RazaoSocial"_s), query.decimal(u"Quantidade"_s),
            query.decimal(u"Valor_Unitario"_s), query.decimal(u"SubTotal"_s) });
    }
    return rows;
}

} // namespace purchasing
