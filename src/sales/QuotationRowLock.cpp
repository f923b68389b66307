/*
 * Adapts the shared document guard to quotations. Both locking functions describe the quotation
 * through orcamentoDocument, so they agree on table, key and company; they differ only in how they
 * report a missing one.
 */
#include "sales/QuotationRowLock.h"

namespace sales {

using namespace Qt::StringLiterals;

common::GuardedDocument orcamentoDocument(qint64 idEmpresa, qint64 idOrcamento)
{
    // The text with the article is how the guard's messages name the document.
    return {u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, idOrcamento, u"O Orçamento"_s, idEmpresa};
}

bool lockLiveOrcamento(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento)
{
    return static_cast<bool>(common::lockLiveDocument(db, orcamentoDocument(idEmpresa, idOrcamento)));
}

platform::Row requireLiveOrcamento(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, const QStringList& columns)
{
    return common::requireLiveDocument(db, orcamentoDocument(idEmpresa, idOrcamento), columns);
}

QString orcamentoItemGoneMessage()
{
    return common::deletedElsewhere(u"Este item do Orçamento"_s);
}

} // namespace sales
