/*
 * Exercises the correction of a balance to a counted quantity, given either as a Decimal or as the
 * text typed in a box. The balance row is set up first, through a receipt or written directly, and
 * its id goes to SALVA_MOVIMENTO_ESTOQUE. The checks then read the balance and the movement log,
 * which must move together: a stored correction shows in both, a refused or pointless one in
 * neither.
 */
#include "EstoqueTestData.h"
#include "TestSession.h"

#include "items/EstoqueCorrecao.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;
using items::CorrecaoEstoque;

class Correcao : public ::testing::Test {
protected:
    platform::Database& db() { return run.db(); }
    testing_support::TestSession run;
    // The day is fixed here and passed in, so the movement's date can be compared with a constant
    // instead of today.
    const common::StockPostingAuthor author { QDate(2025, 5, 6), u"ana"_s };
};

// The receipt logs 0 to 10. Counting 7.5 logs 10 to 7.5, a difference of -2.5, and 10 - 2.5 gives
// the 7.5 that the balance shows. Counting 10 changes nothing and must not log an empty movement,
// hence one row instead of two.
TEST_F(Correcao, PostsTheDifferenceSoTheBalanceStaysTheSumOfItsMovements)
{
    struct Case {
        const char* counted;
        CorrecaoEstoque result;
        qint64 movements; // rows after the first receipt of 10
    };
    const Case cases[] = {
        { "7.5", CorrecaoEstoque::Gravada, 2 }, { "12", CorrecaoEstoque::Gravada, 2 }, { "-1", CorrecaoEstoque::Gravada, 2 },
        { "0", CorrecaoEstoque::Gravada, 2 }, { "10", CorrecaoEstoque::SemAlteracao, 1 },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted);
        const qint64 item = addItem(db(), u"ITEM %1"_s.arg(++n));
        const qint64 deposito = addDeposito(db(), u"D %1"_s.arg(n));
        receive(db(), deposito, item, dec("10"));
        // The item alone identifies the row, because the case has just created it and received it
        // into a single warehouse.
        const qint64 row
            = db().scalar(u"SELECT ID_ESTOQUE_DEPOSITO_PROD FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ITEM = ?"_s, { item }).toLongLong();

        EXPECT_EQ(items::SALVA_MOVIMENTO_ESTOQUE(db(), author, row, dec(c.counted)), c.result);
        const platform::Decimal expected = c.result == CorrecaoEstoque::Gravada ? dec(c.counted) : dec("10");
        EXPECT_EQ(balance(db(), deposito, item), expected);
        EXPECT_EQ(movementSum(db(), deposito, item), expected);
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS WHERE ID_ITEM = ?"_s, { item }).toLongLong(), c.movements);
    }
}

TEST_F(Correcao, TheMovementRowNamesTheWarehouseTheUserAndBothQuantities)
{
    const qint64 item = addItem(db(), u"ARRUELA"_s);
    const qint64 deposito = addDeposito(db(), u"Principal"_s);
    // Written without a movement, so the correction's row is the one row in the log and the query
    // below needs no filter.
    const qint64 row = addBalanceRow(db(), deposito, item, dec("4"));
    ASSERT_EQ(items::SALVA_MOVIMENTO_ESTOQUE(db(), author, row, dec("1.25")), CorrecaoEstoque::Gravada);

    const auto movement = db().selectOne(u"SELECT * FROM ESTOQUE_MOVIMENTOS"_s);
    ASSERT_TRUE(movement);
    EXPECT_EQ(movement->int64(u"ID_ESTOQUE_DEPOSITO"_s), deposito);
    EXPECT_EQ(movement->int64(u"ID_ITEM"_s), item);
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ORIGINAL"_s), dec("4"));
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ALTERADA"_s), dec("1.25"));
    EXPECT_EQ(movement->text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_EQ(movement->date(u"DATA_LANCAMENTO"_s), QDate(2025, 5, 6));
}

// Typed as the window's box holds it: a number the balance keeps exactly is stored as typed,
// an empty box as 0; anything else is refused naming the box, never rounded, with nothing written.
TEST_F(Correcao, TheTypedQuantityIsStoredExactlyOrRefusedNamingTheBox)
{
    const qint64 item = addItem(db(), u"PINO"_s);
    const qint64 deposito = addDeposito(db(), u"Principal"_s);
    const qint64 row = addBalanceRow(db(), deposito, item, dec("4"));
    struct Case {
        QString typed;
        const char* stored; // nullptr: refused
        QString refusal;
    };
    const Case cases[] = {
        { u"2,1234"_s, "2.1234", {} },
        { u"-3,5"_s, "-3.5", {} },
        { {}, "0", {} },
        { u"2,12345"_s, nullptr, u"O valor 2,12345 de Quantidade (Inventário) tem mais casas decimais do que as 4 do campo."_s },
        { u"12345678901234567"_s, nullptr,
            u"O valor 12345678901234567 de Quantidade (Inventário) não cabe no campo, que aceita até 14 algarismos antes da vírgula."_s },
        { u"1234567890123456789012345678901"_s, nullptr,
            u"O valor 1234567890123456789012345678901 de Quantidade (Inventário) não cabe no campo, que aceita até 14 algarismos antes da vírgula."_s },
        { u"sete"_s, nullptr,
            u"O valor informado em Quantidade (Inventário) não é um número (use só algarismos, com vírgula antes dos decimais)."_s },
    };
    // Carried from case to case: 4 becomes 2.1234, then -3.5, then 0, and the refusals that follow
    // must all leave that 0 in place.
    platform::Decimal expected = dec("4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Counted again for each case, since the accepted ones before it have added their own
        // movements.
        const qint64 movements = countRows(db(), u"ESTOQUE_MOVIMENTOS"_s);
        try {
            (void)items::SALVA_MOVIMENTO_ESTOQUE(db(), author, row, c.typed);
            // Reached when nothing was thrown. For a case that expects a refusal the assertion
            // ends the test here, before dec would be given a null pointer.
            ASSERT_TRUE(c.stored) << "accepted";
            expected = dec(c.stored);
        } catch (const platform::TypedValueRefusal& refusal) {
            // The opposite mistake: a value that should have been stored was refused.
            EXPECT_FALSE(c.stored);
            EXPECT_EQ(refusal.message(), c.refusal);
            EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), movements);
        }
        EXPECT_EQ(balance(db(), deposito, item), expected);
    }
}

TEST_F(Correcao, AGoneOrDeletedRowIsNotWritten)
{
    const qint64 item = addItem(db(), u"PORCA"_s);
    const qint64 row = addBalanceRow(db(), addDeposito(db(), u"A"_s), item, dec("4"));
    // The row still exists under its id but is marked deleted, and must be answered just like the
    // unknown id below.
    db().update(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s, row, { { u"EXCLUIDO"_s, true } });
    EXPECT_EQ(items::SALVA_MOVIMENTO_ESTOQUE(db(), author, row, dec("1")), CorrecaoEstoque::NaoEncontrada);
    EXPECT_EQ(items::SALVA_MOVIMENTO_ESTOQUE(db(), author, 987654, dec("1")), CorrecaoEstoque::NaoEncontrada);
    EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), 0);
}

} // namespace
