#pragma once

#include "common/LookupEngine.h"

#include <QString>

namespace platform {
class Database;
}

// Currencies, sales orders, quotations, price lists, received purchase orders and trackers.
// The lists of documents hold the given company's rows only.
namespace common {

// Currency by symbol; 0 when none.
[[nodiscard]] qint64 RETORNA_ID_MOEDA(platform::Database& db, const QString& simbolo);
[[nodiscard]] QString RETORNA_SIMBOLO_MOEDA(platform::Database& db, qint64 idMoeda);

// The live line of an order with that item number, and the product of a live line; 0 when none.
[[nodiscard]] qint64 RETORNA_ID_PEDIDO_VENDA_ITEM(platform::Database& db, qint64 idPedidoVenda, qint64 numItem);
[[nodiscard]] qint64 RETORNA_ID_ITEM_PEDIDO_VENDA(platform::Database& db, qint64 idPedidoVendaItem);

// A price list by name, whatever the case, company or deletion; 0 when none.
[[nodiscard]] qint64 RETORNA_ID_LISTA_PRECO(platform::Database& db, const QString& nome);

// A tracker's description; empty for 0 and on any error.
[[nodiscard]] QString RETORNA_DESCRICAO_RASTREIO(platform::Database& db, qint64 idRastreio);

namespace lists {
[[nodiscard]] LookupSpec moedas();
// The company's live orders of a customer that still have something to deliver, by number.
[[nodiscard]] LookupSpec pedidosVendaSaldo(qint64 idEmpresa, qint64 idEntidade);
// The item numbers of a live order whose ordered quantity exceeds what was delivered and
// closed by hand, compared exactly.
[[nodiscard]] LookupSpec itensPedidoVenda(qint64 idPedidoVenda);
// The company's live orders, newest first.
[[nodiscard]] LookupSpec pedidosVenda(qint64 idEmpresa);
// The company's live quotations by number.
[[nodiscard]] LookupSpec orcamentos(qint64 idEmpresa);
// The company's live price lists by number (mode kListasPorNumero) or by name (kListasPorNome).
[[nodiscard]] LookupSpec listasPreco(qint64 idEmpresa, int mode);
// The company's purchase orders that still have lines to receive, newest first.
[[nodiscard]] LookupSpec pedidosCompraRecebidos(qint64 idEmpresa);
// Live trackers, newest first.
[[nodiscard]] LookupSpec rastreios();
} // namespace lists

} // namespace common
