#pragma once

#include "platform/text/Decimal.h"

#include <QString>

namespace platform {
class Database;
class DialogService;
} // namespace platform

// Small questions about partners, items, price lists and purchasing, each answered from the
// database for the window that asks it.
namespace common {

// The unit text (UNIDADES.Unidade) of an item; empty for item 0, for an item without a
// unit and for an item that does not exist.
[[nodiscard]] QString RETORNA_ID_UNIDADE_ITEM(platform::Database& db, qint64 idItem);

// The commission rate of a live partner; 0 for partner 0 and for a partner that does not
// exist or is deleted.
[[nodiscard]] platform::Decimal RETORNA_COMISSAO_ENTIDADE(platform::Database& db, qint64 idEntidade);

// True when the partner is not to be used: it is blocked and the user answered No to
// "Cliente marcado como Bloqueado. Deseja continuar mesmo assim?". Partner 0, a partner
// that is not blocked, and one that does not exist give false without a question.
[[nodiscard]] bool VERIFICA_ENTIDADE_BLOQUEADA(platform::Database& db, platform::DialogService& dialogs, qint64 idEntidade);

// Whether a live company is made from this partner; false for 0.
[[nodiscard]] bool ENTIDADE_E_EMPRESA(platform::Database& db, qint64 idEntidade);

// The number of live items of a price list.
[[nodiscard]] qint64 CONTA_ITENS_LISTA_PRECO(platform::Database& db, qint64 idListaPreco);

// Whether the item has live bill-of-materials lines; false for 0.
[[nodiscard]] bool ITEM_TEM_ESTRUTURA(platform::Database& db, qint64 idItem);

// The next line number of a purchase order: the highest number among its live lines plus 1,
// 1 for an order without live lines, 0 for order 0. The caller takes it inside the
// transaction that inserts the line.
[[nodiscard]] qint64 PROXIMO_NUM_ITEM_PEDIDO_COMPRA(platform::Database& db, qint64 idPedidoCompra);

// Whether a value is within the approval limit (Valor_Aprovado) of the live user idUsuario.
// The value is the pt-BR number text ("1.000,00"); an empty text means the quotation's
// SubTotal. A missing user or quotation, or a text that is no number, gives false.
[[nodiscard]] bool COTACAO_DENTRO_LIMITE_APROVACAO(platform::Database& db, qint64 idUsuario, qint64 idCotacao, const QString& valor);

// Whether the window named ("Form_Orcamento", "Form_PedidoVendas", "Form_FATURAMENTO",
// exactly) is to alert about the partner; any other name gives false.
[[nodiscard]] bool ALERTA_ENTIDADE_NA_TELA(platform::Database& db, qint64 idEntidade, const QString& windowName);

} // namespace common
