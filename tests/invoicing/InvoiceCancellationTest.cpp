// The cancellation of an invoice on either engine: stock, order balances and titles go back
// with the header in one transaction, or nothing does.
#include "FaultInjection.h"
#include "InvoiceMoneyFixture.h"

#include "common/StockPosting.h"
#include "finance/TitleWriter.h"
#include "invoicing/InvoiceCancellation.h"
#include "invoicing/SalesOrderBalances.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using invoicing::CancellationError;

namespace {

// At 27 characters this is well past the minimum of 15, so a refusal in a test that uses it has
// another cause.
const QString kReason = u"Erro de digitação no pedido"_s;

// Each test starts from one live invoice with three items and three titles. The items are chosen
// so that just the first moves anything: stock goes from 20 to 25 and its order line from 5
// delivered to 0. The other two would shift those figures if the cancellation wrongly counted
// them.
class InvoiceCancellationTest : public InvoiceMoneyTest {
protected:
    InvoiceCancellationTest()
    {
        m_customer = customer();
        m_product = product();
        m_warehouse = warehouse();
        const qint64 sale = order(m_customer);
        // The last argument is the quantity already delivered. It equals the quantity of the item
        // invoiced against the line, so returning that item brings the line to exactly 0.
        m_line = orderLine(sale, 1, "10", "5");
        m_otherLine = orderLine(sale, 2, "10", "4");
        setStock(m_warehouse, m_product, "20");
        m_invoice = invoice(123, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        invoiceItem(m_invoice, m_product, "5", m_warehouse, m_line);
        // Its order line must stay at 4 delivered: an item without a warehouse is skipped for the
        // order balance as well as for stock.
        invoiceItem(m_invoice, m_product, "4", 0, m_otherLine);                                // no warehouse: took nothing
        // Were this item counted, stock would end at 28 instead of 25.
        invoiceItem(m_invoice, m_product, "3", m_warehouse, m_line, { { u"EXCLUIDO"_s, true } }); // deleted item
        // The ids are kept in m_titles so that a test can delete or settle one title by its index
        // and leave the others alone.
        m_titles = finance::regenerateDocumentTitles(db(), author(), { finance::TitleDocumentKind::NotaFiscalSaida, m_invoice },
            titleBase(), u"123"_s,
            { { 1, invoice_money::dec("50"), QDate(2024, 4, 1) }, { 2, invoice_money::dec("50"), QDate(2024, 5, 1) }, { 3, invoice_money::dec("50"), QDate(2024, 6, 1) } });
    }

    // Holds what the three titles have in common; number, amount and date are passed beside it for
    // each title.
    finance::TitleRow titleBase() const
    {
        finance::TitleRow row;
        row.receber = true;
        row.idEntidade = m_customer;
        row.idMoeda = 1;
        return row;
    }

    // An empty header function means that there is no header to save along with the cancellation.
    // The company goes in through the author, which is how a test poses as another company.
    void cancel(const QString& reason = kReason, qint64 company = kCompany, const std::function<void()>& header = {})
    {
        invoicing::CANCELAR_NOTA_FISCAL(db(), author(company), m_invoice, reason, header);
    }

    // Everything a cancellation touches, as one text to compare before and after.
    QString snapshot()
    {
        // The header, stock and order lines are those of the fixture, while the titles are read
        // from the whole table. A new effect of the cancellation has to be added here, or the
        // tests that expect no change will not notice it.
        QStringList parts;
        const auto header = db().selectOne(u"SELECT CANCELADA, MOTIVO_CANCELAMENTO FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
            { m_invoice });
        parts << u"header %1 %2"_s.arg(header->flag(u"CANCELADA"_s)).arg(header->text(u"MOTIVO_CANCELAMENTO"_s));
        parts << u"stock "_s + stock(m_warehouse, m_product).toSql();
        parts << u"movements %1"_s.arg(movementCount(m_warehouse, m_product));
        parts << u"lines "_s + delivered(m_line).toSql() + u" "_s + delivered(m_otherLine).toSql();
        // Without the ordering, two equal states could give different texts and fail the
        // comparison.
        platform::Query q = db().select(u"SELECT CANCELADA, EXCLUIDO FROM C_PAGAR_RECEBER ORDER BY ID_C_PAGAR_RECEBER"_s);
        while (q.next())
            parts << u"title %1 %2"_s.arg(q.flag(u"CANCELADA"_s)).arg(q.flag(u"EXCLUIDO"_s));
        return parts.join(u"; "_s);
    }

    qint64 m_customer = 0;
    qint64 m_product = 0;
    qint64 m_warehouse = 0;
    qint64 m_line = 0;
    qint64 m_otherLine = 0;
    qint64 m_invoice = 0;
    std::vector<qint64> m_titles;
};

TEST_F(InvoiceCancellationTest, StockBalancesAndTitlesGoBackWithTheHeader)
{
    // A deleted title stays as it is; a settled one is cancelled like the others.
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, m_titles[0], { { u"EXCLUIDO"_s, true } });
    // A payment of the full 50.00 makes this title settled. The count at the end of the test
    // checks that cancelling the title leaves its payment row in place.
    db().insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s,
        { { u"ID_C_PAGAR_RECEBER"_s, m_titles[1] }, { u"Data_Baixa"_s, QDate(2024, 4, 1) },
            { u"Valor_Baixa"_s, QVariant::fromValue(invoice_money::dec("50.00")) } });

    cancel();

    const auto header = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    EXPECT_TRUE(header->flag(u"CANCELADA"_s));
    EXPECT_EQ(header->text(u"MOTIVO_CANCELAMENTO"_s), kReason);
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("25"));
    // An assertion that stops the test, because the query below has no condition and depends on
    // there being a single movement.
    ASSERT_EQ(movementCount(m_warehouse, m_product), 1);
    const auto movement = db().selectOne(u"SELECT * FROM ESTOQUE_MOVIMENTOS"_s);
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ORIGINAL"_s), invoice_money::dec("20"));
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ALTERADA"_s), invoice_money::dec("25"));
    EXPECT_EQ(movement->int64(u"ID_NOTA_FISCAL_SAIDA"_s), m_invoice);
    // The movement refers to the invoice by its id; the number column stays 0 even though the
    // invoice is number 123.
    EXPECT_EQ(movement->int64(u"NUM_NFe_Saida"_s), 0);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("0"));
    EXPECT_EQ(delivered(m_otherLine), invoice_money::dec("4"));

    // Had the cancellation touched this title, the flag would be set; the query has to pass over
    // titles that were deleted before.
    const auto deleted = db().selectOne(u"SELECT CANCELADA FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { m_titles[0] });
    EXPECT_FALSE(deleted->flag(u"CANCELADA"_s));
    // Cancelling a title sets both flags, so a cancelled title also counts as deleted from then
    // on.
    for (const qint64 title : { m_titles[1], m_titles[2] }) {
        const auto row = db().selectOne(u"SELECT CANCELADA, EXCLUIDO FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { title });
        EXPECT_TRUE(row->flag(u"CANCELADA"_s));
        EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    }
    EXPECT_EQ(count(u"C_PAGAR_RECEBER_MOV"_s), 1);
}

TEST_F(InvoiceCancellationTest, RefusalsChangeNothing)
{
    // header holds the columns written to the invoice before the attempt, and stays empty where
    // the reason or the company alone causes the refusal.
    struct Case {
        const char* name;
        QString reason;
        qint64 company;
        platform::ColumnValues header;
        QString message;
    };
    const Case cases[] = {
        { "a reason of 14 characters", u"12345678901234"_s, kCompany, {}, QString::fromUtf8(invoicing::kShortReasonMessage) },
        { "another company's invoice", kReason, kOtherCompany, {}, u"A Nota Fiscal não foi encontrada."_s },
        { "a returned invoice", kReason, kCompany, { { u"DEVOLUCAO"_s, true } }, QString::fromUtf8(invoicing::kReturnedMessage) },
        { "an invoice cancelled already", kReason, kCompany, { { u"CANCELADA"_s, true } },
            QString::fromUtf8(invoicing::kAlreadyCancelledMessage) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preparation comes before the snapshot, otherwise it would show up as a change made
        // by the refused call.
        if (!c.header.empty())
            db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice, c.header);
        const QString before = snapshot();
        try {
            cancel(c.reason, c.company);
            // Reached when the call returns without throwing. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "not refused";
        } catch (const CancellationError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.message);
        }
        EXPECT_EQ(snapshot(), before);
        // The cases share one invoice, so both flags are cleared after each. Otherwise the
        // returned invoice of the third case would still be returned when the fourth expects the
        // message for a cancelled one.
        db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice, { { u"DEVOLUCAO"_s, false }, { u"CANCELADA"_s, false } });
    }
}

// Breaks the titles, the order lines and the stock movements in turn. Whichever is written last,
// the others have been written by then, so at least one case needs a real rollback to pass.
TEST_F(InvoiceCancellationTest, AFailureAnywhereLeavesTheInvoiceAsItWas)
{
    struct Case {
        const char* table;
        const char* event;
    };
    for (const Case& c : { Case { "C_PAGAR_RECEBER", "UPDATE" }, Case { "PEDIDO_VENDA_ITENS", "UPDATE" },
             Case { "ESTOQUE_MOVIMENTOS", "INSERT" } }) {
        SCOPED_TRACE(c.table);
        const QString before = snapshot();
        testing_support::failWritesOf(db(), QString::fromLatin1(c.table), QString::fromLatin1(c.event));
        // An expectation that does not stop the test, so the next line still lifts the fault
        // before the following case sets its own.
        EXPECT_THROW(cancel(), platform::DatabaseError);
        testing_support::stopFailingWritesOf(db(), QString::fromLatin1(c.table));
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(InvoiceCancellationTest, TheHeaderSaveJoinsTheCancellation)
{
    // One snapshot serves the refused header below; the second half compares the series directly,
    // since the snapshot does not include that column.
    const QString before = snapshot();
    // A header the window refuses: nothing at all is written.
    EXPECT_THROW(cancel(kReason, kCompany, [] { throw CancellationError("Campo obrigatório em branco"); }), CancellationError);
    EXPECT_EQ(snapshot(), before);

    // The header written by the window inside the same transaction, then undone by a later failure.
    const auto writeSeries = [this] { db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice, { { u"SERIE"_s, 7 } }); };
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"UPDATE"_s);
    EXPECT_THROW(cancel(kReason, kCompany, writeSeries), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"C_PAGAR_RECEBER"_s);
    // A null series reads as 0 here too, so the check means that the 7 did not survive the
    // rollback.
    EXPECT_EQ(db().scalar(u"SELECT SERIE FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }).toLongLong(), 0);

    // The same function without the fault stores the 7, which proves that the 0 above came from
    // the rollback and not from a function that did not run.
    cancel(kReason, kCompany, writeSeries);
    EXPECT_EQ(db().scalar(u"SELECT SERIE FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }).toLongLong(), 7);
}

TEST_F(InvoiceCancellationTest, ASecondCancellationPutsNothingBackTwice)
{
    // A second connection stands for another workstation. It is opened before the first
    // cancellation but used after it, so it has to see the committed state.
    auto other = database().openAnother();
    cancel();
    const QString after = snapshot();
    EXPECT_THROW(invoicing::CANCELAR_NOTA_FISCAL(*other, author(), m_invoice, kReason), CancellationError);
    // A second return would have raised stock from 25 to 30 and added another movement.
    EXPECT_EQ(snapshot(), after);
}

TEST_F(InvoiceCancellationTest, AnInvoiceWithoutTitlesOrItemsIsCancelled)
{
    const qint64 bare = invoice(124);
    invoicing::CANCELAR_NOTA_FISCAL(db(), author(), bare, kReason);
    EXPECT_TRUE(db().selectOne(u"SELECT CANCELADA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { bare })->flag(u"CANCELADA"_s));
    // The count covers the whole table, so it also shows that the fixture's own invoice, which has
    // items, was left alone.
    EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s), 0);
}

// Stock, movement rows and order lines as one text each, the movement rows without their key
// and time of day.
QStringList stockState(platform::Database& db)
{
    // Reads whole tables, unlike snapshot(), so a stray write to another warehouse or order line
    // shows up as well.
    QStringList rows;
    platform::Query stock = db.select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE, EXCLUIDO FROM ESTOQUE_DEPOSITOS_PROD "
                                      u"ORDER BY ID_ESTOQUE_DEPOSITO, ID_ITEM"_s);
    while (stock.next())
        rows << u"balance %1/%2 %3 %4"_s.arg(stock.int64("ID_ESTOQUE_DEPOSITO")).arg(stock.int64("ID_ITEM"))
                    .arg(stock.decimal("QUANTIDADE").toSql()).arg(stock.flag("EXCLUIDO"));
    // The key sets the order although it is left out of the text, so the comparison also demands
    // that the movements be written in the same sequence.
    platform::Query movements = db.select(u"SELECT * FROM ESTOQUE_MOVIMENTOS ORDER BY ID_ESTOQUE_MOVIMENTO"_s);
    while (movements.next())
        rows << u"movement %1/%2 %3 %4 -> %5 %6 nf %7 %8 in %9 %10 op %11 %12"_s.arg(movements.int64("ID_ESTOQUE_DEPOSITO"))
                    .arg(movements.int64("ID_ITEM"))
                    .arg(movements.date("DATA_LANCAMENTO").toString(Qt::ISODate))
                    .arg(movements.decimal("QUANTIDADE_ORIGINAL").toSql(), movements.decimal("QUANTIDADE_ALTERADA").toSql(),
                        movements.text("USUARIO_CADASTRO"))
                    .arg(movements.int64("NUM_NFe_Saida"))
                    .arg(movements.int64("ID_NOTA_FISCAL_SAIDA"))
                    .arg(movements.int64("NUM_NFe_Entrada"))
                    .arg(movements.int64("ID_NOTA_FISCAL_ENTRADA"))
                    .arg(movements.int64("ID_OP_LANCAMENTO"))
                    .arg(movements.int64("ProductionPostingId"));
    platform::Query lines = db.select(u"SELECT ID_PEDIDO_VENDA_ITEM, Quantidade_Entregue, EXCLUIDO FROM PEDIDO_VENDA_ITENS "
                                      u"ORDER BY ID_PEDIDO_VENDA_ITEM"_s);
    while (lines.next())
        rows << u"line %1 %2 %3"_s.arg(lines.int64("ID_PEDIDO_VENDA_ITEM")).arg(lines.decimal("Quantidade_Entregue").toSql())
                    .arg(lines.flag("EXCLUIDO"));
    return rows;
}

// What the cancellation did one item at a time before it wrote in sets: each live item with a
// warehouse, in the order of warehouse, product and item, went back into stock and off its
// order line through the single-row routines.
void returnItemByItem(platform::Database& db, const common::AuditStamp& stamp, qint64 invoice)
{
    std::vector<platform::Row> items;
    platform::Query q = db.select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_PEDIDO_VENDA_ITEM, QUANTIDADE FROM NOTA_FISCAL_SAIDA_ITENS "
                                  u"WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? AND ID_ESTOQUE_DEPOSITO > 0 "
                                  u"ORDER BY ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        { invoice, false });
    while (q.next())
        items.push_back(q.row());
    // The invoice id is the sole document set. The remaining ones keep their defaults, and the
    // movement text compares those columns too.
    common::StockDocuments documents;
    documents.idNotaFiscalSaida = invoice;
    // The order matters: each movement records the balance before and after it, so a second item
    // of the same product starts from where the first one ended.
    for (const platform::Row& item : items) {
        common::MOVIMENTA_ESTOQUE(db, { stamp.date, stamp.user }, item.int64("ID_ESTOQUE_DEPOSITO"), item.int64("ID_ITEM"),
            item.decimal("QUANTIDADE"), common::StockDirection::In, documents);
        // Runs for each item, including one that has no order line, so the routine itself has to
        // cope with that.
        invoicing::ATUALIZA_SALDO_PEDIDO_VENDA(db, item.int64("ID_PEDIDO_VENDA_ITEM"), item.decimal("QUANTIDADE"),
            invoicing::kBalanceReturn);
    }
}

// Runs the item-by-item routine inside a transaction that is undone, keeps the resulting state as
// text, then runs the real cancellation on the same data and compares. The figures at the end are
// worked out by hand, so an error shared by both ways is caught too.
TEST_F(InvoiceCancellationTest, ManyItemsLeaveStockMovementsAndOrderLinesAsItemByItem)
{
    // Items of three orders and three warehouses, products repeated within and across
    // warehouses: a balance that is there, one deleted (revived from zero), one never made;
    // order lines shared by several items, one that a return would take below zero on the way,
    // one deleted meanwhile; an item without an order line, one without a warehouse, a deleted
    // one, and a negative quantity after a line reached zero.
    const qint64 second = warehouse(u"Expedição"_s);
    const qint64 third = warehouse(u"Terceiros"_s);
    const qint64 bolt = product(u"P-2"_s);
    const qint64 nut = product(u"P-3"_s);
    // The 9 must not count once the balance is deleted: the revived row starts at zero and ends at
    // 2.5 + 4 = 6.5, not 15.5.
    setStock(second, m_product, "9");
    db().execute(u"UPDATE ESTOQUE_DEPOSITOS_PROD SET EXCLUIDO = ? WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
        { true, second, m_product });
    // Three items add to this balance: 1.5 + 0.3333 + 2 + 1.5 = 5.3333.
    setStock(second, bolt, "1.5");
    // Delivered goes 3.25 - 2.5 = 0.75, then the 4 would take it below zero and it stops at 0,
    // where the 1.5 leaves it.
    const qint64 lineA = orderLine(order(m_customer), 1, "10", "3.25");
    // In order of return: 2 - 1.125 = 0.875, less 0.3333 is 0.5417, less 7 stops at 0, and the -2
    // raises it to 2. Subtracting the sum of 6.4583 at once would give 0, so a set-based write has
    // to stop at zero after each item.
    const qint64 lineB = orderLine(order(customer(u"Outro Cliente S/A"_s)), 1, "12", "2");
    // The deleted line keeps its 6 delivered, while the 2 bolts invoiced against it still go back
    // into stock.
    const qint64 lineC = orderLine(order(m_customer), 2, "6", "6", "0", { { u"EXCLUIDO"_s, true } });
    const qint64 many = invoice(200, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
    invoiceItem(many, m_product, "2.5", second, lineA);
    invoiceItem(many, m_product, "1.125", m_warehouse, lineB);
    invoiceItem(many, bolt, "0.3333", second, lineB);
    invoiceItem(many, m_product, "4", second, lineA);
    // There is no balance for this product here, so the return creates one: 7, then 5 once the -2
    // below is applied.
    invoiceItem(many, nut, "7", third, lineB);
    invoiceItem(many, bolt, "3", m_warehouse, 0);
    invoiceItem(many, bolt, "2", second, lineC);
    invoiceItem(many, m_product, "1", 0, lineA);
    invoiceItem(many, nut, "5", third, lineA, { { u"EXCLUIDO"_s, true } });
    invoiceItem(many, bolt, "1.5", second, lineA);
    invoiceItem(many, nut, "-2", third, lineB);
    // Uses the fourth decimal place: 5 - 0.0001 must give 4.9999, with no rounding on the way.
    invoiceItem(many, m_product, "0.0001", m_warehouse, m_line);

    QStringList itemByItem;
    {
        platform::Transaction reference(db());
        returnItemByItem(db(), stamp(), many);
        // Read before the scope closes, because the rollback takes these changes away.
        itemByItem = stockState(db());
    } // rolled back
    const QStringList before = stockState(db());
    // Differing states show that the reference run did write something and that its rollback undid
    // it. Otherwise the comparison below could pass without proving anything.
    ASSERT_NE(itemByItem, before);

    invoicing::CANCELAR_NOTA_FISCAL(db(), author(), many, kReason);

    EXPECT_EQ(stockState(db()), itemByItem);
    EXPECT_EQ(stock(second, m_product), invoice_money::dec("6.5"));
    EXPECT_EQ(stock(third, nut), invoice_money::dec("5"));
    EXPECT_EQ(stock(second, bolt), invoice_money::dec("5.3333"));
    EXPECT_EQ(stock(m_warehouse, bolt), invoice_money::dec("3"));
    EXPECT_EQ(delivered(lineA), invoice_money::dec("0"));
    EXPECT_EQ(delivered(lineB), invoice_money::dec("2"));
    EXPECT_EQ(delivered(lineC), invoice_money::dec("6"));
    EXPECT_EQ(delivered(m_line), invoice_money::dec("4.9999"));
    // Twelve items less the one without a warehouse and the deleted one; repeated products keep a
    // movement each instead of being merged.
    EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s, u"ID_NOTA_FISCAL_SAIDA = ?"_s, { many }), 10);
}

TEST(CancellationReasonTest, FifteenCharactersOfferTheCancellation)
{
    // Checking 14 and 15 side by side pins the limit: moving it by one in either direction fails
    // one of the two lines.
    EXPECT_FALSE(invoicing::reasonAllowsCancellation(u"12345678901234"_s));
    EXPECT_TRUE(invoicing::reasonAllowsCancellation(u"123456789012345"_s));
    EXPECT_TRUE(invoicing::reasonAllowsCancellation(u"Devolução total"_s)); // characters, not bytes
}

} // namespace
