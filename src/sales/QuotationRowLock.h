#pragma once

#include "common/DocumentGuard.h"
#include "platform/data/Database.h"

namespace sales {

// A quotation as the document guard names it.
[[nodiscard]] common::GuardedDocument orcamentoDocument(qint64 idEmpresa, qint64 idOrcamento);

// Locks the company's live quotation until the transaction ends, so that the writers of its
// lines and totals take turns; false when the company has no such live quotation.
[[nodiscard]] bool lockLiveOrcamento(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento);

// The same, throwing DocumentRefused with the message naming what happened; the locked row with
// `columns`. The header's save back locks through saveLoadedRecord instead.
platform::Row requireLiveOrcamento(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, const QStringList& columns = {});

// The message of a quotation line deleted meanwhile on another workstation.
[[nodiscard]] QString orcamentoItemGoneMessage();

} // namespace sales
