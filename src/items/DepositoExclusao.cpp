#include "items/DepositoExclusao.h"

#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"

namespace items {

using namespace Qt::StringLiterals;

DepositoExclusao EXCLUIR_DEPOSITO(platform::Database& db, qint64 idDeposito, const common::AuditStamp& stamp)
{
    platform::Transaction transaction(db);
    if (common::DEPOSITO_TEM_SALDO(db, idDeposito))
        return DepositoExclusao::TemSaldo;
    common::RegisterFrameData(db, u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s).softDelete(idDeposito, stamp);
    transaction.commit();
    return DepositoExclusao::Excluido;
}

} // namespace items
