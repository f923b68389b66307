#pragma once

#include "common/DocumentGuard.h"

namespace invoicing {

// The outgoing invoice as the document guard names it: the company's NOTA_FISCAL_SAIDA row.
[[nodiscard]] common::GuardedDocument invoiceDocument(qint64 idEmpresa, qint64 idNotaFiscalSaida);

// Inside the caller's transaction: the company's invoice locked, live, neither cancelled nor
// returned, read with CANCELADA, DEVOLUCAO and `columns`; or the refusal naming what happened.
// Every write to an invoice, its items or its titles passes here first.
[[nodiscard]] common::GuardedRow lockOpenInvoice(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida,
                                                 const QStringList& columns = {});
// The same for the save of the header a window loaded: it must hand over what it loaded (a
// usage error otherwise), and an invoice no longer holding it is refused as changed. The
// header is then written through what it hands back.
[[nodiscard]] common::LockedRecord lockLoadedInvoice(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida,
                                                     const common::LoadedRecord& loaded, const QStringList& columns = {});

} // namespace invoicing
