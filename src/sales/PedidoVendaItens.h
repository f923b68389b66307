#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Database.h"
#include "sales/PedidoVendaItem.h"

#include <optional>

namespace sales {

// The next item number of a sales order: its highest live NUM_ITEM plus 1, 1 when it has none,
// 0 for order 0. Deleting the highest item frees its number; a gap below it stays. Call it
// inside the transaction that inserts the item: the unique index on live numbers is the guard.
[[nodiscard]] qint64 GERAR_PROXIMO_NUM_ITEM(platform::Database& db, qint64 idPedidoVenda);

enum class ItemDeleteOutcome {
    Deleted,
    InPlanning, // the item is in production planning
};

enum class WriteOffOutcome {
    WrittenOff,
    NothingOpen, // delivered in full or beyond: nothing to write off
    NotFound,    // no live item of that live order of the company
};

// The items of one company's sales orders. Every write runs in one transaction with the
// order's totals, holding the order's row so that writers of one order take turns; a write on
// an order deleted, cancelled or closed meanwhile, or on an item deleted meanwhile, throws
// DocumentRefused with the message naming what happened, and writes nothing.
class PedidoVendaItens {
public:
    PedidoVendaItens(platform::Database& db, qint64 idEmpresa);

    // Inserts a new item (idItemRow 0) with the next number, or updates the live item
    // idItemRow of the order; then recomputes the order's totals. Quantidade_Entregue is never
    // written here: a new row takes 0 and a change keeps what invoicing left. Returns the
    // item's key. Throws DatabaseError when the database refuses; nothing is written then.
    // An update compares `loaded`, what the window loaded of the item, on its locked row: an
    // item saved meanwhile on another workstation throws DocumentRefused.
    [[nodiscard]] qint64 SALVAR_PEDIDO_VENDA_ITEM(qint64 idPedidoVenda, qint64 idItemRow, const PedidoVendaItem& item,
                                                  const common::AuditStamp& stamp, const common::LoadedRecord& loaded = {});

    // The item's row, when it belongs to one of the company's orders.
    [[nodiscard]] std::optional<platform::Row> carregar(qint64 idItemRow);
    // What a window showing the stored row loaded of it for its save: the columns the save
    // writes (not the delivered quantity, which invoicing keeps).
    [[nodiscard]] static common::LoadedRecord loadedOf(const platform::RowReader& row);

    // Soft-deletes the item and recomputes the order's totals, unless it is in planning.
    [[nodiscard]] ItemDeleteOutcome EXCLUIR_PEDIDO_VENDA_ITEM(qint64 idPedidoVenda, qint64 idItemRow, const common::AuditStamp& stamp);

    // Writes off by hand what is still open of the item: Baixado_Manualmente becomes
    // Quantidade - Quantidade_Entregue as stored at that moment, read in the write's own
    // transaction, so that a delivery posted meanwhile is counted. Nothing is written when
    // that is not above 0, NotFound for an item that is not a live one of that order. The
    // order's totals stay as they are: they ignore write-offs.
    [[nodiscard]] WriteOffOutcome BAIXA_ITEM_PEDIDO_MANUALMENTE(qint64 idPedidoVenda, qint64 idItemRow,
                                                              const common::AuditStamp& stamp);

    // The live items of the company's order by number (CON_PEDIDO_VENDA_ITENS).
    [[nodiscard]] platform::Query lista(qint64 idPedidoVenda);

    // How often a new item tries a fresh number after another workstation took it.
    static constexpr int kNumberAttempts = 5;

private:
    [[nodiscard]] qint64 insertNumbered(qint64 idPedidoVenda, platform::ColumnValues values);
    [[nodiscard]] bool numberTaken(qint64 idPedidoVenda, qint64 number);

    platform::Database& m_db;
    qint64 m_idEmpresa;
};

} // namespace sales
