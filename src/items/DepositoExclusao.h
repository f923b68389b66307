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
// and the write in one transaction, under the warehouse's row locked, so that a posting into
// it that has not ended yet is waited for and its balance counted. Warehouses are shared by
// every company, so any company may delete any warehouse. Throws DocumentRefused when the
// warehouse was deleted meanwhile, DatabaseError when it is gone or the write fails; nothing
// is written.
[[nodiscard]] DepositoExclusao EXCLUIR_DEPOSITO(platform::Database& db, qint64 idDeposito, const common::AuditStamp& stamp);

} // namespace items
