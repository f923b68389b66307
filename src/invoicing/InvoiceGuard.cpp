#include "invoicing/InvoiceGuard.h"

namespace invoicing {

using namespace Qt::StringLiterals;

common::GuardedDocument invoiceDocument(qint64 idEmpresa, qint64 idNotaFiscalSaida)
{
    return {u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, idNotaFiscalSaida, u"A Nota Fiscal"_s, idEmpresa};
}

common::GuardedRow lockOpenInvoice(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida, const QStringList& columns,
                                   const common::LoadedRecord& loaded)
{
    common::GuardedDocument document = invoiceDocument(idEmpresa, idNotaFiscalSaida);
    document.loaded = loaded;
    return common::lockLiveDocument(db, document, QStringList {u"CANCELADA"_s, u"DEVOLUCAO"_s} + columns,
                                    [&document](const platform::Row& invoice) {
                                        if (invoice.flag(u"CANCELADA"_s))
                                            return document.happenedElsewhere(u"cancelado"_s);
                                        // Nothing in the program marks a return: it came with the data.
                                        if (invoice.flag(u"DEVOLUCAO"_s))
                                            return u"A Nota Fiscal é de devolução: não pode ser alterada."_s;
                                        return QString();
                                    });
}

} // namespace invoicing
