#pragma once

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

// Locks the company's live order for the rest of the transaction; false when there is none.
[[nodiscard]] bool lockLiveOrder(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra);

} // namespace purchasing
