#pragma once

#include "common/DocumentGuard.h"

#include <optional>
#include <vector>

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

// Every writer of sales-order lines (the order's own item writes, the invoice items taken from
// them and their undoing, planning) locks in one order: the orders of the lines first, then the
// lines, each in key order. A line written twice in one transaction checks its order's key
// again on PostgreSQL, which waits for a writer holding the order; holding the order first, no
// writer ever waits for it while holding a line another one waits for.
// Inside the caller's transaction: the orders of the lines (0 and unknown lines passed over)
// locked in key order, whatever their state (deleted, cancelled or closed since); their keys.
std::vector<qint64> lockSalesOrdersOfLines(platform::Database& db, std::vector<qint64> idPedidoVendaItens);

// The message of a sales-order line deleted meanwhile on another workstation.
[[nodiscard]] QString salesOrderLineGoneMessage();

} // namespace common
