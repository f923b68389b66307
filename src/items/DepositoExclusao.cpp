#include "items/DepositoExclusao.h"

#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace items {

using namespace Qt::StringLiterals;

DepositoExclusao EXCLUIR_DEPOSITO(platform::Database& db, qint64 idDeposito, const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Locked outright: a posting into the warehouse, which holds it shared until it ends, is
        // waited for, so the balance read below is the one it left, and a later one waits here.
        common::lockWarehouseOutright(db, idDeposito);
        if (common::DEPOSITO_TEM_SALDO(db, idDeposito))
            return DepositoExclusao::TemSaldo;
        common::RegisterFrameData(db, u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s).softDelete(idDeposito, stamp);
        transaction.commit();
        return DepositoExclusao::Excluido;
    });
}

} // namespace items
