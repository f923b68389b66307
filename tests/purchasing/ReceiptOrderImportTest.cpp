// The import of purchase-order lines into a supplier invoice on either engine: what is
// copied and flagged, what is skipped, and a failure that copies nothing.
#include "FaultInjection.h"
#include "ReceiptFixture.h"

#include "platform/data/DatabaseError.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptOrderImport.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ReceiptStock.h"

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;

namespace {

// Fixture with one order of five lines: three open, one deleted and one already received. Only the
// open ones may be offered or imported.
class ReceiptOrderImportTest : public ReceiptTest {
protected:
    ReceiptOrderImportTest()
    {
        // The last two arguments of orderLine mark a line as received and as deleted. The first
        // open line has the amount 21.50, which is not its quantity times 10, so a copied amount
        // can be told from a calculated one.
        m_open = { orderLine(m_order, 1, m_products[0], "2", "21.50"), orderLine(m_order, 2, m_products[1], "3", "30"),
            orderLine(m_order, 3, m_products[2], "4", "40") };
        m_deleted = orderLine(m_order, 4, m_products[0], "1", "10", false, true);
        m_received = orderLine(m_order, 5, m_products[1], "1", "10", true);
    }

    // Keeps the order in which the lines are offered, so comparing with m_open checks their
    // sequence too.
    std::vector<qint64> openIds()
    {
        std::vector<qint64> ids;
        for (const OpenOrderLine& l : openOrderLines(db(), kCompany, m_order))
            ids.push_back(l.id);
        return ids;
    }

    qint64 importedCount() { return count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA = ?"_s, { m_invoice }); }

    // Must stay above m_products, since members are initialised in the order of declaration and
    // product A takes this id. Products B and C have none.
    qint64 m_ncm = db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"84099190"_s }, { u"EXCLUIDO"_s, false } });
    qint64 m_products[3] = { product(u"A"_s, m_ncm), product(u"B"_s), product(u"C"_s) };
    qint64 m_invoice = invoice(supplier());
    qint64 m_cfop = cfop(u"1102"_s, true);
    qint64 m_order = order();
    std::vector<qint64> m_open;
    qint64 m_deleted = 0;
    qint64 m_received = 0;
};

TEST_F(ReceiptOrderImportTest, OpenLinesAreCopiedAsOrderedAndFlaggedWithoutMovingStock)
{
    // The deleted and the received line are missing from the list, although they belong to the
    // same order.
    EXPECT_EQ(openIds(), m_open);
    EXPECT_EQ(receiptQuestionOf(openOrderLines(db(), kCompany, m_order).front()),
        u"Confirma Recebimento do Item: (%1) - Produto A\nValor: R$ 21,50"_s.arg(m_products[0]));

    const OrderImportResult result = IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, m_cfop, asListed(openIds()));
    EXPECT_EQ(result.imported, 3);
    EXPECT_TRUE(result.skipped.isEmpty());
    for (const qint64 line : m_open)
        EXPECT_TRUE(received(line));
    EXPECT_FALSE(received(m_deleted));

    // Sorted by id, so the first row is the first line imported.
    platform::Query q = db().select(u"SELECT ID_CFOP, ID_ESTOQUE_DEPOSITO, ID_NCM, VALOR_SUBTOTAL, QUANTIDADE, ALIQ_IPI, "
                                    u"ID_PEDIDO_COMPRA_ITEM FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA = ? "
                                    u"ORDER BY ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
        { m_invoice });
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_CFOP"_s), m_cfop);
    // The imported line has no warehouse yet, which is why no movement is found below: stock moves
    // only when the line is later saved with one.
    EXPECT_EQ(q.int64(u"ID_ESTOQUE_DEPOSITO"_s), 0);
    EXPECT_EQ(q.int64(u"ID_NCM"_s), m_ncm);
    EXPECT_EQ(q.decimal(u"VALOR_SUBTOTAL"_s), dec("21.50")); // the order's, not 2 x 10
    EXPECT_EQ(q.decimal(u"QUANTIDADE"_s), dec("2"));
    EXPECT_EQ(q.decimal(u"ALIQ_IPI"_s), dec("5"));
    EXPECT_EQ(q.int64(u"ID_PEDIDO_COMPRA_ITEM"_s), m_open[0]);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_NCM"_s), 0); // an item without NCM
    EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s), 0);
    // The sum of the three order amounts, 21.50 + 30 + 40. The import also updates the header, not
    // just the lines.
    EXPECT_EQ(header(m_invoice)->decimal(u"TT_VALOR_PRODUTOS"_s), dec("91.50"));
    EXPECT_TRUE(openIds().empty());
}

TEST_F(ReceiptOrderImportTest, ALineTakenMeanwhileIsSkippedAndNamed)
{
    // The list is taken before the other workstation acts, so it still holds the second line. The
    // import has to look at the current state of each line and not trust this list.
    const std::vector<OpenOrderLine> asked = asListed(openIds());
    // Another workstation takes the second line between the questions and the import.
    const auto other = database().openAnother();
    // The other connection imports into the same invoice. Its one line and the two imported below
    // make up the 3 counted there.
    IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(*other, author(), m_invoice, 0, asListed({ m_open[1] }));

    const OrderImportResult result = IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, 0, asked);
    EXPECT_EQ(result.imported, 2);
    // A line that was taken in the meantime does not stop the others. It is reported by product id
    // and name, so the user can be told which one was left out.
    EXPECT_EQ(result.skipped, QStringList { u"(%1) - Produto B"_s.arg(m_products[1]) });
    EXPECT_EQ(importedCount(), 3);
    // Lines already received or deleted are skipped too.
    EXPECT_EQ(IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, 0, asListed({ m_deleted, m_received })).imported, 0);
    EXPECT_EQ(importedCount(), 3);
}

TEST_F(ReceiptOrderImportTest, AFailureAtTheThirdLineCopiesAndFlagsNothing)
{
    // The condition lets the first two inserts through and fails only the third, so there is
    // finished work to undo.
    testing_support::failWritesOf(db(), u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"INSERT"_s,
        u"NEW.ID_PEDIDO_COMPRA_ITEM = %1"_s.arg(m_open[2]));
    EXPECT_THROW(IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, 0, asListed(openIds())), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"NOTA_FISCAL_ENTRADA_ITENS"_s);
    EXPECT_EQ(importedCount(), 0);
    for (const qint64 line : m_open)
        EXPECT_FALSE(received(line));
}

TEST_F(ReceiptOrderImportTest, OrdersOfAnotherCompanyAreNeitherOfferedNorTaken)
{
    const qint64 theirs = order(kOtherCompany);
    const qint64 line = orderLine(theirs, 1, m_products[0], "1", "10");
    EXPECT_TRUE(openOrderLines(db(), kCompany, theirs).empty());
    // An order line of another company is skipped and counted as 0 imported, while an invoice of
    // another company, tried below, is refused with an exception.
    EXPECT_EQ(IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, 0, asListed({ line })).imported, 0);
    EXPECT_FALSE(received(line));
    EXPECT_THROW(IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), invoice(supplier(), u"9"_s, kOtherCompany), 0, asListed({ m_open[0] })),
        ReceiptRefusal);
    EXPECT_FALSE(received(m_open[0]));
}

TEST_F(ReceiptOrderImportTest, AnEditedImportedLineStaysReceivedUntilItIsDeleted)
{
    IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, 0, asListed({ m_open[0] }));
    // The import returns counts and names but no line ids, so the new line is looked up by the
    // order line it came from.
    const qint64 id = db().scalar(u"SELECT ID_NOTA_FISCAL_ENTRADA_ITEM FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s,
                              { m_open[0] })
                          .toLongLong();
    // Until it is opened, given a warehouse and saved, the list says it has none.
    ASSERT_EQ(receiptLineRows(db(), kCompany, m_invoice).size(), 1u);
    EXPECT_EQ(receiptLineRows(db(), kCompany, m_invoice).front().deposito, QString::fromUtf8(kNoWarehouseText));
    EXPECT_TRUE(receiptLineRows(db(), kCompany, m_invoice).front().semDeposito);
    const qint64 w = warehouse();
    // An ordinary edit with the id of the imported line. It gives the line its first warehouse,
    // and this is the moment its 2 units enter stock.
    line(m_invoice, m_products[0], u"2"_s, w, id);
    const ReceiptLineRow shown = receiptLineRows(db(), kCompany, m_invoice).front();
    EXPECT_FALSE(shown.semDeposito);
    EXPECT_EQ(shown.deposito, db().scalar(u"SELECT Nome_Deposito FROM ESTOQUE_DEPOSITOS WHERE ID_ESTOQUE_DEPOSITO = ?"_s, { w }).toString());
    EXPECT_TRUE(received(m_open[0]));
    EXPECT_EQ(stock(w, m_products[0]), dec("2"));
    EXPECT_EQ(movements(w, m_products[0]).size(), 1); // nothing taken out before
    ASSERT_TRUE(EXCLUIR_NOTA_FISCAL_ENTRADA_ITEM(db(), author(), id));
    // Deleting the single line frees the order line as well, just as deleting the whole invoice
    // does, and the 2 units leave the warehouse again.
    EXPECT_FALSE(received(m_open[0]));
    EXPECT_EQ(stock(w, m_products[0]), dec("0"));
}

} // namespace
