#pragma once

#include "common/RegisterFrameData.h"

namespace platform {
class Database;
}

namespace items {

enum class DepositoExclusao {
    Excluido,
    TemSaldo, // a live balance row of the warehouse is not zero
};

// Marks the warehouse deleted unless it still holds stock (DEPOSITO_TEM_SALDO), the check
// and the write in one transaction. Warehouses are shared by every company, so any company
// may delete any warehouse. Throws DatabaseError (writing nothing) when the warehouse is
// gone or the write fails.
[[nodiscard]] DepositoExclusao EXCLUIR_DEPOSITO(platform::Database& db, qint64 idDeposito, const common::AuditStamp& stamp);

} // namespace items
