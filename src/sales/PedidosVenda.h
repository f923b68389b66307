#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Database.h"
#include "sales/PedidoVendaFilter.h"
#include "sales/PedidoVendaHeader.h"

#include <optional>

namespace sales {

enum class PedidoDeleteOutcome {
    Deleted,
    InPlanning, // items of the order, deleted ones included, are in production planning
};

struct PedidoDeleted {
    PedidoDeleteOutcome outcome = PedidoDeleteOutcome::Deleted;
    qint64 itemsInPlanning = 0;
};

// The sales order headers of one company. Nothing here reads or writes another company's
// order: a number of another company is treated as missing.
class PedidosVenda {
public:
    PedidosVenda(platform::Database& db, qint64 idEmpresa);

    // Inserts (id 0) or updates the live order id; returns the order's number. Totals,
    // EXCLUIDO and the items are left alone. Throws DatabaseError when the database refuses,
    // DocumentRefused when the order is not the company's open order (deleted, cancelled or
    // closed meanwhile, or saved meanwhile: `loaded`, what the window loaded, no longer on its
    // row); nothing is written then.
    [[nodiscard]] qint64 SALVAR_PEDIDO_VENDA(qint64 id, const PedidoVendaHeader& header, const common::AuditStamp& stamp,
                                             const common::LoadedRecord& loaded = {});

    // The order's row (deleted or not), when it belongs to the company.
    [[nodiscard]] std::optional<platform::Row> carregar(qint64 id);
    // What a window showing the stored row loaded of it for its save: the columns the save
    // writes (the totals, which the item writes keep, stay out).
    [[nodiscard]] static common::LoadedRecord loadedOf(const platform::RowReader& row);

    // Soft-deletes the header and every item row of the order in one transaction, unless an
    // item went to production planning; the check runs in the same transaction, on the locked
    // order. Throws DocumentRefused as the save does.
    [[nodiscard]] PedidoDeleted EXCLUIR_PEDIDO_VENDA(qint64 id, const common::AuditStamp& stamp);

    // The company's live orders, newest first, with the names of CON_PEDIDO_VENDA, narrowed
    // to the filter's customer and period (both ends inclusive).
    [[nodiscard]] platform::Query lista(const PedidoVendaFilter& filter = {});

private:
    platform::Database& m_db;
    qint64 m_idEmpresa;
};

} // namespace sales
