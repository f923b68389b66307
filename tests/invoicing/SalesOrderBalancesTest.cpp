// The order balances an invoice item moves and their reversals, on either engine.
#include "InvoiceMoneyFixture.h"

#include "invoicing/SalesOrderBalances.h"
#include "platform/data/Transaction.h"

#include <set>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using invoicing::ATUALIZA_SALDO_PEDIDO_VENDA;

namespace {

// The constructor gives each test its own customer, order, product and warehouse, and the tests
// add order lines and invoice items to them. GoogleTest builds a new fixture object per test, so
// line numbers can start at 1 again in each.
class SalesOrderBalancesTest : public InvoiceMoneyTest {
protected:
    SalesOrderBalancesTest()
    {
        m_customer = customer();
        m_order = order(m_customer);
        m_product = product();
        m_warehouse = warehouse();
    }

    // Only the stock reversal takes a posting author; the calls that move an order balance get
    // none.
    common::StockPostingAuthor poster() const { return { QDate(2024, 3, 15), u"faturista"_s }; }

    qint64 m_customer = 0;
    qint64 m_order = 0;
    qint64 m_product = 0;
    qint64 m_warehouse = 0;
};

TEST_F(SalesOrderBalancesTest, DeliveredQuantityMovesInOneStepAndNeverBelowZero)
{
    struct Case {
        const char* name;
        const char* stored;
        const char* quantity;
        int tipo;
        const char* expected;
    };
    // In the type 2 rows the quantity 7 must leave no trace: -1 becomes 0, not 6, and 3 stays 3,
    // neither 10 nor 0. The last row needs eleven significant digits, which single-precision
    // arithmetic would lose.
    const Case cases[] = {
        { "return below zero stops at zero", "3", "5", invoicing::kBalanceReturn, "0" },
        { "return within the delivered", "5", "2", invoicing::kBalanceReturn, "3" },
        { "delivery may pass the ordered quantity", "8", "4", invoicing::kBalanceDeliver, "12" },
        { "another type lifts a negative balance", "-1", "7", 2, "0" },
        { "another type keeps a positive balance", "3", "7", 2, "3" },
        { "exact beyond seven digits", "1234567.8999", "0.0001", invoicing::kBalanceDeliver, "1234567.9" },
    };
    // The cases share one order, so each line takes the next number; the ordered quantity is 10
    // throughout, which makes 8 + 4 = 12 the case that passes it.
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 line = orderLine(m_order, number++, "10", c.stored);
        // The result says that a live line was found, not that its balance changed: it is true
        // even for type 2 on a balance of 3, which stays 3.
        EXPECT_TRUE(ATUALIZA_SALDO_PEDIDO_VENDA(db(), line, invoice_money::dec(c.quantity), c.tipo));
        EXPECT_EQ(delivered(line), invoice_money::dec(c.expected));
    }
}

// Several moves of one save (an edit keeping its line: the stored quantity back, the new one
// delivered) apply in turn, each rounded and never below 0 on the way, and each line is written
// once; line 0 and a deleted line are passed over.
TEST_F(SalesOrderBalancesTest, MovesOfOneSaveApplyInTurnAndWriteEachLineOnce)
{
    using invoicing::kBalanceDeliver;
    using invoicing::kBalanceReturn;
    struct Case {
        const char* name;
        const char* stored;
        std::vector<std::pair<const char*, int>> moves; // quantity, type
        const char* expected;
    };
    // The order of the moves matters. From 3, returning 5 stops at 0 and delivering 2 gives 2,
    // while netting the two first would give 0. Rounding has to happen per step as well: 1.00004
    // goes back to 1 twice, whereas adding both moves first would give 1.00008 and store 1.0001.
    const Case cases[] = {
        { "a return beyond the delivered stops at zero before the delivery", "3", { { "5", kBalanceReturn }, { "2", kBalanceDeliver } }, "2" },
        { "the delivery first, then the return", "3", { { "2", kBalanceDeliver }, { "5", kBalanceReturn } }, "0" },
        { "an edit keeping its quantity", "7.25", { { "4.125", kBalanceReturn }, { "4.125", kBalanceDeliver } }, "7.25" },
        { "each step rounded to four places", "1", { { "0.00004", kBalanceDeliver }, { "0.00004", kBalanceDeliver } }, "1" },
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 line = orderLine(m_order, number++, "10", c.stored);
        // Starts from the same balance and gets the same moves as the live line, so a balance
        // still equal to c.stored shows that it was passed over.
        const qint64 deleted = orderLine(m_order, number++, "10", c.stored, "0", { { u"EXCLUIDO"_s, true } });
        std::vector<invoicing::OrderLineMove> moves;
        for (const auto& [quantity, type] : c.moves) {
            // The three targets alternate, so the moves of the live line are not adjacent in the
            // list and have to be brought together by line key.
            moves.push_back({ line, invoice_money::dec(quantity), type });
            moves.push_back({ deleted, invoice_money::dec(quantity), type });
            moves.push_back({ 0, invoice_money::dec(quantity), type });
        }
        // The returned set names the lines written. The live line belongs in it even when its
        // balance ends where it began, as with 7.25 - 4.125 + 4.125.
        EXPECT_EQ(invoicing::moveOrderBalances(db(), moves), std::set<qint64> { line });
        EXPECT_EQ(delivered(line), invoice_money::dec(c.expected));
        EXPECT_EQ(delivered(deleted), invoice_money::dec(c.stored));
    }
}

TEST_F(SalesOrderBalancesTest, LineZeroOrADeletedLineChangesNothing)
{
    const qint64 live = orderLine(m_order, 1, "10", "4");
    const qint64 deleted = orderLine(m_order, 2, "10", "4", "0", { { u"EXCLUIDO"_s, true } });
    EXPECT_FALSE(ATUALIZA_SALDO_PEDIDO_VENDA(db(), 0, invoice_money::dec("5"), invoicing::kBalanceDeliver));
    EXPECT_FALSE(ATUALIZA_SALDO_PEDIDO_VENDA(db(), deleted, invoice_money::dec("5"), invoicing::kBalanceDeliver));
    EXPECT_EQ(delivered(live), invoice_money::dec("4"));
    EXPECT_EQ(delivered(deleted), invoice_money::dec("4"));
}

TEST_F(SalesOrderBalancesTest, TheChangeBelongsToTheCallersTransaction)
{
    const qint64 line = orderLine(m_order, 1, "10", "4");
    {
        // Nothing commits this transaction, so leaving the block undoes the change. If the balance
        // function committed by itself, the last check would read 7 instead of 4.
        platform::Transaction transaction(db());
        ASSERT_TRUE(ATUALIZA_SALDO_PEDIDO_VENDA(db(), line, invoice_money::dec("3"), invoicing::kBalanceDeliver));
        EXPECT_EQ(delivered(line), invoice_money::dec("7"));
    } // rolled back
    EXPECT_EQ(delivered(line), invoice_money::dec("4"));
}

TEST_F(SalesOrderBalancesTest, TwoWorkstationsDeliveringTheSameLineBothCount)
{
    const qint64 line = orderLine(m_order, 1, "10", "0");
    // A second connection plays the other workstation. The calls take turns, so each must add to
    // what the other stored: 3 × (1.5 + 0.25) = 5.25. Working from a balance remembered per
    // connection would lose the other side's share.
    auto other = database().openAnother();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(ATUALIZA_SALDO_PEDIDO_VENDA(db(), line, invoice_money::dec("1.5"), invoicing::kBalanceDeliver));
        ASSERT_TRUE(ATUALIZA_SALDO_PEDIDO_VENDA(*other, line, invoice_money::dec("0.25"), invoicing::kBalanceDeliver));
    }
    EXPECT_EQ(delivered(line), invoice_money::dec("5.25"));
}

TEST_F(SalesOrderBalancesTest, OrderReversalTakesTheStoredQuantityOffTheStoredLine)
{
    const qint64 inv = invoice(123);
    const qint64 line = orderLine(m_order, 1, "10", "2");
    // Not referenced by any invoice item here, so its 6 must survive all three reversals.
    const qint64 otherLine = orderLine(m_order, 2, "10", "6");
    const qint64 fromOrder = invoiceItem(inv, m_product, "5", m_warehouse, line);
    const qint64 typedByHand = invoiceItem(inv, m_product, "5", m_warehouse, 0);

    invoicing::ESTORNAR_PEDIDO_VENDA_ITEM_DBL_CLICK(db(), fromOrder);
    invoicing::ESTORNAR_PEDIDO_VENDA_ITEM_DBL_CLICK(db(), typedByHand);
    invoicing::ESTORNAR_PEDIDO_VENDA_ITEM_DBL_CLICK(db(), 987654); // no such item

    EXPECT_EQ(delivered(line), invoice_money::dec("0"));
    EXPECT_EQ(delivered(otherLine), invoice_money::dec("6"));
}

TEST_F(SalesOrderBalancesTest, StockReversalPostsTheStoredQuantityBackWithItsMovement)
{
    const qint64 inv = invoice(123);
    setStock(m_warehouse, m_product, "10");
    const qint64 item = invoiceItem(inv, m_product, "5", m_warehouse);

    invoicing::ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(db(), poster(), item);

    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("15"));
    // Asserted before the row is read, so that the select by warehouse below can only find this
    // one movement.
    ASSERT_EQ(movementCount(m_warehouse, m_product), 1);
    const auto movement = db().selectOne(u"SELECT * FROM ESTOQUE_MOVIMENTOS WHERE ID_ESTOQUE_DEPOSITO = ?"_s, { m_warehouse });
    ASSERT_TRUE(movement);
    // The movement records the balance before and after the posting, 10 and 15, not the 5 that was
    // moved.
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ORIGINAL"_s), invoice_money::dec("10"));
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ALTERADA"_s), invoice_money::dec("15"));
    // The movement carries both the key of the invoice and its number, 123, which are different
    // values.
    EXPECT_EQ(movement->int64(u"ID_NOTA_FISCAL_SAIDA"_s), inv);
    EXPECT_EQ(movement->int64(u"NUM_NFe_Saida"_s), 123);
}

TEST_F(SalesOrderBalancesTest, StockReversalOfAnItemWithoutWarehouseChangesNothing)
{
    const qint64 inv = invoice(123);
    setStock(m_warehouse, m_product, "10");
    invoicing::ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(db(), poster(), invoiceItem(inv, m_product, "5", 0));
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("10"));
    // Counts the whole table, so a movement posted under any other warehouse or product would be
    // noticed too.
    EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s), 0);
}

TEST_F(SalesOrderBalancesTest, OnlyLinesWithSomethingOpenAreOffered)
{
    // A line is offered while the ordered quantity exceeds the sum of the last two figures, here 4
    // + 3. Equality closes it, and so does an excess such as 12 over 10.
    orderLine(m_order, 1, "10", "4", "3");  // 10 > 7: offered
    orderLine(m_order, 2, "10", "6", "4");  // 10 = 10
    orderLine(m_order, 3, "10", "12", "0"); // delivered beyond
    // All 10 are still open here, so only the deletion mark keeps this line out.
    orderLine(m_order, 4, "10", "0", "0", { { u"EXCLUIDO"_s, true } });
    orderLine(m_order, 5, "0.0002", "0.0001", "0"); // a tiny rest still counts
    QStringList offered;
    for (const common::LookupItem& line : invoicing::offeredOrderLines(db(), m_order))
        offered << line.text;
    // The text offered for a line is its number within the order, not its key, and the comparison
    // also fixes the sequence.
    EXPECT_EQ(offered, (QStringList { u"1"_s, u"5"_s }));
    EXPECT_TRUE(invoicing::offeredOrderLines(db(), 0).empty());
}

TEST_F(SalesOrderBalancesTest, AnOrderLineProposesWhatIsNotDeliveredYet)
{
    // The proposal is 10 - 4 - 3 = 6. The decimals are wrapped in a QVariant as they are, so
    // 12.345 reaches the row without passing through a double.
    const qint64 line = orderLine(m_order, 7, "10", "4", "3",
        { { u"ID_ITEM"_s, m_product }, { u"Valor_Unitario"_s, QVariant::fromValue(invoice_money::dec("12.345")) },
            { u"Pedido_Cliente"_s, u"4500"_s }, { u"N_Item_Pedido_Cliente"_s, u"10"_s }, { u"Contrato"_s, u"CT-9"_s },
            { u"ALIQ_ICMS"_s, QVariant::fromValue(invoice_money::dec("18")) } });
    const auto entry = invoicing::CARREGA_DADOS_PEDIDO_VENDA(db(), line);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->quantidadeProposta, invoice_money::dec("6"));
    EXPECT_EQ(entry->idPedidoVenda, m_order);
    EXPECT_EQ(entry->numItem, 7);
    EXPECT_EQ(entry->idItem, m_product);
    EXPECT_EQ(entry->valorUnitario, invoice_money::dec("12.345"));
    EXPECT_EQ(entry->aliqIcms, invoice_money::dec("18"));
    EXPECT_EQ(entry->pedidoCliente, u"4500"_s);
    EXPECT_EQ(entry->itemPedidoCliente, u"10"_s);
    EXPECT_EQ(entry->contrato, u"CT-9"_s);
    EXPECT_FALSE(invoicing::CARREGA_DADOS_PEDIDO_VENDA(db(), 0));
}

} // namespace
