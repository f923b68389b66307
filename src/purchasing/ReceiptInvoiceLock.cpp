/*
 * Locks a supplier invoice through the document guard and settles which refusal the caller gets.
 * lockLiveReceipt is lockReceipt with the refusal dropped, for callers that need only the row or
 * nothing.
 */
#include "purchasing/ReceiptInvoiceLock.h"

#include "common/DocumentGuard.h"

namespace purchasing {

using namespace Qt::StringLiterals;

common::GuardedDocument receiptDocument(qint64 company, qint64 idNotaFiscalEntrada, const common::LoadedRecord& loaded)
{
    return {u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, idNotaFiscalEntrada, u"A Nota Fiscal de Entrada"_s, company, loaded};
}

common::GuardedRow lockReceipt(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada, const QString& notSaved)
{
    // A header not saved yet has no key, so the refusal is given before the database is asked.
    if (idNotaFiscalEntrada <= 0)
        return {std::nullopt, notSaved};
    const common::GuardedDocument document = receiptDocument(company, idNotaFiscalEntrada);
    common::GuardedRow locked = common::lockLiveDocument(db, document,
        {u"ID_NOTA_FISCAL_ENTRADA"_s, u"ID_ENTIDADE"_s, u"NUMERO_NFe"_s, u"DATA_EMISSAO"_s, u"MODO_PAGAMENTO"_s,
            u"TT_VALOR_FATURA"_s});
    // Only the deleted-elsewhere message passes through; any other refusal of the guard becomes
    // notSaved.
    if (!locked && locked.refusal != document.deletedElsewhere())
        locked.refusal = notSaved;
    return locked;
}

std::optional<platform::Row> lockLiveReceipt(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada)
{
    return lockReceipt(db, company, idNotaFiscalEntrada, {}).row;
}

} // namespace purchasing
