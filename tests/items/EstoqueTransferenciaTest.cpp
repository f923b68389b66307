/*
 * Tests moving a quantity of one item between two warehouses without any window. A transfer
 * touches two balances, the movement log and a history table, and the tests look at these
 * together, because they must change as one or not at all. Refusals arrive as TypedValueRefusal
 * with the text for the user, database failures as DatabaseError. Counts of movements include the
 * receipts that set the scene, so they do not start at zero.
 */
#include "EstoqueTestData.h"
#include "TestSession.h"

#include "items/EstoqueTransferencia.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TypedValue.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;
using items::RecusaTransferencia;

// Every test starts with 10 of the item in origem and no balance row at all in destino; that
// receipt is already one row in ESTOQUE_MOVIMENTOS.
class Transferencia : public ::testing::Test {
protected:
    void SetUp() override
    {
        item = addItem(db(), u"PARAFUSO"_s);
        origem = addDeposito(db(), u"Principal"_s);
        destino = addDeposito(db(), u"Expedição"_s);
        receive(db(), origem, item, dec("10"));
    }

    platform::Database& db() { return run.db(); }

    void transfer(const char* quantidade, qint64 from, qint64 to)
    {
        // The receiving warehouse comes before the sending one in this list, the reverse of the
        // helper's own parameters. Both are plain ids, so the compiler would not notice a swap.
        items::MOVIMENTACAO_ESTOQUE(db(), { 7, u"ana"_s }, { item, to, from, dec(quantidade) });
    }

    testing_support::TestSession run;
    qint64 item = 0;
    qint64 origem = 0;
    qint64 destino = 0;
};

TEST_F(Transferencia, MovesBothBalancesAndRecordsOneHistoryRowAtTheRealDate)
{
    // Gives destino a balance to add to: 10 - 3 leaves 7 and 2 + 3 makes 5. The test after this
    // one covers a destination without a row.
    receive(db(), destino, item, dec("2"));
    transfer("3", origem, destino);

    EXPECT_EQ(balance(db(), origem, item), dec("7"));
    EXPECT_EQ(balance(db(), destino, item), dec("5"));
    // Each balance stays the sum of its movements.
    EXPECT_EQ(movementSum(db(), origem, item), dec("7"));
    EXPECT_EQ(movementSum(db(), destino, item), dec("5"));

    // Must hold before the next lines, which read the row without a filter and without checking
    // that there is one.
    ASSERT_EQ(countRows(db(), u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s), 1);
    const auto history = db().selectOne(u"SELECT * FROM ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s);
    EXPECT_EQ(history->int64(u"ID_DEPOSITO_SAIDA"_s), origem);
    EXPECT_EQ(history->int64(u"ID_DEPOSITO_ENTRADA"_s), destino);
    EXPECT_EQ(history->int64(u"ID_ITEM"_s), item);
    EXPECT_EQ(history->int64(u"ID_USUARIO"_s), 7);
    EXPECT_EQ(history->decimal(u"Quantidade"_s), dec("3"));
    // No date is passed to the transfer, so it is compared with the database's own.
    EXPECT_EQ(history->date(u"DATA_LANCAMENTO"_s), db().currentDate());
    EXPECT_FALSE(history->isNull(u"HORA_LANCAMENTO"_s));
}

TEST_F(Transferencia, CreatesTheReceivingBalanceTheItemDidNotHaveYet)
{
    ASSERT_FALSE(balance(db(), destino, item).has_value());
    transfer("2.5", origem, destino);
    EXPECT_EQ(balance(db(), origem, item), dec("7.5"));
    EXPECT_EQ(balance(db(), destino, item), dec("2.5"));
}

TEST_F(Transferencia, KeepsTheQuantityExactlyInBothBalancesAndTheHistory)
{
    // Uses all four decimals the column has: 10 - 1.2345 = 8.7655, so any rounding on the way
    // would show in one of the three values.
    transfer("1.2345", origem, destino);
    EXPECT_EQ(balance(db(), destino, item), dec("1.2345"));
    EXPECT_EQ(balance(db(), origem, item), dec("8.7655"));
    EXPECT_EQ(db().selectOne(u"SELECT Quantidade FROM ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s)->decimal(u"Quantidade"_s), dec("1.2345"));
}

// A quantity the balances cannot hold exactly, or a move that would take either balance
// beyond its column, is refused naming the box, never rounded, and nothing is written.
TEST_F(Transferencia, RefusesAQuantityOrABalanceTheColumnCannotHoldNamingTheBox)
{
    // Fourteen nines, the largest whole number of 14 digits. Adding 1 gives 100000000000000, which
    // has 15, so the third case fails on the resulting balance although its quantity is fine. The
    // last case sends that 15-digit number itself and is refused for the quantity.
    receive(db(), destino, item, dec("99999999999999"));
    struct Case {
        const char* quantidade;
        qint64 from;
        qint64 to;
        QString refusal;
    };
    const Case cases[] = {
        { "1.23456", origem, destino, u"O valor 1,23456 de Quantidade tem mais casas decimais do que as 4 do campo."_s },
        { "0.00001", origem, destino, u"O valor 0,00001 de Quantidade tem mais casas decimais do que as 4 do campo."_s },
        { "1", origem, destino, u"O valor informado em Quantidade é grande demais para o cálculo."_s },
        { "100000000000000", destino, origem,
            u"O valor 100000000000000 de Quantidade não cabe no campo, que aceita até 14 algarismos antes da vírgula."_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantidade);
        try {
            transfer(c.quantidade, c.from, c.to);
            ADD_FAILURE() << "accepted";
        } catch (const platform::TypedValueRefusal& refusal) {
            EXPECT_EQ(refusal.message(), c.refusal);
        }
        EXPECT_EQ(balance(db(), origem, item), dec("10"));
        EXPECT_EQ(balance(db(), destino, item), dec("99999999999999"));
        EXPECT_EQ(countRows(db(), u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s), 0);
        // The two receipts, and nothing from the refused transfers.
        EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), 2);
    }
}

// 10 - 12 = -2 is accepted here for a live warehouse. Asking the user first is left to the
// transfer window.
TEST_F(Transferencia, MaySendMoreThanTheBalanceLeavingItNegative)
{
    transfer("12", origem, destino);
    EXPECT_EQ(balance(db(), origem, item), dec("-2"));
    EXPECT_EQ(balance(db(), destino, item), dec("12"));
}

TEST_F(Transferencia, RefusesWithAMessageAndWritesNothing)
{
    struct Case {
        const char* quantidade;
        bool sameWarehouse;
        bool noDestination;
        RecusaTransferencia expected;
        QString text;
    };
    const Case cases[] = {
        { "0", false, false, RecusaTransferencia::QuantidadeNaoPositiva, u"Informe uma quantidade maior que zero para movimentar."_s },
        { "-3", false, false, RecusaTransferencia::QuantidadeNaoPositiva, u"Informe uma quantidade maior que zero para movimentar."_s },
        { "3", true, false, RecusaTransferencia::DepositosIguais, u"Depósitos Iguais. Selecione outro Depósito."_s },
        { "3", false, true, RecusaTransferencia::SemDeposito, u"Depósito para lançamento não encontrado.\r\nVerifique os Depósitos."_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantidade);
        // Id 0 stands for no destination chosen. The sending warehouse is valid in all cases, so
        // each one breaks a single rule.
        const items::TransferenciaEstoque t { item, c.noDestination ? 0 : (c.sameWarehouse ? origem : destino), origem, dec(c.quantidade) };
        EXPECT_EQ(items::verificaTransferencia(t), c.expected);
        EXPECT_EQ(items::textoRecusa(c.expected), c.text);
        try {
            // The same transfer is also sent straight to the posting, which must refuse it by
            // itself for callers that did not run the check first.
            items::MOVIMENTACAO_ESTOQUE(db(), { 7, u"ana"_s }, t);
            ADD_FAILURE() << "accepted";
        } catch (const platform::TypedValueRefusal& refusal) {
            EXPECT_EQ(refusal.message(), c.text); // a plain message, no "Erro 0:"
        }
        EXPECT_EQ(balance(db(), origem, item), dec("10"));
        // The missing balance must stay missing; a row created at zero would fail here.
        EXPECT_FALSE(balance(db(), destino, item).has_value());
        EXPECT_EQ(countRows(db(), u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s), 0);
        EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), 1);
    }
}

// A failure after the sending balance (or both) was written undoes everything.
TEST_F(Transferencia, AFailureHalfWayLeavesBothBalancesAsTheyWere)
{
    receive(db(), destino, item, dec("2"));
    struct Case {
        const char* what;
        qint64 to;
        bool dropHistory;
    };
    // The first case fails on the receiving side, after 3 may already have left origem. The second
    // fails once the balances are done. It has to come last, because the dropped table stays gone
    // for the rest of the test.
    const Case cases[] = {
        { "receiving warehouse does not exist", 987654, false },
        { "history cannot be written", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.dropHistory)
            db().executeUnprepared(u"DROP TABLE ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s);
        // A zero in the case means the normal destino.
        EXPECT_THROW(transfer("3", origem, c.to ? c.to : destino), platform::DatabaseError);
        EXPECT_EQ(balance(db(), origem, item), dec("10"));
        EXPECT_EQ(balance(db(), destino, item), dec("2"));
        EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), 2);
    }
}

TEST_F(Transferencia, JoinsTheCallersTransaction)
{
    {
        // The inner braces end the transaction's life without a commit, which rolls it back. Had
        // the transfer committed on its own, its rows would survive this block and the checks
        // below would fail.
        platform::Transaction outer(db());
        transfer("3", origem, destino);
    } // not committed
    EXPECT_EQ(balance(db(), origem, item), dec("10"));
    EXPECT_FALSE(balance(db(), destino, item).has_value());
    EXPECT_EQ(countRows(db(), u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s), 0);
}

} // namespace
