#include "sales/QuotationRowLock.h"

#include "common/DocumentGuard.h"

namespace sales {

using namespace Qt::StringLiterals;

bool lockLiveOrcamento(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento)
{
    return static_cast<bool>(
        common::lockLiveDocument(db, {u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, idOrcamento, u"O Orçamento"_s, idEmpresa}));
}

} // namespace sales
