#pragma once

#include "platform/text/Decimal.h"

namespace platform {
class Database;
}

namespace purchasing {

// The five totals of a purchase order header, as stored (two places).
struct PurchaseOrderTotals {
    platform::Decimal Total_Produtos;
    platform::Decimal Total_Frete;
    platform::Decimal Total_ICMS;
    platform::Decimal Total_IPI;
    platform::Decimal Total_Pedido;

    bool operator==(const PurchaseOrderTotals&) const = default;
};

// The totals of the order's live lines: the sums are exact, each tax term SubTotal x rate / 100
// unrounded, and only the stored sums are rounded half away from zero to cents; the order
// total is freight + products + IPI (ICMS is not added). An order without live lines gives
// zeros.
[[nodiscard]] PurchaseOrderTotals sumPurchaseOrderLines(platform::Database& db, qint64 idPedidoCompra);

// Recomputes and stores the totals of the company's order, inside the caller's transaction
// (writes no audit column); order 0 or another company's order is left alone and gives
// zeros. A total that does not fit its column is a PurchaseOrderRefusal naming the box that
// shows it, with nothing written. The totals written.
PurchaseOrderTotals CALCULA_VALOR_PEDIDO_COMPRA(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra);

// The stored totals of the company's order; zeros when there is no such order.
[[nodiscard]] PurchaseOrderTotals readPurchaseOrderTotals(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra);

} // namespace purchasing
