/*
 * Checks how ticked requisitions become purchase orders, by calling the generation directly and
 * reading the tables afterwards. Generation takes the fit quotations of the ticked requisitions,
 * makes one order per supplier with one line per quotation, and marks quotations and requisitions
 * as ordered. The earlier tests cover grouping, totals, selection and copied values on one
 * connection. The later ones make a write fail midway, then let two connections compete for the
 * same quotations, where the order of locking, committing and joining threads matters.
 */
#include "PurchaseOrderFixture.h"

#include "FaultInjection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "purchasing/PurchaseOrderGeneration.h"

#include <barrier>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;
using purchasing::PurchaseOrderGenerationResult;
using Outcome = purchasing::PurchaseOrderGenerationResult::Outcome;

namespace {

class PurchaseOrderGenerationTest : public PurchaseOrderFixture {
protected:
    // Runs for m_empresa in every call, which is why a requisition of m_otherEmpresa counts as
    // foreign in these tests.
    PurchaseOrderGenerationResult generate(const std::vector<qint64>& ticked)
    {
        return purchasing::generatePurchaseOrders(db(), m_empresa, m_stamp, ticked);
    }

    // The id must belong to an existing quotation, as the row is dereferenced without a check.
    platform::Row quotationRow(qint64 id)
    {
        return *db().selectOne(u"SELECT Pedido_Gerado, Gerar_Pedido, ID_PEDIDO_COMPRA FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { id });
    }

    bool requisitionOrdered(qint64 id)
    {
        return db().selectOne(u"SELECT Pedido_Gerado FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { id })->flag(u"Pedido_Gerado"_s);
    }

    qint64 orderCount() { return scalarInt(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO"_s); }
    qint64 lineCount() { return scalarInt(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS"_s); }
};

TEST_F(PurchaseOrderGenerationTest, OneSupplierOfTwoRequisitionsMakesOneOrderNumberedFromOneWithTheReferenceNote)
{
    const qint64 first = requisition(u"OS 4411"_s);
    // The reference contains a quote and SQL text. It has to come back unchanged in the order's
    // note, which shows that it travels as data and not as part of a statement.
    const qint64 second = requisition(u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s);
    const qint64 q1 = quotation(first, m_highSupplier, "270.00", true, { { u"ICMS"_s, num("18") }, { u"IPI"_s, num("10") } });
    const qint64 q2 = quotation(second, m_highSupplier, "123.45", true, { { u"ICMS"_s, num("12") }, { u"IPI"_s, num("5") } });

    const auto result = generate({ first, second });

    EXPECT_EQ(result.outcome, Outcome::Generated);
    EXPECT_EQ(result.message(), u"PEDIDOS GERADOS COM SUCESSO."_s);
    EXPECT_EQ(result.title(), u"GERANDO."_s);
    ASSERT_EQ(result.orders.size(), 1u);
    const qint64 order = result.orders.front();
    const auto header = db().selectOne(u"SELECT * FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ?"_s, { order });
    EXPECT_EQ(header->int64(u"ID_ENTIDADE"_s), m_highSupplier);
    EXPECT_EQ(header->int64(u"ID_EMPRESA"_s), m_empresa);
    EXPECT_EQ(header->text(u"USUARIO_CADASTRO"_s), u"COMPRADOR"_s);
    // The note has one row per requisition, made of item description and reference, with CRLF
    // between the rows and none at the end.
    EXPECT_EQ(header->text(u"OBS"_s), u"CHAPA ACO 2MM - OS 4411\r\nCHAPA ACO 2MM - D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s);
    // 270.00 + 123.45 = 393.45.
    EXPECT_EQ(header->decimal(u"Total_Produtos"_s), dec("393.45"));
    // 18% of 270.00 is 48.60 and 12% of 123.45 is 14.814, together 63.414, stored as 63.41.
    EXPECT_EQ(header->decimal(u"Total_ICMS"_s), dec("63.41"));
    // 10% of 270.00 is 27.00 and 5% of 123.45 is 6.1725, together 33.1725, stored as 33.17.
    EXPECT_EQ(header->decimal(u"Total_IPI"_s), dec("33.17"));
    // IPI is added to the products while ICMS is not: 393.45 + 33.17 = 426.62.
    EXPECT_EQ(header->decimal(u"Total_Pedido"_s), dec("426.62"));

    platform::Query lines = db().select(
        u"SELECT NUM_ITEM, ID_COTACAO, ID_REQUISICAO FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? ORDER BY NUM_ITEM"_s, { order });
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.int64(u"NUM_ITEM"_s), 1);
    EXPECT_EQ(lines.int64(u"ID_COTACAO"_s), q1);
    EXPECT_EQ(lines.int64(u"ID_REQUISICAO"_s), first);
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.int64(u"NUM_ITEM"_s), 2);
    EXPECT_EQ(lines.int64(u"ID_COTACAO"_s), q2);
    EXPECT_FALSE(lines.next());

    for (const qint64 q : { q1, q2 }) {
        EXPECT_TRUE(quotationRow(q).flag(u"Pedido_Gerado"_s));
        EXPECT_EQ(quotationRow(q).int64(u"ID_PEDIDO_COMPRA"_s), order);
    }
    EXPECT_TRUE(requisitionOrdered(first));
    EXPECT_TRUE(requisitionOrdered(second));
}

TEST_F(PurchaseOrderGenerationTest, TwoSuppliersOfOneRequisitionMakeTwoOrdersTheLowerSupplierFirst)
{
    const qint64 req = requisition();
    // The higher supplier's quotation is inserted first, so the expected sequence cannot come from
    // the order of insertion; it has to come from the supplier id.
    const qint64 fromHigh = quotation(req, m_highSupplier, "10.00");
    const qint64 fromLow = quotation(req, m_lowSupplier, "11.00");

    const auto result = generate({ req });

    ASSERT_EQ(result.orders.size(), 2u);
    EXPECT_LT(result.orders[0], result.orders[1]);
    EXPECT_EQ(scalarInt(u"SELECT ID_ENTIDADE FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ?"_s, { result.orders[0] }), m_lowSupplier);
    EXPECT_EQ(quotationRow(fromLow).int64(u"ID_PEDIDO_COMPRA"_s), result.orders[0]);
    EXPECT_EQ(quotationRow(fromHigh).int64(u"ID_PEDIDO_COMPRA"_s), result.orders[1]);
    // Two lines numbered 1 show that line numbering starts again in each order.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS WHERE NUM_ITEM = ?"_s, { 1 }), 2);
    EXPECT_TRUE(requisitionOrdered(req));
}

// A ticked requisition without a fit quotation is left out (the window unticks it); an
// unticked requisition's fit quotation is not ordered although its supplier gets an order.
TEST_F(PurchaseOrderGenerationTest, OnlyTickedRequisitionsWithAFitQuotationTakePart)
{
    const qint64 fit = requisition();
    const qint64 unfit = requisition();
    const qint64 notTicked = requisition();
    // Ticked below and given a fit quotation, yet it belongs to another company, so generation
    // must drop it just like the unfit one.
    const qint64 foreign = requisition({}, m_otherEmpresa);
    quotation(fit, m_lowSupplier, "10.00");
    const qint64 unfitQuotation = quotation(unfit, m_lowSupplier, "10.00", false);
    const qint64 notTickedQuotation = quotation(notTicked, m_lowSupplier, "10.00");
    quotation(foreign, m_lowSupplier, "10.00");

    const auto result = generate({ fit, unfit, foreign });

    EXPECT_EQ(result.collected, std::vector<qint64>({ fit }));
    // Dropped requisitions are reported in the order in which they were ticked.
    EXPECT_EQ(result.unticked, std::vector<qint64>({ unfit, foreign }));
    // All four quotations are from the same supplier, so a wrongly accepted one would show up as
    // an extra line in the same order, not as an extra order.
    EXPECT_EQ(lineCount(), 1);
    EXPECT_FALSE(quotationRow(unfitQuotation).flag(u"Pedido_Gerado"_s));
    EXPECT_FALSE(quotationRow(notTickedQuotation).flag(u"Pedido_Gerado"_s));
    EXPECT_FALSE(requisitionOrdered(unfit));
    EXPECT_FALSE(requisitionOrdered(notTicked));
    EXPECT_FALSE(requisitionOrdered(foreign));
}

TEST_F(PurchaseOrderGenerationTest, NothingTickedOrNothingFitWritesNothing)
{
    const qint64 unfit = requisition();
    quotation(unfit, m_lowSupplier, "10.00", false);
    // An empty selection and a selection without a fit quotation must give the same outcome and
    // the same message.
    for (const auto& ticked : { std::vector<qint64> {}, std::vector<qint64> { unfit } }) {
        const auto result = generate(ticked);
        EXPECT_EQ(result.outcome, Outcome::NothingSelected);
        EXPECT_EQ(result.message(), u"Nenhuma requisição Selecionada. Ou não encontrado Cotações aptas a gerar pedido."_s);
        EXPECT_EQ(result.title(), u"ERRO."_s);
    }
    EXPECT_EQ(orderCount(), 0);
    EXPECT_FALSE(requisitionOrdered(unfit));
}

// Every fit quotation already ordered: no order; the requisition keeps Pedido_Gerado only
// while its quotation is in a live order.
TEST_F(PurchaseOrderGenerationTest, AlreadyOrderedQuotationsCreateNothing)
{
    const qint64 live = requisition();
    const qint64 inDeleted = requisition();
    const qint64 liveOrder = order(m_lowSupplier);
    const qint64 deletedOrder = order(m_lowSupplier, { { u"EXCLUIDO"_s, true } });
    quotation(live, m_lowSupplier, "10.00", true, { { u"Pedido_Gerado"_s, true }, { u"ID_PEDIDO_COMPRA"_s, liveOrder } });
    // The order of this quotation is deleted, but the quotation is still flagged as ordered, and
    // that alone keeps it from being ordered again.
    quotation(inDeleted, m_lowSupplier, "10.00", true, { { u"Pedido_Gerado"_s, true }, { u"ID_PEDIDO_COMPRA"_s, deletedOrder } });

    const auto result = generate({ live, inDeleted });

    EXPECT_EQ(result.outcome, Outcome::NothingCreated);
    EXPECT_EQ(result.message(), u"Nenhum pedido criado. Verifique as Cotações."_s);
    // The two orders are those inserted by the test itself; generation added none.
    EXPECT_EQ(orderCount(), 2);
    // Neither requisition was flagged at the start, so this flag was written by a run that created
    // no order. Finishing with NothingCreated therefore does not mean that nothing was saved.
    EXPECT_TRUE(requisitionOrdered(live));
    EXPECT_FALSE(requisitionOrdered(inDeleted));
}

TEST_F(PurchaseOrderGenerationTest, LinesCopyTheQuotationsValuesExactly)
{
    const qint64 req = requisition();
    const QString hostile = u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s;
    const QString longNote(10000, u'x');
    // The extra values replace the default quantity and unit price, and 3 x 6.67 = 20.01 matches
    // the subtotal. The long note and the six decimals of Valor_Cambial would reveal truncation or
    // rounding on the way to the order line.
    quotation(req, m_lowSupplier, "20.01", true,
        { { u"Contato"_s, hostile }, { u"OBS"_s, longNote }, { u"Prazo_Entrega"_s, QDate(2026, 3, 31) }, { u"Quantidade"_s, num("3") },
            { u"Valor_Unitario"_s, num("6.67") }, { u"Valor_Frete"_s, num("15.00") }, { u"ID_FORMA_PG0TO"_s, 4 },
            { u"Valor_Cambial"_s, num("5.123456") } });

    ASSERT_EQ(generate({ req }).outcome, Outcome::Generated);

    const auto line = db().selectOne(u"SELECT * FROM COMPRAS_PEDIDO_ITENS"_s);
    EXPECT_EQ(line->text(u"Contato"_s), hostile);
    EXPECT_EQ(line->text(u"OBS"_s), longNote);
    // Telefone was not given in the quotation and must stay NULL in the line rather than turn into
    // an empty string.
    EXPECT_TRUE(line->isNull(u"Telefone"_s));
    EXPECT_EQ(line->date(u"Prazo_Entrega"_s), QDate(2026, 3, 31));
    EXPECT_EQ(line->decimal(u"Quantidade"_s), dec("3"));
    EXPECT_EQ(line->decimal(u"Valor_Unitario"_s), dec("6.67"));
    EXPECT_EQ(line->decimal(u"SubTotal"_s), dec("20.01"));
    EXPECT_EQ(line->decimal(u"Valor_Cambial"_s), dec("5.123456"));
    EXPECT_EQ(line->int64(u"ID_FORMA_PG0TO"_s), 4);
    EXPECT_FALSE(line->flag(u"RECEBIDO"_s));
    // Freight counts towards the order total: 20.01 + 15.00 = 35.01.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO WHERE Total_Pedido = ?"_s, { num("35.01") }), 1);
}

TEST_F(PurchaseOrderGenerationTest, AFailureAtTheLastLineLeavesNoOrderLineOrFlag)
{
    const qint64 first = requisition();
    const qint64 second = requisition();
    quotation(first, m_lowSupplier, "10.00");
    // Suppliers are handled from the lower id upwards, so this quotation's line is written after
    // the first supplier's order. The failure then strikes when there is already work to undo.
    const qint64 last = quotation(second, m_highSupplier, "10.00");
    // The condition limits the failure to the line of this one quotation; inserts for the other go
    // through.
    testing_support::failWritesOf(db(), u"COMPRAS_PEDIDO_ITENS"_s, u"INSERT"_s, u"NEW.ID_COTACAO = %1"_s.arg(last));

    EXPECT_THROW((void)generate({ first, second }), platform::DatabaseError);

    testing_support::stopFailingWritesOf(db(), u"COMPRAS_PEDIDO_ITENS"_s);
    // Zero orders, including the first supplier's, shows that one run is undone as a whole and not
    // supplier by supplier.
    EXPECT_EQ(orderCount(), 0);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM COMPRAS_COTACAO WHERE Pedido_Gerado = ?"_s, { true }), 0);
    EXPECT_FALSE(requisitionOrdered(first));
}

// The second workstation waits for the first one's quotations, then finds them taken: each
// quotation ends in exactly one order and no empty order is left.
TEST_F(PurchaseOrderGenerationTest, TwoWorkstationsGeneratingTheSameRequisitionsOrderEachQuotationOnce)
{
    const qint64 first = requisition();
    const qint64 second = requisition();
    quotation(first, m_lowSupplier, "10.00");
    quotation(second, m_highSupplier, "12.00");

    // The outer transaction keeps the first run uncommitted, so its hold on the quotations lasts
    // until outer.commit() and the second workstation is certain to meet it.
    platform::Transaction outer(db());
    ASSERT_EQ(generate({ first, second }).orders.size(), 2u);
    PurchaseOrderGenerationResult otherResult;
    QString failure;
    std::thread other([&] {
        // An exception leaving a thread function ends the whole process, so the error text is kept
        // and compared after the join.
        try {
            auto connection = m_database.openAnother();
            otherResult = purchasing::generatePurchaseOrders(*connection, m_empresa, m_stamp, { first, second });
        } catch (const platform::DatabaseError& error) {
            failure = error.userText();
        }
    });
    // EXPECT and not ASSERT: returning from here would destroy a thread that has not been joined,
    // which terminates the program. The commit and the join must be reached even when this check
    // fails.
    EXPECT_TRUE(m_database.waitForLockWaiter()) << "the second workstation never reached the quotations";
    // The commit has to precede the join. The other thread is waiting for this transaction, so
    // joining first would leave both waiting for each other.
    outer.commit();
    other.join();

    // Reading failure and otherResult without a lock is fine from here on, because the thread has
    // ended.
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(otherResult.outcome, Outcome::NothingCreated);
    EXPECT_EQ(orderCount(), 2);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS"_s), 2);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(DISTINCT ID_COTACAO) FROM COMPRAS_PEDIDO_ITENS"_s), 2);
}

// Two workstations generating from the same requisitions at the same moment, round after round:
// the one that finds the quotations taken inserts nothing, so the order numbers (the orders'
// keys) stay consecutive.
TEST_F(PurchaseOrderGenerationTest, TwoWorkstationsGeneratingTogetherKeepTheOrderNumbersConsecutive)
{
    constexpr int kRounds = 8;
    std::vector<std::vector<qint64>> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const qint64 a = requisition();
        const qint64 b = requisition();
        quotation(a, m_lowSupplier, "10.00");
        quotation(b, m_highSupplier, "12.00");
        // Requisition b has quotations from both suppliers, so a round gives two orders with three
        // lines: two lines for the lower supplier and one for the higher.
        quotation(b, m_lowSupplier, "11.00");
        rounds.push_back({ a, b });
    }
    // Both threads meet here before each round, so they start on the same requisitions together
    // instead of one running ahead.
    std::barrier together(2);
    std::vector<QString> failures;
    std::mutex failuresMutex;
    auto workstation = [&] {
        // Each thread works on a connection of its own, as two workstations would.
        auto connection = m_database.openAnother();
        for (const std::vector<qint64>& ticked : rounds) {
            together.arrive_and_wait();
            // The catch sits inside the loop so that a failed round does not end the thread. If
            // one thread left early, the other would wait at the barrier forever.
            try {
                (void)purchasing::generatePurchaseOrders(*connection, m_empresa, m_stamp, ticked);
            } catch (const platform::DatabaseError& error) {
                const std::lock_guard lock(failuresMutex);
                failures.push_back(error.userText());
            }
        }
    };
    {
        // The jthreads join at the end of this block, so the checks below run after both have
        // finished.
        std::jthread one(workstation);
        std::jthread two(workstation);
    }

    EXPECT_EQ(failures, std::vector<QString>());
    // With 8 rounds, 16 orders and 24 lines are expected; a quotation ordered twice would raise
    // the line count.
    EXPECT_EQ(orderCount(), 2 * kRounds);
    EXPECT_EQ(lineCount(), 3 * kRounds);
    // The span from lowest to highest number equals the number of orders only if there is no gap
    // between them, here 16.
    EXPECT_EQ(scalarInt(u"SELECT MAX(ID_PEDIDO_COMPRA) - MIN(ID_PEDIDO_COMPRA) + 1 FROM COMPRAS_PEDIDO"_s), orderCount());
    // And the next order takes the next number.
    const qint64 next = requisition();
    // The span above cannot show numbers used up after the highest order, for example by an insert
    // undone in the last round. One more order reveals them, as it would then not get highest + 1.
    quotation(next, m_lowSupplier, "1.00");
    const qint64 highest = scalarInt(u"SELECT MAX(ID_PEDIDO_COMPRA) FROM COMPRAS_PEDIDO"_s);
    EXPECT_EQ(generate({ next }).orders, std::vector<qint64> { highest + 1 });
}

} // namespace
