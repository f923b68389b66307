/*
 * Checks that a warehouse holding stock above or below zero is kept, and that a deletion sets a
 * flag and a stamp on a row that stays in the table. The cases share one database, so each gets a
 * warehouse of its own. The result of the call is compared first, then the stored row, to catch an
 * answer that disagrees with what was written.
 */
#include "EstoqueTestData.h"
#include "TestSession.h"

#include "items/DepositoExclusao.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;
using items::DepositoExclusao;

TEST(DepositoExclusao, AWarehouseHoldingStockOfEitherSignIsKept)
{
    testing_support::TestSession run;
    platform::Database& db = run.db();
    const common::AuditStamp stamp { QDate(2025, 2, 3), QTime(10, 11, 12), u"ana"_s };
    struct Case {
        const char* what;
        std::vector<const char*> balances;
        bool deletedRow; // the balance rows are deleted ones
        DepositoExclusao expected;
    };
    const Case cases[] = {
        { "no balance rows", {}, false, DepositoExclusao::Excluido },
        { "only zero balances", { "0", "0" }, false, DepositoExclusao::Excluido },
        { "a negative balance", { "0", "-1" }, false, DepositoExclusao::TemSaldo },
        { "a positive balance", { "0.0001" }, false, DepositoExclusao::TemSaldo },
        { "stock only in deleted rows", { "5" }, true, DepositoExclusao::Excluido },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 deposito = addDeposito(db, u"D %1"_s.arg(++n));
        for (const char* quantidade : c.balances) {
            // A fresh item for each balance, so the case with two zeros gives its warehouse two
            // rows although both items are called "I 2 0".
            const qint64 row = addBalanceRow(db, deposito, addItem(db, u"I %1 %2"_s.arg(n).arg(quantidade)), dec(quantidade));
            if (c.deletedRow)
                db.update(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s, row, { { u"EXCLUIDO"_s, true } });
        }
        EXPECT_EQ(items::EXCLUIR_DEPOSITO(db, deposito, stamp), c.expected);
        const auto stored = db.selectOne(u"SELECT * FROM ESTOQUE_DEPOSITOS WHERE ID_ESTOQUE_DEPOSITO = ?"_s, { deposito });
        const bool deleted = c.expected == DepositoExclusao::Excluido;
        EXPECT_EQ(stored->flag(u"EXCLUIDO"_s), deleted);
        // addDeposito writes neither user nor date, so after a refusal both must still read as
        // empty.
        EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), deleted ? u"ana"_s : QString());
        EXPECT_EQ(stored->date(u"DATA_ULT_ALT"_s), deleted ? QDate(2025, 2, 3) : QDate());
    }
    // An id that no warehouse has is an error, not one more result value.
    EXPECT_THROW(static_cast<void>(items::EXCLUIR_DEPOSITO(db, 987654, stamp)), platform::DatabaseError);
}

} // namespace
