#pragma once

#include "platform/data/Database.h"

namespace sales {

// Locks the company's live sales order until the transaction ends, so that the writers of one
// order (item saves, deletes, the order delete) take turns; false when there is no such order.
[[nodiscard]] bool lockLivePedidoVenda(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda);

} // namespace sales
