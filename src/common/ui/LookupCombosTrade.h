#pragma once

#include <QtGlobal>

namespace platform {
class ComboBox;
}

// Combo boxes of currencies, orders, quotations, price lists, received purchase orders and
// trackers, filled from the session's database; documents of the logged company only.
namespace common {

void CARREGA_COMBO_MOEDAS(platform::ComboBox& combo);
// The logged company's live orders of the customer that still have something to deliver.
void CARREGA_COMBO_PEDIDOS_VENDA_SALDO(platform::ComboBox& combo, qint64 idEntidade);
// The item numbers of an order still to deliver.
void CARREGA_COMBO_ITENS_PEDIDO_VENDA(platform::ComboBox& combo, qint64 idPedidoVenda);
// The logged company's live orders, newest first.
void CARREGA_COMBO_PEDIDOS_VENDA(platform::ComboBox& combo);
void CARREGA_COMBO_ORCAMENTOS(platform::ComboBox& combo);
// The logged company's price lists by number (mode kListasPorNumero) or name (kListasPorNome);
// errors leave it empty.
void CARREGA_COMBO_LISTAS_PRECO(platform::ComboBox& combo, int mode);
void CARREGA_COMBO_PEDIDOS_COMPRA_RECEBIDOS(platform::ComboBox& combo);
// Live trackers, newest first; errors leave the box empty.
void CARREGA_COMBO_RASTREIOS(platform::ComboBox& combo);

} // namespace common
