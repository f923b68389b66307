#pragma once

#include "common/DocumentGuard.h"
#include "platform/data/Database.h"

namespace common {
struct AuditStamp;
}

// Writes the purchasing routines share.
namespace purchasing {

// Gives a generated line's quotation and requisition back to purchasing, inside the caller's
// transaction: the quotation is reopened (not fit to buy, no order) only while it still points
// to this order, and the requisition loses Pedido_Gerado only when none of its quotations
// remains in a live order.
void returnGeneratedLine(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idPedidoCompra, qint64 idCotacao, qint64 idRequisicao);

// A purchase order as the document guard names it.
[[nodiscard]] common::GuardedDocument purchaseOrderDocument(qint64 idEmpresa, qint64 idPedidoCompra);

// Locks the company's live order for the rest of the transaction; false when there is none.
[[nodiscard]] bool lockLiveOrder(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra);

// The same, throwing DocumentRefused with the message naming what happened (for order 0, the
// message asking for an order). The header's save back locks through saveLoadedRecord instead.
void requireLiveOrder(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra);

// The message of an order line deleted meanwhile on another workstation.
[[nodiscard]] QString purchaseOrderLineGoneMessage();

inline constexpr auto kReceivedLineMessage = "Item já recebido.";

// Locks the order's live lines (only idLinha's, when given) for the rest of the transaction
// and refuses (PurchaseOrderRefusal, kReceivedLineMessage) when one of them was taken into a
// supplier invoice: received goods are never given back to quotation nor ordered again. A
// receipt taking the line meanwhile is waited for and then seen.
void refuseReceivedLines(platform::Database& db, qint64 idPedidoCompra, qint64 idLinha = 0);

} // namespace purchasing
