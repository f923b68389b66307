#include "sales/QuotationRowLock.h"

namespace sales {

using namespace Qt::StringLiterals;

bool lockLiveOrcamento(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento)
{
    return db
        .selectOne(u"SELECT ID_ORCAMENTO FROM ORCAMENTO WHERE ID_ORCAMENTO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
                + db.dialect().rowLockSuffix,
            { idOrcamento, idEmpresa, false })
        .has_value();
}

} // namespace sales
