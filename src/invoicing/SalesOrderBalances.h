#pragma once

#include "common/LookupEngine.h"
#include "common/StockPosting.h"
#include "platform/text/Decimal.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Database;
}

// What an invoice item takes from its sales-order line and its warehouse, and the undoing of
// it. Every write runs in the caller's transaction when there is one, so an item and the
// balances it moves are stored together or not at all.
namespace invoicing {

// Tipo_Movimento of ATUALIZA_SALDO_PEDIDO_VENDA: an item delivered adds its quantity to the
// line, an item undone takes it off; any other value only lifts a negative balance to 0.
inline constexpr int kBalanceDeliver = 0;
inline constexpr int kBalanceReturn = 1;

// Changes the line's Quantidade_Entregue by the quantity, as moveOrderBalances does one move:
// two workstations invoicing the same line take turns and never overwrite each other; the
// result is never below 0 and has no upper bound. Line 0 reads and writes nothing. Whether a
// live line was changed.
bool ATUALIZA_SALDO_PEDIDO_VENDA(platform::Database& db, qint64 idPedidoVendaItem, const platform::Decimal& quantidade,
    int tipoMovimento);

// One move of an order line's delivered quantity, typed as ATUALIZA_SALDO_PEDIDO_VENDA takes it.
struct OrderLineMove {
    qint64 idPedidoVendaItem = 0;
    platform::Decimal quantidade;
    int tipoMovimento = kBalanceDeliver;
};

// Moves the delivered quantities as ATUALIZA_SALDO_PEDIDO_VENDA would one move after the other,
// in the order given (a line may come again, each step rounded and never below 0), but with
// every line written once: the orders of the lines, then the live lines, are locked in key
// order (as every writer of order lines locks them), then the lines are written at once. Line
// 0 and lines deleted meanwhile are passed over. The lines written.
std::set<qint64> moveOrderBalances(platform::Database& db, const std::vector<OrderLineMove>& moves);

// Locks the orders of the lines, then the live lines (0 passed over), each in key order, so
// that a write changing several lines' balances never waits for another crosswise: their
// delivered quantities.
std::map<qint64, platform::Decimal> lockOrderLines(platform::Database& db, std::vector<qint64> idPedidoVendaItens);

// The move that takes the stored item's quantity off its stored order line, from the item's
// row (ID_PEDIDO_VENDA_ITEM, ID_ESTOQUE_DEPOSITO, QUANTIDADE); nothing for an item stored
// without a warehouse, which delivered nothing.
[[nodiscard]] std::optional<OrderLineMove> orderLineReturnOf(const platform::RowReader& item);

// Before an edited item is stored again: its stored quantity comes off its stored order line
// (never below 0, as above). An item not taken from an order changes nothing.
void ESTORNAR_PEDIDO_VENDA_ITEM_DBL_CLICK(platform::Database& db, qint64 idNotaFiscalSaidaItem);

// The move that puts the stored item's quantity back into its stored warehouse, from the item's
// row (ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE); nothing for an item stored without a warehouse.
[[nodiscard]] std::optional<common::StockMove> stockReturnOf(const platform::RowReader& item);

// Before an edited item is stored again: its stored quantity goes back into its stored
// warehouse through the stock posting, which logs the movement, so the balance always equals
// its movements. An item stored without a warehouse changes nothing.
void ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(platform::Database& db, const common::StockPostingAuthor& author,
    qint64 idNotaFiscalSaidaItem);

// The lines of an order the line combo offers: live, Quantidade > Quantidade_Entregue +
// Baixado_Manualmente, by line number; the text is NUM_ITEM, the key the line.
[[nodiscard]] std::vector<common::LookupItem> offeredOrderLines(platform::Database& db, qint64 idPedidoVenda);

// A live order line as the item entry takes it over (CARREGA_DADOS_PEDIDO_VENDA). Empty
// texts and null numbers read as empty and 0.
struct OrderLineEntry {
    qint64 idPedidoVenda = 0;
    qint64 idPedidoVendaItem = 0;
    qint64 numItem = 0;
    qint64 idItem = 0;
    qint64 idUnidade = 0;
    qint64 idNcm = 0;
    qint64 idVendedor = 0;
    platform::Decimal valorUnitario;
    platform::Decimal quantidadeProposta; // Quantidade - Quantidade_Entregue (what was written off is not subtracted)
    platform::Decimal percentualRep;
    platform::Decimal aliqIcms;
    platform::Decimal aliqIpi;
    platform::Decimal valorFrete;
    platform::Decimal valorSeguro;
    platform::Decimal valorOutras;
    QString pedidoCliente;
    QString itemPedidoCliente;
    QString contrato;
};

// The live line; nothing for line 0 or a line deleted meanwhile.
[[nodiscard]] std::optional<OrderLineEntry> CARREGA_DADOS_PEDIDO_VENDA(platform::Database& db, qint64 idPedidoVendaItem);

} // namespace invoicing
