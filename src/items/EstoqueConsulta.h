#pragma once

#include "platform/data/Query.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
}

// The reads of the stock windows: items with their own stock figures, and the balance rows
// of an item or of a warehouse (through CON_ESTOQUE_DEPOSITO_PROD). Every company sees them.
namespace items {

// Which items the stock inquiry lists. Items are named by one column, the kind:
// 0 COD_INT_ITEM, 1 COD_EXT_ITEM, 2 DESCRI_INT_ITEM, 3 DESCRI_EXT_ITEM.
struct FiltroItensEstoque {
    int kind = 3;
    // The one item picked; 0 lists by the search text.
    qint64 idItem = 0;
    // The text the chosen column begins with, ignoring case; empty: every item.
    QString searchText;
    // At most this many rows; 0 or less: all.
    qint64 limit = 50;
};

// Live items as Nome (the chosen column), ID_ITEM, Estoque_Atual, Estoque_Reservado and
// TT (their sum), ordered by Nome. A kind outside 0..3 throws std::invalid_argument.
[[nodiscard]] platform::Query itensEstoque(platform::Database& db, const FiltroItensEstoque& filtro);

// How the stock lists mark a deleted warehouse after its name.
inline constexpr char16_t kMarcaDepositoExcluido[] = u" (excluído)";

// The item's live balance rows, one per warehouse, ordered by the warehouse's name, with
// DEPOSITO_EXCLUIDO: the warehouse is deleted (goods returned into it after the delete).
[[nodiscard]] platform::Query saldosDoItem(platform::Database& db, qint64 idItem);

// One live balance row (ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE), or nothing. With
// lockForUpdate, inside a transaction, other writers of the row wait until it ends, so the
// quantity read stays the row's quantity while the transaction works from it.
[[nodiscard]] std::optional<platform::Row> saldo(platform::Database& db, qint64 idEstoqueDepositoProd, bool lockForUpdate = false);

// The warehouse's live balance rows, ordered by the item's external description.
[[nodiscard]] platform::Query saldosDoDeposito(platform::Database& db, qint64 idDeposito);

// The number of live items, as text; empty when it cannot be read.
[[nodiscard]] QString MOSTRAR_QTDE_REGISTROS(platform::Database& db);

} // namespace items
