/*
 * Turns the guard's refusal of a sales order into a DocumentRefused exception, and describes an
 * order's item row to that same guard.
 */
#include "sales/PedidoVendaLock.h"

#include "common/SalesOrderLock.h"

namespace sales {

using namespace Qt::StringLiterals;

platform::Row requireOpenPedidoVenda(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda)
{
    common::GuardedRow order = common::lockOpenSalesOrder(db, common::salesOrderDocument(idEmpresa, idPedidoVenda));
    if (!order)
        throw common::DocumentRefused(order.refusal);
    // Reached only once the refusal check has passed, so the guard's row can be moved out.
    return std::move(*order.row);
}

common::GuardedDocument pedidoVendaItemDocument(qint64 idPedidoVendaItem, const common::LoadedRecord& loaded)
{
    return {u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, idPedidoVendaItem, u"Este item do Pedido de Venda"_s, std::nullopt, loaded};
}

} // namespace sales
