#pragma once

#include "common/DocumentGuard.h"
#include "platform/data/Query.h"

#include <optional>

namespace platform {
class Database;
}

namespace purchasing {

// The supplier invoice as the document guard names it, with what the saving window loaded of it.
[[nodiscard]] common::GuardedDocument receiptDocument(qint64 company, qint64 idNotaFiscalEntrada, const common::LoadedRecord& loaded = {});

// The company's live supplier invoice, locked until the caller's transaction ends, so that
// its lines, totals and deletion never run against each other; nothing when there is none.
[[nodiscard]] std::optional<platform::Row> lockLiveReceipt(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada);

// The same with the refusal to show: the guard's message for an invoice deleted meanwhile on
// another workstation ("A Nota Fiscal de Entrada foi excluída em outra estação."), `notSaved`
// for a key of no invoice of the company (its header not saved yet).
[[nodiscard]] common::GuardedRow lockReceipt(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada,
                                             const QString& notSaved);

} // namespace purchasing
