#pragma once

#include <QStringList>
#include <QtGlobal>

namespace platform {
class Database;
}

namespace invoicing {

// The 28 total columns (TT_*) of an invoice header, rebuilt from its live items.
class InvoiceTotals {
public:
    // The columns written, in their order.
    [[nodiscard]] static const QStringList& columns();
    // The header's own columns the totals are worked out from besides the items (what the
    // invoice bills, and the operation and customer that decide whether the items' lines write
    // the destination state's shares): a save changing one of them works the totals out again.
    [[nodiscard]] static const QStringList& headerColumns();

    // Recomputes and stores the totals of the company's invoice, inside the caller's
    // transaction (a savepoint of it). The header row is locked first, so two workstations
    // saving items of one invoice at once each sum the other's committed item. Sums are
    // exact; items are taken in entry order. Items whose CRT is not 3 get VALOR_TRIB 0. Each
    // total the NF-e text writes is the sum of what the items' lines carry (an item whose
    // situation has no own ICMS adds none of its stored base and ICMS, one whose line writes no
    // destination shares none of theirs: common::nfeDestinationShareWritten()), and the
    // invoice's value is the NF-e's sum of those totals, an import's too
    // (common::invoiceValueParts()): the header's returned IPI (TT_VALOR_IPI_DEVOL) is always 0,
    // as no item carries returned IPI.
    // Returns false, writing nothing, when the company has no such invoice. Database errors
    // are thrown.
    [[nodiscard]] static bool CALCULA_VALOR_TOTAL_NOTA_FISCAL(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida);
};

} // namespace invoicing
