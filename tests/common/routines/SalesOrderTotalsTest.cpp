/*
 * Checks the routine that recomputes the three totals stored on an order, and two queries about
 * which order lines are in planning. A test inserts an order and its lines, runs the routine with
 * the order's key and reads the totals back from the order row. The routine is called again after
 * lines are added, before the totals are compared. The expected figures are the sum of the live
 * subtotals, the sum of delivered quantity times unit value, and the difference between them, held
 * at zero or above.
 */
#include "RoutinesDatabase.h"

#include "common/SalesOrderTotals.h"

namespace {

using platform::Decimal;

class SalesOrderTotals : public RoutinesDatabase {
protected:
    qint64 addOrder()
    {
        return add(QStringLiteral("PEDIDO_VENDA"), QStringLiteral("ID_PEDIDO_VENDA"), { { QStringLiteral("ID_EMPRESA"), 1 } });
    }

    qint64 addLine(
        qint64 order, const char* subTotal, const char* delivered, const char* unitValue, bool deleted = false, bool inPlanning = false)
    {
        // Numbering runs on through all orders of one test, from 1, so no two lines of an order
        // share a NUM_ITEM.
        ++m_line;
        return add(QStringLiteral("PEDIDO_VENDA_ITENS"), QStringLiteral("ID_PEDIDO_VENDA_ITEM"),
            { { QStringLiteral("ID_PEDIDO_VENDA"), order }, { QStringLiteral("NUM_ITEM"), m_line },
                { QStringLiteral("Valor_SubTotal"), dec(subTotal) }, { QStringLiteral("Quantidade_Entregue"), dec(delivered) },
                { QStringLiteral("Valor_Unitario"), dec(unitValue) }, { QStringLiteral("EXCLUIDO"), deleted },
                { QStringLiteral("Adicionado_PCP"), inPlanning } });
    }

    // Returns ordered, invoiced and balance, in that order. The row is dereferenced unchecked, so
    // the order must exist.
    std::tuple<Decimal, Decimal, Decimal> totals(qint64 order)
    {
        const auto row = db().selectOne(QStringLiteral("SELECT Valor_Total_Pedido, Valor_Total_Faturado, Valor_Total_Saldo "
                                                       "FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ?"),
            { order });
        return { row->decimal(QStringLiteral("Valor_Total_Pedido")), row->decimal(QStringLiteral("Valor_Total_Faturado")),
            row->decimal(QStringLiteral("Valor_Total_Saldo")) };
    }

private:
    int m_line = 0;
};

TEST_F(SalesOrderTotals, TotalsFollowTheLiveItems)
{
    const qint64 empty = addOrder();
    common::ATUALIZA_TOTAIS_PEDIDO(db(), empty);
    // An order without lines must end with zeros, not with NULL totals.
    EXPECT_EQ(totals(empty), std::make_tuple(decimal("0"), decimal("0"), decimal("0")));

    const qint64 order = addOrder();
    addLine(order, "25", "4", "2.5");
    addLine(order, "99", "1", "99", true); // deleted: counts nowhere
    common::ATUALIZA_TOTAIS_PEDIDO(db(), order);
    // Invoiced is 4 x 2.5 = 10 and the balance 25 - 10 = 15. Had the deleted line counted, the
    // first two would be 124 and 109.
    EXPECT_EQ(totals(order), std::make_tuple(decimal("25"), decimal("10"), decimal("15")));

    // Delivered quantity times unit value, not the subtotal, is what was invoiced.
    addLine(order, "100", "10", "9.5");
    common::ATUALIZA_TOTAIS_PEDIDO(db(), order);
    // 25 + 100 = 125 ordered, 10 + 10 x 9.5 = 105 invoiced, 20 left.
    EXPECT_EQ(totals(order), std::make_tuple(decimal("125"), decimal("105"), decimal("20")));
}

TEST_F(SalesOrderTotals, BalanceIsNeverNegativeAndLargeTotalsStayExact)
{
    const qint64 over = addOrder();
    addLine(over, "10", "3", "5");
    common::ATUALIZA_TOTAIS_PEDIDO(db(), over);
    // 3 x 5 = 15 is more than the 10 ordered, and the difference of -5 is stored as 0.
    EXPECT_EQ(totals(over), std::make_tuple(decimal("10"), decimal("15"), decimal("0")));

    const qint64 large = addOrder();
    addLine(large, "1234567.89", "0", "1234567.89");
    common::ATUALIZA_TOTAIS_PEDIDO(db(), large);
    EXPECT_EQ(totals(large), std::make_tuple(decimal("1234567.89"), decimal("0"), decimal("1234567.89")));

    const qint64 cents = addOrder();
    addLine(cents, "1.01", "0.333", "1.01"); // invoiced 0.33633 is stored to the cent
    common::ATUALIZA_TOTAIS_PEDIDO(db(), cents);
    EXPECT_EQ(totals(cents), std::make_tuple(decimal("1.01"), decimal("0.34"), decimal("0.67")));
}

TEST_F(SalesOrderTotals, ProductionPlanningChecks)
{
    const qint64 order = addOrder();
    const qint64 sent = addLine(order, "1", "0", "1", false, true);
    addLine(order, "1", "0", "1", true, true); // deleted items still count
    const qint64 waiting = addLine(order, "1", "0", "1");
    // The live line sent to planning and the deleted one make 2; the waiting line is left out.
    EXPECT_EQ(common::CONTA_ITENS_PEDIDO_NO_PCP(db(), order), 2);
    EXPECT_EQ(common::CONTA_ITENS_PEDIDO_NO_PCP(db(), 0), 0);
    EXPECT_TRUE(common::ITEM_PEDIDO_NO_PCP(db(), sent));
    EXPECT_FALSE(common::ITEM_PEDIDO_NO_PCP(db(), waiting));
    EXPECT_FALSE(common::ITEM_PEDIDO_NO_PCP(db(), 0));
    // A key that no line has is answered with false, not with an error.
    EXPECT_FALSE(common::ITEM_PEDIDO_NO_PCP(db(), waiting + 100));
}

} // namespace
