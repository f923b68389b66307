#pragma once

#include "platform/data/TypedValue.h"
#include "platform/text/Decimal.h"

#include <QString>

namespace platform {
class Database;
}

namespace common {
struct LookupSpec;
}

namespace items {

// A quantity of one item leaving one warehouse for another.
struct TransferenciaEstoque {
    qint64 idItem = 0;
    qint64 idDepositoEntrada = 0; // receives
    qint64 idDepositoSaida = 0; // sends
    platform::Decimal quantidade;
};

enum class RecusaTransferencia {
    Nenhuma,
    SemDeposito, // an end (or the item) is missing
    DepositosIguais, // both ends are the same warehouse
    QuantidadeNaoPositiva, // zero or negative
};

// The caption of the window's quantity box.
inline constexpr char16_t kCaixaQuantidadeTransferencia[] = u"Quantidade";

// The quantity as typed: a number the balance column holds exactly (no more than its four
// places, refused rather than rounded); an empty box counts as 0, which verificaTransferencia
// then refuses. The refusal names the box.
[[nodiscard]] platform::TypedValue quantidadeTransferencia(platform::Database& db, const QString& digitada);

[[nodiscard]] RecusaTransferencia verificaTransferencia(const TransferenciaEstoque& transferencia);
// The message that tells the user why; empty for Nenhuma.
[[nodiscard]] QString textoRecusa(RecusaTransferencia recusa);

// The warehouses a transfer may leave: the live ones, then those deleted since that still
// hold goods (returned into them after the delete), each marked kMarcaDepositoExcluido, so
// that the goods can be moved to a live one. A deleted warehouse never receives.
[[nodiscard]] common::LookupSpec depositosDeOrigem();

// Who moves: the logged user's identifier and name.
struct AutorTransferencia {
    qint64 idUsuario = 0;
    QString usuario;
};

// Moves the quantity: the sending balance goes down and the receiving one up (its row is
// created when the item has none there yet), each with its movement row, and one
// ESTOQUE_DEPOSITOS_MOV_HISTORICO row records the move with the server's date of the moment
// and the workstation's time. All of it or nothing: it joins the caller's transaction, and
// any failure throws DatabaseError with nothing written. A refused transfer, a quantity the
// balances cannot hold exactly and a move that would take a balance beyond its column throw
// TypedValueRefusal with the message to show, with nothing written; a warehouse deleted
// meanwhile on another workstation throws DocumentRefused with the guard's message. The
// sending balance may become negative.
// Run on its own, a move the server gave up to break a deadlock is run again a few times.
void MOVIMENTACAO_ESTOQUE(platform::Database& db, const AutorTransferencia& autor, const TransferenciaEstoque& transferencia);

} // namespace items
