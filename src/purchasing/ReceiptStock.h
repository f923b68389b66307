#pragma once

#include "common/StockPosting.h"
#include "purchasing/ReceiptAuthor.h"

#include <vector>

namespace platform {
class Database;
}

// What a supplier-invoice line posts to stock and how it is taken back. Nothing but the line
// records what was posted: its stored warehouse, item and quantity. Every posting and
// reversal goes through common::MOVIMENTA_ESTOQUE (so each writes its movement row) and names
// the invoice by its key and stored number. All of it joins the caller's transaction.
namespace purchasing {

// common::lockStockOf, a warehouse deleted meanwhile told as the receipt's refusal.
void lockReceiptStock(platform::Database& db, const std::vector<common::StockMove>& moves);

// Posts the line's stored quantity into its stored warehouse (none: nothing).
void postReceiptLine(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem);

// Takes the line's stored quantity back out of its stored warehouse. Only a live line is
// reversed, so none is reversed twice; with freeOrderLine its purchase-order line is open
// again. Whether the line was live.
bool reverseReceiptLine(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem,
    bool freeOrderLine);

// ESTORNAR_ESTOQUE_ITEM_DBL_CLICK: the reversal of one live line before it is deleted,
// its purchase-order line freed.
bool ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem);

// ESTORNAR_ESTOQUE_TODOS_ITENS: every live line of the invoice reversed and its order line
// freed, in key order.
void ESTORNAR_ESTOQUE_TODOS_ITENS(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntrada);

} // namespace purchasing
