#pragma once

#include "common/DocumentGuard.h"

#include <optional>

namespace platform {
class Database;
}

namespace common {

// A sales order (PEDIDO_VENDA) as the document guard names it; with a company, only that
// company's order is found.
[[nodiscard]] GuardedDocument salesOrderDocument(std::optional<qint64> idEmpresa, qint64 idPedidoVenda);

// Inside the caller's transaction: the order locked until the transaction ends, read with
// CANCELADO, ENCERRADO and `columns`, and checked live and neither cancelled nor closed; then
// `allows`, as lockLiveDocument takes it. The sales-order writers and every invoice item
// taken from an order line pass here.
[[nodiscard]] GuardedRow lockOpenSalesOrder(platform::Database& db, const GuardedDocument& order, const QStringList& columns = {},
                                            const DocumentStateCheck& allows = {});

// The check lockOpenSalesOrder makes on the locked order (read with CANCELADO and ENCERRADO):
// neither cancelled nor closed, then `allows`. For a save back of the order, which locks
// through saveLoadedRecord.
[[nodiscard]] DocumentStateCheck salesOrderStillOpen(const GuardedDocument& order, const DocumentStateCheck& allows = {});

// The message of a sales-order line deleted meanwhile on another workstation.
[[nodiscard]] QString salesOrderLineGoneMessage();

} // namespace common
