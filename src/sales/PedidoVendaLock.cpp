#include "sales/PedidoVendaLock.h"

#include "common/SalesOrderLock.h"

namespace sales {

using namespace Qt::StringLiterals;

common::GuardedDocument pedidoVendaDocument(qint64 idEmpresa, qint64 idPedidoVenda)
{
    return common::salesOrderDocument(idEmpresa, idPedidoVenda);
}

platform::Row requireOpenPedidoVenda(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda)
{
    common::GuardedRow order = common::lockOpenSalesOrder(db, pedidoVendaDocument(idEmpresa, idPedidoVenda));
    if (!order)
        throw common::DocumentRefused(order.refusal);
    return std::move(*order.row);
}

QString pedidoVendaItemGoneMessage()
{
    return common::salesOrderLineGoneMessage();
}

} // namespace sales
