/*
 * Tests what saving and deleting a production posting does to stock balances, the movement log and
 * the order's totals. A posting at the routing's last step, or one without a step, adds the
 * approved quantity to the product and takes the components out by the bill; a posting at an
 * earlier step moves nothing. Deleting must undo exactly what the save moved, even after the
 * routing or bill has changed. The tests compare balances and movement counts before and after,
 * and use injected failures and a second connection to check that each operation happens wholly or
 * not at all.
 */
#include "ProductionFixture.h"

#include "FaultInjection.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "production/ManufacturingOrders.h"
#include "production/ProductionPostings.h"

#include <thread>

namespace {

using namespace production_test;
using production::PostingInput;

// The worked stock example: P of bill C1 2, C2 0,5, C3 0,3333, routed through step 10 and then
// step 20 (the last); "Principal" holds P 10, C1 1.000, C2 300, C3 50; the order is for 95.
class ProductionPostings : public ProductionFixture {
protected:
    // Writes balance rows without movement rows, so the movement log starts empty and tests can
    // expect exact counts.
    void SetUp() override
    {
        p = addItem(u"PRODUTO"_s);
        c1 = addItem(u"C1"_s);
        c2 = addItem(u"C2"_s);
        c3 = addItem(u"C3"_s);
        addBomLine(p, c1, "2");
        addBomLine(p, c2, "0.5");
        addBomLine(p, c3, "0.3333");
        routing = addRouting(p, u"Padrão"_s);
        step10 = addStep(routing, u"10"_s, false);
        step20 = addStep(routing, u"20"_s, true);
        setBalance(p, "10");
        setBalance(c1, "1000");
        setBalance(c2, "300");
        setBalance(c3, "50");
        worker = addPartner(u"Operador"_s, true);
        reason = add(u"MOTIVO_REFUGO"_s, u"ID_MOTIVO_REFUGO"_s, { { u"Motivo_Refugo"_s, u"Rebarba"_s } });
        order = addOrder(p, "95");
    }

    // Builds a posting that passes the checks, with quantities as typed text. Step 0 also clears
    // the routing, because a routing without a step is refused; the scrap reason is filled in only
    // when scrap is given. Tests that want a refusal blank one field afterwards.
    PostingInput posting(qint64 step, const QString& approved, const QString& scrap = {})
    {
        PostingInput input;
        input.idOp = order;
        input.idRoteiro = step > 0 ? routing : 0;
        input.idEtapa = step;
        input.idColaborador = worker;
        input.idMotivo = scrap.isEmpty() ? 0 : reason;
        input.qtdeAprovada = approved;
        input.qtdeRefugo = scrap;
        return input;
    }

    qint64 save(const PostingInput& input)
    {
        const production::PostingOutcome outcome = production::savePosting(db(), stamp, input);
        // A non-fatal check, since GoogleTest's fatal ones cannot be used in a function that
        // returns a value. After a refusal the test goes on with the returned key.
        EXPECT_FALSE(outcome.refusal.refused()) << outcome.refusal.text.toStdString();
        return outcome.idLancamento;
    }

    // In the order P, C1, C2, C3, the same as in start; the comparisons rely on it.
    std::vector<platform::Decimal> balances() { return { balance(p), balance(c1), balance(c2), balance(c3) }; }

    // Approved, scrap and produced, as stored on the order and not as returned by the save.
    std::vector<platform::Decimal> storedTotals()
    {
        const auto row = db().selectOne(
            u"SELECT Quantidade_Liberada, Quantidade_Refugo, Quantidade_Produzida FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { order });
        return { row->decimal(u"Quantidade_Liberada"_s), row->decimal(u"Quantidade_Refugo"_s), row->decimal(u"Quantidade_Produzida"_s) };
    }

    const std::vector<platform::Decimal> start { dec("10"), dec("1000"), dec("300"), dec("50") };
    const std::vector<platform::Decimal> zeroTotals { dec("0"), dec("0"), dec("0") };
    qint64 p = 0, c1 = 0, c2 = 0, c3 = 0, routing = 0, step10 = 0, step20 = 0, worker = 0, reason = 0, order = 0;
};

TEST_F(ProductionPostings, TheChecksComeInTheirOrder)
{
    // An empty text means that the posting is accepted.
    struct Case {
        PostingInput input;
        QString text;
    };
    // Expected when neither field holds a usable quantity. "abc" alone counts as nothing entered,
    // but "abc" beside a scrap of 5 gets the message about the number. A typed 0 in either field
    // does count as a quantity, as the last two cases show.
    const QString quantity = u"Adicione uma Quantidade, seja ela aprovada ou reprovada."_s;
    PostingInput noWorker = posting(0, u"1"_s);
    noWorker.idColaborador = 0;
    PostingInput noStep = posting(0, u"1"_s);
    noStep.idRoteiro = routing;
    // The helper fills in a reason because scrap is given, so it has to be cleared again here.
    PostingInput noReason = posting(0, {}, u"5"_s);
    noReason.idMotivo = 0;
    const Case cases[] = {
        { posting(0, {}), quantity },
        { posting(0, u"abc"_s), quantity },
        { posting(0, u"abc"_s, u"5"_s), u"O valor informado em Qtde. Aprov não é um número (use só algarismos, com vírgula antes dos decimais)."_s },
        { posting(0, u"-1"_s), u"Qtde. Aprov: o valor não pode ser negativo."_s },
        { posting(0, u"1"_s, u"x"_s), u"O valor informado em Qtde. Refugo não é um número (use só algarismos, com vírgula antes dos decimais)."_s },
        { posting(0, u"1,23456"_s), u"O valor 1,23456 de Qtde. Aprov tem mais casas decimais do que as 4 do campo."_s },
        { noReason, u"Adicione um motivo de refugo."_s },
        { noWorker, u"Adicione um Colaborador Existente."_s },
        { noStep, u"Se escolher um roteiro, obrigatóriamente escolha uma Etapa."_s },
        { posting(0, u"0"_s), {} },
        { posting(0, {}, u"0"_s), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(production::checkPosting(db(), c.input).text, c.text) << c.input.qtdeAprovada.toStdString();
    EXPECT_EQ(production::checkPosting(db(), noStep).title, u"ERRRO."_s);
}

TEST_F(ProductionPostings, AStepBeforeTheLastMovesNothing)
{
    const qint64 movementsBefore = movements();
    // Even 100 units, more than the order's 95, change neither stock nor the order's totals at
    // step 10.
    ASSERT_GT(save(posting(step10, u"100"_s)), 0);
    EXPECT_EQ(balances(), start);
    EXPECT_EQ(movements(), movementsBefore);
    EXPECT_EQ(storedTotals(), zeroTotals);
}

TEST_F(ProductionPostings, TheLastStepMovesProductAndComponentsAndDeletingReversesThem)
{
    const production::PostingOutcome saved = production::savePosting(db(), stamp, posting(step20, u"95"_s, u"5"_s));
    ASSERT_GT(saved.idLancamento, 0);
    // Only the 95 approved count, not the 5 scrapped: P 10 + 95 = 105, C1 1000 - 2 × 95 = 810, C2
    // 300 - 0.5 × 95 = 252.5, C3 50 - 0.3333 × 95 = 18.3365.
    EXPECT_EQ(balances(), (std::vector { dec("105"), dec("810"), dec("252.5"), dec("18.3365") }));
    // Scrap does enter the order's totals: 95 + 5 = 100 produced.
    EXPECT_EQ(storedTotals(), (std::vector { dec("95"), dec("5"), dec("100") }));
    EXPECT_TRUE(saved.totals.reachedTarget());

    // Each row holds the balance before and after the movement, not the amount moved. Sorting by
    // key shows the order of writing: the product first, then the components.
    platform::Query log = db().select(u"SELECT ID_ITEM, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, ID_OP_LANCAMENTO, NUM_NFe_Saida, "
                                      "ID_NOTA_FISCAL_ENTRADA FROM ESTOQUE_MOVIMENTOS ORDER BY ID_ESTOQUE_MOVIMENTO"_s);
    std::vector<std::tuple<qint64, platform::Decimal, platform::Decimal>> rows;
    while (log.next()) {
        rows.emplace_back(log.int64(u"ID_ITEM"_s), log.decimal(u"QUANTIDADE_ORIGINAL"_s), log.decimal(u"QUANTIDADE_ALTERADA"_s));
        // In this table ID_OP_LANCAMENTO holds the order's key, whereas in
        // ORDEM_PRODUCAO_LANCAMENTO the column of that name is the posting's own key.
        EXPECT_EQ(log.int64(u"ID_OP_LANCAMENTO"_s), order);
        EXPECT_EQ(log.int64(u"NUM_NFe_Saida"_s) + log.int64(u"ID_NOTA_FISCAL_ENTRADA"_s), 0);
    }
    EXPECT_EQ(rows,
        (std::vector { std::tuple { p, dec("10"), dec("105") }, std::tuple { c1, dec("1000"), dec("810") },
            std::tuple { c2, dec("300"), dec("252.5") }, std::tuple { c3, dec("50"), dec("18.3365") } }));

    // Closed first, to show that a posting of a closed order can still be deleted and that the
    // deletion does not reopen the order.
    ASSERT_TRUE(production::closeManufacturingOrder(db(), order));
    const production::PostingOutcome deleted = production::deletePosting(db(), stamp, saved.idLancamento);
    EXPECT_EQ(deleted.idLancamento, saved.idLancamento);
    EXPECT_EQ(balances(), start);
    // Four movements from the save and four more from the reversal; the first four stay in the
    // log.
    EXPECT_EQ(movements(), 8);
    EXPECT_EQ(storedTotals(), zeroTotals);
    EXPECT_FALSE(deleted.totals.reachedTarget());
    const auto row = db().selectOne(u"SELECT EXCLUIDO, USUARIO_ULT_ALT FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP_LANCAMENTO = ?"_s,
        { saved.idLancamento });
    // The posting row is kept and flagged, with the deleting user stamped on it.
    EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"ANA"_s);
    EXPECT_TRUE(db().selectOne(u"SELECT ENCERRADA FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { order })->flag(u"ENCERRADA"_s));
}

// The delete moves back what the save moved, whatever the routing and the bill say by then.
TEST_F(ProductionPostings, ARoutingOrBillChangedAfterTheSaveStillLeavesTheDeleteExact)
{
    const qint64 atTheLastStep = save(posting(step20, u"95"_s));
    // Step 10 is not the last yet, so these 4 units move nothing.
    const qint64 beforeTheLastStep = save(posting(step10, u"4"_s));
    const std::vector<platform::Decimal> afterSaves = balances();
    // The routing is extended (step 20 is no longer the last, step 10 now is) and the bill changed.
    const qint64 step30 = addStep(routing, u"30"_s, true);
    db().execute(u"UPDATE ITEM_ROTEIROS_OPERACOES SET Ultima_Etapa = ? WHERE ID_ITEM_ROTEIRO_OPERACAO = ?"_s, { false, step20 });
    db().execute(u"UPDATE ITEM_ROTEIROS_OPERACOES SET Ultima_Etapa = ? WHERE ID_ITEM_ROTEIRO_OPERACAO = ?"_s, { true, step10 });
    // Working the reversal out again from the bill would now return 7 × 95 = 665 of C1, where the
    // save took 190.
    db().execute(u"UPDATE ITEM_ESTRUTURA SET Quantidade = ? WHERE ID_ITEM_PRODUTO = ?"_s, { QVariant::fromValue(dec("7")), c1 });
    ASSERT_GT(step30, 0);

    const qint64 movementsBefore = movements();
    // Step 10 is the last by now, yet nothing moved when this posting was saved, so nothing may
    // move back.
    EXPECT_EQ(production::deletePosting(db(), stamp, beforeTheLastStep).idLancamento, beforeTheLastStep);
    EXPECT_EQ(balances(), afterSaves);
    EXPECT_EQ(movements(), movementsBefore);
    EXPECT_EQ(production::deletePosting(db(), stamp, atTheLastStep).idLancamento, atTheLastStep);
    EXPECT_EQ(balances(), start);
    // The reversal rows carry the posting's key too: four from the save and four from the delete.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS WHERE ProductionPostingId = ?"_s, { atTheLastStep }), 8);
}

// Movement rows written before they were tied to their posting carry the order alone: such a
// posting's delete goes by the step and the bill as they stand.
TEST_F(ProductionPostings, APostingSavedBeforeTheTieIsReversedByItsStep)
{
    const qint64 id = save(posting(step20, u"95"_s));
    // Together with the next update this recreates the older state: no posting key on the
    // movements, and the posting marked as not tied.
    db().execute(u"UPDATE ESTOQUE_MOVIMENTOS SET ProductionPostingId = ?"_s, { 0 });
    db().execute(u"UPDATE ORDEM_PRODUCAO_LANCAMENTO SET MovementsTied = ?"_s, { false });
    // Step 20 is still the last and the bill is unchanged, so going by them gives the same amounts
    // as the save.
    EXPECT_EQ(production::deletePosting(db(), stamp, id).idLancamento, id);
    EXPECT_EQ(balances(), start);
}

// An order still holding a posting saved before the tie: a newer posting that moved nothing
// moves nothing when deleted, even once its step has become the last; the old one still goes
// by its step.
TEST_F(ProductionPostings, ANewerPostingBesideAnOldOneUndoesOnlyWhatItMoved)
{
    const qint64 old = save(posting(step20, u"95"_s));
    // Needs no condition, because the old posting's movements are the only ones so far; it has to
    // run before the newer posting is saved.
    db().execute(u"UPDATE ESTOQUE_MOVIMENTOS SET ProductionPostingId = ?"_s, { 0 });
    db().execute(u"UPDATE ORDEM_PRODUCAO_LANCAMENTO SET MovementsTied = ? WHERE ID_OP_LANCAMENTO = ?"_s, { false, old });
    const qint64 newer = save(posting(step10, u"7"_s));
    // Set even though this posting wrote no movements. The flag is what tells a posting that moved
    // nothing from an old one whose movements cannot be found by its key.
    EXPECT_TRUE(db().selectOne(u"SELECT MovementsTied FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP_LANCAMENTO = ?"_s, { newer })
                    ->flag(u"MovementsTied"_s));
    // Step 20 keeps its flag, so both steps now count as last and the old posting can still be
    // reversed by its own.
    db().execute(u"UPDATE ITEM_ROTEIROS_OPERACOES SET Ultima_Etapa = ? WHERE ID_ITEM_ROTEIRO_OPERACAO = ?"_s, { true, step10 });
    const std::vector<platform::Decimal> afterSaves = balances();
    const qint64 movementsBefore = movements();

    EXPECT_EQ(production::deletePosting(db(), stamp, newer).idLancamento, newer);
    EXPECT_EQ(balances(), afterSaves);
    EXPECT_EQ(movements(), movementsBefore);

    EXPECT_EQ(production::deletePosting(db(), stamp, old).idLancamento, old);
    EXPECT_EQ(balances()[0], start[0]);
}

TEST_F(ProductionPostings, APostingWithoutStepCompletesAndAMissingBalanceIsCreated)
{
    // With no balance row, C3 starts from zero and may go negative: 0 - 0.3333 × 95 = -31.6635.
    db().execute(u"DELETE FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ITEM = ?"_s, { c3 });
    const qint64 first = save(posting(0, u"95"_s));
    EXPECT_EQ(balance(c3), dec("-31.6635"));
    EXPECT_EQ(storedTotals(), (std::vector { dec("95"), dec("0"), dec("95") }));
    // An earlier step on the same order: neither saving nor deleting it may touch what the first
    // posting moved.
    const qint64 step10Posting = save(posting(step10, u"7"_s));
    const qint64 movementsBefore = movements();
    EXPECT_GT(production::deletePosting(db(), stamp, step10Posting).idLancamento, 0);
    EXPECT_EQ(movements(), movementsBefore);
    EXPECT_GT(first, 0);
}

TEST_F(ProductionPostings, LargeQuantitiesStayExactAndScrapOrZeroMovesNothing)
{
    // 16777216 is 2 to the 24th, the point from which a 32-bit float can no longer add 1; the
    // 16777217 expected below would be lost in one.
    db().execute(u"UPDATE ESTOQUE_DEPOSITOS_PROD SET QUANTIDADE = ? WHERE ID_ITEM = ?"_s, { QVariant::fromValue(dec("16777216")), p });
    save(posting(0, u"1"_s));
    EXPECT_EQ(balance(p), dec("16777217"));
    const qint64 movementsBefore = movements();
    // Scrap alone leaves stock as it is but still counts in the totals: 1 approved and 3 scrapped
    // make 4 produced.
    save(posting(0, u"0"_s, u"3"_s));
    save(posting(0, {}, u"0"_s));
    EXPECT_EQ(movements(), movementsBefore);
    EXPECT_EQ(storedTotals(), (std::vector { dec("1"), dec("3"), dec("4") }));
    // Quotes, semicolons and dashes have to come back character for character.
    const QString notes = u"D'Ávila'; DROP TABLE ORDEM_PRODUCAO; --"_s;
    PostingInput withNotes = posting(step10, u"1"_s);
    withNotes.obs = notes;
    const qint64 id = save(withNotes);
    EXPECT_EQ(db().scalar(u"SELECT OBS FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP_LANCAMENTO = ?"_s, { id }).toString(), notes);
    // Notes left empty are stored as null, not as an empty text.
    EXPECT_TRUE(db().selectOne(u"SELECT OBS FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP_LANCAMENTO = ?"_s, { save(posting(0, u"1"_s)) })
                    ->isNull(u"OBS"_s));
}

TEST_F(ProductionPostings, AFailureAtTheThirdComponentLeavesEverythingAsItWas)
{
    // Fails the balance update of C3, the last item to be moved, when the product, C1 and C2 have
    // already been written in the same save.
    testing_support::failWritesOf(db(), u"ESTOQUE_DEPOSITOS_PROD"_s, u"UPDATE"_s, u"NEW.ID_ITEM = %1"_s.arg(c3));
    EXPECT_THROW((void)production::savePosting(db(), stamp, posting(step20, u"95"_s)), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"ESTOQUE_DEPOSITOS_PROD"_s);
    EXPECT_EQ(balances(), start);
    // Zero, and not a count taken beforehand, since the setup logs no movements.
    EXPECT_EQ(movements(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO"_s), 0);
    EXPECT_EQ(storedTotals(), zeroTotals);
}

TEST_F(ProductionPostings, WithoutTheMainDepositNothingIsWritten)
{
    // A live deposit exists but none has the expected name: that is an error and throws. Once the
    // deposit is flagged as deleted, the save is refused with a message instead.
    db().execute(u"UPDATE ESTOQUE_DEPOSITOS SET Nome_Deposito = ?"_s, { u"Filial"_s });
    EXPECT_THROW((void)production::savePosting(db(), stamp, posting(step20, u"1"_s)), platform::DatabaseError);
    db().execute(u"UPDATE ESTOQUE_DEPOSITOS SET EXCLUIDO = ?"_s, { true });
    const production::PostingOutcome none = production::savePosting(db(), stamp, posting(step20, u"1"_s));
    EXPECT_EQ(none.refusal.text, u"Nenhum Estoque cadastrado."_s);
    EXPECT_EQ(none.refusal.title, u"ATENÇÃO."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO"_s), 0);
    EXPECT_EQ(movements(), 0);
    // A posting that moves no stock needs no deposit.
    EXPECT_GT(save(posting(step10, u"1"_s)), 0);
}

TEST_F(ProductionPostings, TwoWorkstationsDeletingOnePostingReverseItOnce)
{
    const qint64 id = save(posting(step20, u"95"_s));
    std::unique_ptr<platform::Database> other = database().openAnother();
    production::PostingOutcome second;
    {
        // Keeps the first delete uncommitted, so the second connection is held at a lock and
        // decides only after the commit.
        platform::Transaction first(db());
        EXPECT_EQ(production::deletePosting(db(), stamp, id).idLancamento, id);
        std::thread racing([&] { second = production::deletePosting(*other, stamp, id); });
        EXPECT_TRUE(database().waitForLockWaiter());
        first.commit();
        // After the commit, because the thread cannot finish while this transaction holds its
        // lock.
        racing.join();
    }
    // The second delete finds the posting already gone: it returns key 0 and a refusal, and a
    // second reversal would have shown in the balances below.
    EXPECT_EQ(second.idLancamento, 0);
    EXPECT_EQ(second.refusal.text, production::kPostingDeletedElsewhere);
    EXPECT_EQ(balances(), start);
    EXPECT_EQ(storedTotals(), zeroTotals);
}

} // namespace

namespace {

TEST_F(ProductionPostings, AnOrderDeletedWhileAPostingIsSavedKeepsThePosting)
{
    std::unique_ptr<platform::Database> other = database().openAnother();
    // Starts as Deleted, so the HasPostings expected below must have been returned by the racing
    // call.
    production::OrderDeletion deletion = production::OrderDeletion::Deleted;
    {
        platform::Transaction first(db());
        ASSERT_GT(save(posting(step10, u"1"_s)), 0);
        // Started while the posting is saved but not committed, so the deletion has to wait and
        // then sees the posting.
        std::thread racing([&] { deletion = production::deleteManufacturingOrder(*other, order); });
        EXPECT_TRUE(database().waitForLockWaiter());
        first.commit();
        racing.join();
    }
    EXPECT_EQ(deletion, production::OrderDeletion::HasPostings);
    EXPECT_FALSE(db().selectOne(u"SELECT EXCLUIDO FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { order })->flag(u"EXCLUIDO"_s));
    // And a posting for an order deleted first is refused, with nothing written.
    const qint64 empty = addOrder(p, "1");
    // An order without postings can be deleted, which sets up the opposite order of events.
    EXPECT_EQ(production::deleteManufacturingOrder(db(), empty), production::OrderDeletion::Deleted);
    PostingInput late = posting(0, u"1"_s);
    late.idOp = empty;
    EXPECT_TRUE(production::savePosting(db(), stamp, late).refusal.refused());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP = ?"_s, { empty }), 0);
}

} // namespace
