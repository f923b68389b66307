#pragma once

#include "common/DocumentGuard.h"
#include "common/SalesOrderLock.h"
#include "platform/data/Database.h"

namespace sales {

// Inside the caller's transaction: locks the company's sales order until the transaction ends,
// so that the writers of one order (header and item saves, deletes, write-offs, totals) take
// turns, and checks on the locked row that it is live and neither cancelled nor closed. Throws
// DocumentRefused with the message naming what happened otherwise. The header's save back
// locks through saveLoadedRecord instead, which compares what its window loaded.
platform::Row requireOpenPedidoVenda(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda);

// An item row as the guard names it, with what the saving window loaded of it.
[[nodiscard]] common::GuardedDocument pedidoVendaItemDocument(qint64 idPedidoVendaItem, const common::LoadedRecord& loaded = {});

} // namespace sales
