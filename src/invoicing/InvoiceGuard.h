#pragma once

#include "common/DocumentGuard.h"

namespace invoicing {

// The outgoing invoice as the document guard names it: the company's NOTA_FISCAL_SAIDA row.
[[nodiscard]] common::GuardedDocument invoiceDocument(qint64 idEmpresa, qint64 idNotaFiscalSaida);

// Inside the caller's transaction: the company's invoice locked, live, neither cancelled nor
// returned, still holding what the saving window loaded of it, read with CANCELADA, DEVOLUCAO
// and `columns`; or the refusal naming what happened. Every write to an invoice, its items or
// its titles passes here first.
[[nodiscard]] common::GuardedRow lockOpenInvoice(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida,
                                                 const QStringList& columns = {}, const common::LoadedRecord& loaded = {});

} // namespace invoicing
