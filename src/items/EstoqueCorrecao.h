#pragma once

#include "common/StockPosting.h"
#include "platform/data/TypedValue.h"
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

// The caption of the correction's box.
inline constexpr char16_t kCaixaQuantidadeInventario[] = u"Quantidade (Inventário)";

// The counted quantity as typed: a number the balance column holds exactly (no more than its
// four places, refused rather than rounded), of either sign; an empty box counts as 0. The
// refusal names the box.
[[nodiscard]] platform::TypedValue quantidadeInventario(platform::Database& db, const QString& digitada);

// The counted quantity (inventory) of one balance row of ESTOQUE_DEPOSITOS_PROD. The
// difference to the stored balance is posted through MOVIMENTA_ESTOQUE, so the correction
// leaves its movement row like any other change and the balance stays the sum of its
// movements. The quantity may be negative; one the column cannot hold exactly throws
// TypedValueRefusal naming the box, with nothing written.
// The row stays locked from the read to the posting, so a posting of another workstation in
// between waits and the balance ends at the counted quantity. A deleted warehouse takes no
// correction: DocumentRefused says it was deleted on another workstation where the window
// showed the warehouse live (depositoVivoAoCarregar), and only that it was deleted where the
// window loaded it deleted already. DatabaseError when the posting fails; nothing is written.
[[nodiscard]] CorrecaoEstoque SALVA_MOVIMENTO_ESTOQUE(platform::Database& db, const common::StockPostingAuthor& author,
    qint64 idEstoqueDepositoProd, const platform::Decimal& quantidade, bool depositoVivoAoCarregar = true);
// The same from the box's text, read by quantidadeInventario.
[[nodiscard]] CorrecaoEstoque SALVA_MOVIMENTO_ESTOQUE(platform::Database& db, const common::StockPostingAuthor& author,
    qint64 idEstoqueDepositoProd, const QString& digitada, bool depositoVivoAoCarregar = true);

} // namespace items
