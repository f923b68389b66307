#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Query.h"
#include "platform/text/Decimal.h"

#include <QString>

namespace platform {
class Database;
}

// Production postings (ORDEM_PRODUCAO_LANCAMENTO) with their effects: the order's totals and,
// for a completing posting (no step, or its routing's last step), the finished product into
// the main deposit and its components out, their balances locked together in the order of
// their items. Each save and delete is one transaction.
namespace production {

// What the posting frame holds: the boxes as typed and the keys its combos picked.
struct PostingInput {
    qint64 idOp = 0;
    qint64 idRoteiro = 0;
    qint64 idEtapa = 0;
    qint64 idMotivo = 0;
    qint64 idColaborador = 0;
    QString qtdeAprovada;
    QString qtdeRefugo;
    QString obs;
};

// The first of the save's four checks that fails, with its message and title.
struct PostingRefusal {
    QString text;
    QString title;
    bool warning = false; // an exclamation rather than an error
    [[nodiscard]] bool refused() const { return !text.isEmpty(); }
};
// A quantity box that holds text is checked against its column (never negative, empty is 0)
// once the first check has passed, naming the box.
[[nodiscard]] PostingRefusal checkPosting(platform::Database& db, const PostingInput& input);

// The order's totals over its live completing postings, and what it is to produce.
struct OrderTotals {
    platform::Decimal liberada;
    platform::Decimal refugo;
    platform::Decimal produzida;
    platform::Decimal quantidadeOp;
    // Whether the closing question is due: the released total reached the quantity to produce.
    [[nodiscard]] bool reachedTarget() const { return liberada >= quantidadeOp; }
};

inline const QString kOrderDeletedElsewhere = common::deletedElsewhere(QStringLiteral("A Ordem de Produção"));
inline const QString kPostingDeletedElsewhere = common::deletedElsewhere(QStringLiteral("Este lançamento"));

// The order as the document guard locks it: every posting action of one order queues behind it.
[[nodiscard]] common::GuardedDocument orderDocument(qint64 idOp);

// A save or delete: written, or refused with a message (nothing written).
struct PostingOutcome {
    qint64 idLancamento = 0;
    OrderTotals totals;
    PostingRefusal refusal;
};

// Writes a posting that passed checkPosting, moves the stock of a completing one, and stores
// the order's totals. Refused, with nothing written, when the order is gone or the stock has
// no deposit to move in. Throws DatabaseError on a failure (the stock routine's own message
// for a missing "Principal"), with nothing written.
[[nodiscard]] PostingOutcome savePosting(platform::Database& db, const common::AuditStamp& stamp, const PostingInput& input);

// Soft-deletes a posting while it is live, moves back exactly what its save moved (the
// movement rows tied to it, whatever the routing or the bill say now) and stores the totals. A
// posting another workstation deleted meanwhile is refused and reverses nothing.
[[nodiscard]] PostingOutcome deletePosting(platform::Database& db, const common::AuditStamp& stamp, qint64 idLancamento);

// CALCULAR_TOTAL_PRODUZIDO's sums, read without writing.
[[nodiscard]] OrderTotals orderTotals(platform::Database& db, qint64 idOp);

// Closes the order (the user's Yes to the closing question); false when another workstation
// deleted it meanwhile.
[[nodiscard]] bool closeManufacturingOrder(platform::Database& db, qint64 idOp);

// The order's live postings with their reason, worker, routing and step names.
[[nodiscard]] platform::Query orderPostings(platform::Database& db, qint64 idOp);

} // namespace production
