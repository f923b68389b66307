#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Query.h"

#include <QList>

namespace platform {
class Database;
}

// Planning lines (PCP): sales-order items taken into production planning, one live line per
// item at most, and handed back to the waiting items while no order holds them. Lines and
// items belong to no company: every workstation sees all of them.
namespace production {

// The waiting sales-order items: live, not planned, not hidden from planning, of every
// company. Product 0 lists all products.
struct WaitingItemsFilter {
    qint64 idProduto = 0;
    bool sortByItem = false; // else by customer
};
[[nodiscard]] platform::Query waitingSalesOrderItems(platform::Database& db, const WaitingItemsFilter& filter);

// The live planning lines without an order, by product description.
[[nodiscard]] platform::Query openPlanningLines(platform::Database& db);

// Whether the sales-order item has a live planning line.
[[nodiscard]] bool Checar_PCP_Adicionado(platform::Database& db, qint64 idPedidoVendaItem);

// Makes a planning line of the stored sales-order item and flags the item with it, in one
// transaction. 0 when the item is already planned (also by another workstation at the same
// moment: the item is locked after its order, as every writer of order lines locks them, and
// flagged only while still clear, and a unique index keeps one live line per item), or is no
// longer a live item. Throws DatabaseError on a failure, with nothing written.
[[nodiscard]] qint64 planSalesOrderItem(platform::Database& db, const common::AuditStamp& stamp, qint64 idPedidoVendaItem);

// Returns the planning lines to the waiting items in one transaction: each line still live and
// without an order is soft-deleted and its item freed. A line put into an order meanwhile stays
// in it. The count of lines returned.
int returnPlanningLines(platform::Database& db, const QList<qint64>& idsPcp);

} // namespace production
