/*
 * Locks an outgoing invoice ahead of a write and refuses one that is cancelled or returned. Both
 * lock functions describe the row with invoiceDocument, read the state columns together with those
 * the caller asks for, and hand the stillOpen check to the common guard. The caller must hold a
 * transaction and test the result before writing, because such a refusal comes back as a value.
 */
#include "invoicing/InvoiceGuard.h"

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Neither cancelled nor returned: the state every write to an invoice needs.
common::DocumentStateCheck stillOpen(const common::GuardedDocument& document)
{
    // Holds the document by reference, so it must not outlive it; an empty text means no
    // objection.
    return [&document](const platform::Row& invoice) {
        if (invoice.flag(u"CANCELADA"_s))
            return document.happenedElsewhere(u"cancelado"_s);
        // Nothing in the program marks a return: it came with the data.
        if (invoice.flag(u"DEVOLUCAO"_s))
            return u"A Nota Fiscal é de devolução: não pode ser alterada."_s;
        return QString();
    };
}

// stillOpen reads both flags, so they are selected whatever columns the caller names.
const QStringList kStateColumns {u"CANCELADA"_s, u"DEVOLUCAO"_s};

} // namespace

common::GuardedDocument invoiceDocument(qint64 idEmpresa, qint64 idNotaFiscalSaida)
{
    return {u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, idNotaFiscalSaida, u"A Nota Fiscal"_s, idEmpresa};
}

common::GuardedRow lockOpenInvoice(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida, const QStringList& columns)
{
    const common::GuardedDocument document = invoiceDocument(idEmpresa, idNotaFiscalSaida);
    return common::lockLiveDocument(db, document, kStateColumns + columns, stillOpen(document));
}

common::LockedRecord lockLoadedInvoice(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida, const common::LoadedRecord& loaded,
                                     const QStringList& columns)
{
    common::GuardedDocument document = invoiceDocument(idEmpresa, idNotaFiscalSaida);
    document.loaded = loaded;
    return common::lockLoadedRecord(db, document, kStateColumns + columns, stillOpen(document));
}

} // namespace invoicing
