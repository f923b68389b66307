#pragma once

#include "common/StockPosting.h"
#include "platform/text/Decimal.h"

namespace platform {
class Database;
}

namespace items {

enum class CorrecaoEstoque {
    Gravada,
    SemAlteracao, // the balance already held the quantity
    NaoEncontrada, // the balance row is gone or deleted
};

// The counted quantity (inventory) of one balance row of ESTOQUE_DEPOSITOS_PROD. The
// difference to the stored balance is posted through MOVIMENTA_ESTOQUE, so the correction
// leaves its movement row like any other change and the balance stays the sum of its
// movements. The quantity is kept at the column's four places; it may be negative.
// The row stays locked from the read to the posting, so a posting of another workstation in
// between waits and the balance ends at the counted quantity. Throws DocumentRefused when
// the warehouse was deleted on another workstation, DatabaseError when the posting fails;
// nothing is written.
[[nodiscard]] CorrecaoEstoque SALVA_MOVIMENTO_ESTOQUE(
    platform::Database& db, const common::StockPostingAuthor& author, qint64 idEstoqueDepositoProd, const platform::Decimal& quantidade);

} // namespace items
