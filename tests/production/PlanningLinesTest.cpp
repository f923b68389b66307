/*
 * Tests how sales order items become planning lines in PCP and how those lines go back to waiting.
 * Each test adds order items, plans or returns them through the production functions, then reads
 * both sides of the link: the PCP row, and the item's Adicionado_PCP and ID_PCP. The two sides
 * have to change together, so the tests also cover a repeated plan, a second connection racing for
 * the same item, and a write that fails halfway.
 */
#include "ProductionFixture.h"

#include "FaultInjection.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "production/PlanningLines.h"

#include <thread>

namespace {

using namespace production_test;

class PlanningLines : public ProductionFixture {
protected:
    // Gives each test one product and one order without items, so a test's own items are the whole
    // content of the waiting list.
    void SetUp() override
    {
        product = addItem(u"ENGRENAGEM"_s);
        order = addSalesOrder(addPartner(u"Metalúrgica D'Ávila"_s));
    }

    // Queries afresh on each call, so a check made after a plan, a return or a failed write sees
    // the stored state and not an earlier copy.
    std::optional<platform::Row> itemRow(qint64 orderItem)
    {
        return db().selectOne(u"SELECT Adicionado_PCP, ID_PCP FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { orderItem });
    }

    // Keeps the order in which the rows arrive, so comparing the result with a list checks the
    // sorting as well as the content.
    QList<qint64> waitingKeys(const production::WaitingItemsFilter& filter = {})
    {
        QList<qint64> keys;
        platform::Query rows = production::waitingSalesOrderItems(db(), filter);
        while (rows.next())
            keys << rows.int64(u"ID_PEDIDO_VENDA_ITEM"_s);
        return keys;
    }

    qint64 livePlanningLines() { return count(u"SELECT COUNT(*) FROM PCP WHERE EXCLUIDO = ?"_s, { false }); }

    qint64 product = 0;
    qint64 order = 0;
};

TEST_F(PlanningLines, PlanningCopiesTheStoredItemAndFlagsIt)
{
    const qint64 orderItem = addSalesOrderItem(order, 3, product, "12.5", QDate(2026, 5, 20));
    // No delivery date is passed, so the item's Prazo_Entrega is left out of the insert; the
    // planning line has to carry that on as null.
    const qint64 undated = addSalesOrderItem(order, 4, product, "1");

    const qint64 line = production::planSalesOrderItem(db(), stamp, orderItem);
    ASSERT_GT(line, 0);
    const auto pcp = db().selectOne(u"SELECT * FROM PCP WHERE ID_PCP = ?"_s, { line });
    ASSERT_TRUE(pcp);
    EXPECT_EQ(pcp->int64(u"ID_PEDIDO_VENDA"_s), order);
    EXPECT_EQ(pcp->int64(u"NUM_ITEM"_s), 3);
    EXPECT_EQ(pcp->int64(u"ID_ITEM"_s), product);
    EXPECT_EQ(pcp->decimal(u"Quantidade"_s), dec("12.5"));
    EXPECT_EQ(pcp->date(u"Prazo_Entrega"_s), QDate(2026, 5, 20));
    EXPECT_FALSE(pcp->flag(u"OP_Gerada"_s));
    EXPECT_EQ(pcp->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);
    EXPECT_TRUE(itemRow(orderItem)->flag(u"Adicionado_PCP"_s));
    EXPECT_EQ(itemRow(orderItem)->int64(u"ID_PCP"_s), line);

    const qint64 undatedLine = production::planSalesOrderItem(db(), stamp, undated);
    EXPECT_TRUE(db().selectOne(u"SELECT Prazo_Entrega FROM PCP WHERE ID_PCP = ?"_s, { undatedLine })->isNull(u"Prazo_Entrega"_s));
    // Both items now have a line, so neither is waiting any more.
    EXPECT_EQ(waitingKeys(), QList<qint64> {});
}

TEST_F(PlanningLines, AnItemIsPlannedOnce)
{
    const qint64 orderItem = addSalesOrderItem(order, 1, product, "5");
    ASSERT_GT(production::planSalesOrderItem(db(), stamp, orderItem), 0);
    // A repeated plan is not an error: it returns 0 in place of a line key and adds no second row.
    EXPECT_EQ(production::planSalesOrderItem(db(), stamp, orderItem), 0);
    EXPECT_TRUE(production::Checar_PCP_Adicionado(db(), orderItem));
    EXPECT_EQ(livePlanningLines(), 1);
    // The index stands behind the flag.
    EXPECT_THROW(add(u"PCP"_s, u"ID_PCP"_s, { { u"ID_PEDIDO_VENDA_ITEM"_s, orderItem } }), platform::DatabaseError);
}

TEST_F(PlanningLines, TwoWorkstationsPlanningOneItemMakeOneLine)
{
    const qint64 orderItem = addSalesOrderItem(order, 1, product, "5");
    std::unique_ptr<platform::Database> other = database().openAnother();
    // Starts at -1 so that the 0 expected below can only have come from the second call.
    qint64 otherLine = -1;
    {
        // Held open around the first plan, so its changes stay uncommitted while the second
        // connection tries the same item.
        platform::Transaction first(db());
        ASSERT_GT(production::planSalesOrderItem(db(), stamp, orderItem), 0);
        // Runs on its own connection and thread, because this call blocks until the first
        // transaction ends.
        std::thread second([&] { otherLine = production::planSalesOrderItem(*other, stamp, orderItem); });
        // Committing before the other side is really waiting would test two plans in a row and not
        // a race. A fatal assertion here would leave the function with the thread still joinable,
        // which ends the process.
        EXPECT_TRUE(database().waitForLockWaiter());
        first.commit();
        // Must follow the commit: joining earlier would wait for a thread that is itself waiting
        // for this transaction's lock.
        second.join();
    }
    EXPECT_EQ(otherLine, 0);
    EXPECT_EQ(livePlanningLines(), 1);
}

TEST_F(PlanningLines, TheWaitingListKeepsHiddenItemsOutAndShowsEveryCompany)
{
    const qint64 other = addItem(u"ARRUELA"_s);
    const qint64 shown = addSalesOrderItem(order, 1, product, "1");
    // Hidden from planning, so its key must turn up in neither list below.
    addSalesOrderItem(order, 2, product, "1", {}, true);
    const qint64 otherCompany = addSalesOrderItem(addSalesOrder(addPartner(u"Beta"_s), 2), 1, other, "1");

    // With 0 as the product both items are listed, and the item of company 2 comes first although
    // it was added last, so the order is not that of the keys.
    EXPECT_EQ(waitingKeys({ 0, true }), (QList<qint64> { otherCompany, shown }));
    EXPECT_EQ(waitingKeys({ product, false }), QList<qint64> { shown });
}

TEST_F(PlanningLines, ReturningFreesTheItemsOfLinesStillWaiting)
{
    const qint64 a = addSalesOrderItem(order, 1, product, "1");
    const qint64 b = addSalesOrderItem(order, 2, product, "2");
    const qint64 c = addSalesOrderItem(order, 3, product, "3");
    const qint64 lineA = production::planSalesOrderItem(db(), stamp, a);
    const qint64 lineB = production::planSalesOrderItem(db(), stamp, b);
    const qint64 lineC = production::planSalesOrderItem(db(), stamp, c);
    // Another workstation put line C into an order after this one listed it.
    db().execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP = ?"_s, { true, 77, lineC });

    // Three lines are passed and 2 is returned: line C already has OP_Gerada set, so it is passed
    // over without failing the other two.
    EXPECT_EQ(production::returnPlanningLines(db(), { lineA, lineB, lineC }), 2);
    EXPECT_EQ(waitingKeys(), (QList<qint64> { a, b }));
    // The item's link goes back to 0 and its flag to false, which puts it on the waiting list
    // again.
    EXPECT_EQ(itemRow(a)->int64(u"ID_PCP"_s), 0);
    EXPECT_FALSE(itemRow(b)->flag(u"Adicionado_PCP"_s));
    const auto ordered = db().selectOne(u"SELECT EXCLUIDO, Numero_OP FROM PCP WHERE ID_PCP = ?"_s, { lineC });
    EXPECT_FALSE(ordered->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(ordered->int64(u"Numero_OP"_s), 77);
    EXPECT_TRUE(itemRow(c)->flag(u"Adicionado_PCP"_s));

    // Planning a returned item makes a new line with a higher key; the returned row is not
    // revived.
    const qint64 again = production::planSalesOrderItem(db(), stamp, a);
    EXPECT_GT(again, lineC);
}

TEST_F(PlanningLines, AFailureLeavesLinesAndItemsAsTheyWere)
{
    const qint64 a = addSalesOrderItem(order, 1, product, "1");
    const qint64 b = addSalesOrderItem(order, 2, product, "2");
    const qint64 lineA = production::planSalesOrderItem(db(), stamp, a);
    const qint64 lineB = production::planSalesOrderItem(db(), stamp, b);
    const qint64 c = addSalesOrderItem(order, 3, product, "3");

    // Makes the insert of the line fail, to show that the item is not left flagged without a line
    // behind it.
    testing_support::failWritesOf(db(), u"PCP"_s, u"INSERT"_s);
    EXPECT_THROW((void)production::planSalesOrderItem(db(), stamp, c), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"PCP"_s);
    EXPECT_FALSE(itemRow(c)->flag(u"Adicionado_PCP"_s));

    // The second item's release fails after the first line was returned.
    testing_support::failWritesOf(db(), u"PEDIDO_VENDA_ITENS"_s, u"UPDATE"_s, u"NEW.ID_PEDIDO_VENDA_ITEM = %1"_s.arg(b));
    // Line A has been returned by the time item b's update fails, so the two live lines expected
    // below prove that the first return was undone too.
    EXPECT_THROW((void)production::returnPlanningLines(db(), { lineA, lineB }), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"PEDIDO_VENDA_ITENS"_s);
    EXPECT_EQ(livePlanningLines(), 2);
    EXPECT_EQ(itemRow(a)->int64(u"ID_PCP"_s), lineA);
    EXPECT_TRUE(itemRow(b)->flag(u"Adicionado_PCP"_s));
}

} // namespace
