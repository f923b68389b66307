/*
 * Passes lists of trade records to the shared fill routines. Where a list takes a company,
 * lookupCompany() is read at each call, so a box already filled keeps its rows until it is filled
 * again.
 */
#include "common/ui/LookupCombosTrade.h"

#include "common/LookupRoutinesTrade.h"
#include "common/ui/LookupCombo.h"

namespace common {

void CARREGA_COMBO_MOEDAS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::moedas());
}

void CARREGA_COMBO_PEDIDOS_VENDA_SALDO(platform::ComboBox& combo, qint64 idEntidade)
{
    fillCombo(combo, lists::pedidosVendaSaldo(lookupCompany(), idEntidade));
}

void CARREGA_COMBO_ITENS_PEDIDO_VENDA(platform::ComboBox& combo, qint64 idPedidoVenda)
{
    // The order's id alone selects the items; unlike in the order lists, no company is passed.
    fillCombo(combo, lists::itensPedidoVenda(idPedidoVenda));
}

void CARREGA_COMBO_PEDIDOS_VENDA(platform::ComboBox& combo)
{
    fillCombo(combo, lists::pedidosVenda(lookupCompany()));
}

void CARREGA_COMBO_ORCAMENTOS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::orcamentos(lookupCompany()));
}

void CARREGA_COMBO_LISTAS_PRECO(platform::ComboBox& combo, int mode)
{
    fillComboIgnoringErrors(combo, lists::listasPreco(lookupCompany(), mode));
}

void CARREGA_COMBO_PEDIDOS_COMPRA_RECEBIDOS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::pedidosCompraRecebidos(lookupCompany()));
}

void CARREGA_COMBO_RASTREIOS(platform::ComboBox& combo)
{
    // No company is passed here, so this list is not narrowed by lookupCompany().
    fillComboIgnoringErrors(combo, lists::rastreios());
}

} // namespace common
