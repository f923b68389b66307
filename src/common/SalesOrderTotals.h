#pragma once

#include <QtGlobal>

namespace platform {
class Database;
}

// Totals and production-planning checks of a sales order.
namespace common {

// Recomputes the order's stored totals from its live items, in the caller's transaction:
// Valor_Total_Pedido = sum of Valor_SubTotal; Valor_Total_Faturado = sum of
// Quantidade_Entregue x Valor_Unitario (to the cent); Valor_Total_Saldo = the difference,
// 0 when more was invoiced than ordered. The order's row is locked first and the items read
// after it. An order that does not exist, or was deleted, is left alone. A total that does
// not fit its column is a platform::TypedValueRefusal naming the box that shows it.
void ATUALIZA_TOTAIS_PEDIDO(platform::Database& db, qint64 idPedidoVenda);

// How many items of the order, deleted ones included, were sent to production planning;
// 0 for order 0 without a query.
[[nodiscard]] qint64 CONTA_ITENS_PEDIDO_NO_PCP(platform::Database& db, qint64 idPedidoVenda);

// Whether the order item was sent to production planning; false for 0 and for an item
// that does not exist.
[[nodiscard]] bool ITEM_PEDIDO_NO_PCP(platform::Database& db, qint64 idPedidoVendaItem);

} // namespace common
