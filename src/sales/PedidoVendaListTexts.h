#pragma once

#include "platform/data/Database.h"
#include "platform/data/RowReader.h"

#include <QStringList>

namespace sales {

// The texts of one row of the order window's lists, column by column, the hidden key column
// first. A value the row does not hold leaves its cell empty.

// ListV_Pedido, from CON_PEDIDO_VENDA.
[[nodiscard]] QStringList pedidoListTexts(const platform::RowReader& row);
// ListV_PedidoItens (list screen), from CON_PEDIDO_VENDA_ITENS: what invoicing still has to
// take is Quantidade - Quantidade_Entregue, write-offs left out.
[[nodiscard]] QStringList pedidoItemListTexts(const platform::RowReader& row);
// LstV_PedidoVendasItens (order screen), from CON_PEDIDO_VENDA_ITENS: "A Entregar" takes the
// write-off off.
[[nodiscard]] QStringList pedidoItemEditListTexts(const platform::RowReader& row);

// A partner as the customer boxes show it: its legal name, " - " and its formatted CNPJ.
[[nodiscard]] QString nomeCnpjEntidade(platform::Database& db, qint64 idEntidade);

} // namespace sales
