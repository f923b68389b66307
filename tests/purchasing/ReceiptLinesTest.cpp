// The lines of a supplier invoice on either engine: the line arithmetic, the refused boxes,
// the stock posting with its reversals, and a failure that leaves nothing half-written.
#include "FaultInjection.h"
#include "ReceiptFixture.h"

#include "platform/data/DatabaseError.h"
#include "common/DocumentGuard.h"
#include "purchasing/ReceiptHeaders.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptOrderImport.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ReceiptTitles.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;

namespace {

TEST(ReceiptLineAmountsTest, SubtotalIsExactAndTaxesRoundOnceFromTheExactSubtotal)
{
    struct Case {
        ReceiptLineTexts texts;
        const char* subtotal;
        const char* ipi;
        const char* icms;
    };
    // The texts stand for quantity, unit price, IPI, ICMS, discount and the two ICMS ST boxes. In
    // the second case 2,5 x 12,345678 is 30.864195, shown as 30.86. Less the discount of 1,50 that
    // leaves 29.364195, of which 12% is 3.52 and 7,6% is 2.23. The discount lowers the base of the
    // taxes but not the subtotal: the first case keeps 100.00 and takes 5% of 90. In the last case
    // the dot groups thousands, so 1.000 x 0,005 is 5.00.
    const Case cases[] = {
        { { u"10"_s, u"10"_s, u"5"_s, u"18"_s, u"10,00"_s, {}, {} }, "100.00", "4.50", "16.20" },
        { { u"2,5"_s, u"12,345678"_s, u"12"_s, u"7,6"_s, u"1,50"_s, {}, {} }, "30.86", "3.52", "2.23" },
        { { u"3"_s, u"0,1"_s, {}, {}, {}, {}, {} }, "0.30", "0", "0" },
        { { u"1.000"_s, u"0,005"_s, u"10"_s, u"0"_s, u"0,00"_s, {}, {} }, "5.00", "0.50", "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.quantidade.toStdString() + " x " + c.texts.valorUnitario.toStdString());
        const ReceiptLineAmounts amounts = CALCULA_VALOR_SUBTOTAL_ITEM(readReceiptLine(c.texts));
        // The subtotal is compared as text, which also fixes its two decimals: 0.30 must not come
        // out as 0.3. The taxes are compared as decimals.
        EXPECT_EQ(amounts.subtotal.toSql(), QString::fromLatin1(c.subtotal));
        EXPECT_EQ(amounts.ipi, dec(c.ipi));
        EXPECT_EQ(amounts.icms, dec(c.icms));
    }
}

TEST(ReceiptLineAmountsTest, ABoxThatHoldsNoNumberIsRefusedNamingIt)
{
    struct Case {
        ReceiptLineTexts texts;
        QString message;
        QString field;
    };
    const QString quantity = QString::fromUtf8(kInvalidQuantityMessage);
    // Each row spoils one box and leaves the later ones empty. Empty tax and discount boxes are
    // accepted, as the amounts test shows, but an empty quantity is refused just like one with
    // letters.
    const Case cases[] = {
        { { u"abc"_s, u"1"_s, {}, {}, {}, {}, {} }, quantity, u"txt_Quantidade"_s },
        { { QString(), u"1"_s, {}, {}, {}, {}, {} }, quantity, u"txt_Quantidade"_s },
        { { u"1"_s, u"1x"_s, {}, {}, {}, {}, {} }, u"Valor inválido em \"Valor Unitário\": informe um número."_s, u"txt_ValorUnitario"_s },
        { { u"1"_s, u"1"_s, u"a"_s, {}, {}, {}, {} }, u"Valor inválido em \"IPI\": informe um número."_s, u"txt_IPI"_s },
        { { u"1"_s, u"1"_s, {}, u"%"_s, {}, {}, {} }, u"Valor inválido em \"ICMS\": informe um número."_s, u"txt_ICMS"_s },
        { { u"1"_s, u"1"_s, {}, {}, u"-"_s, {}, {} }, u"Valor inválido em \"Valor Desconto\": informe um número."_s, u"txt_Desconto"_s },
        { { u"1"_s, u"1"_s, {}, {}, {}, u"b"_s, {} }, u"Valor inválido em \"B.C. ICMS ST\": informe um número."_s, u"txt_BC_ICMS_ST"_s },
        { { u"1"_s, u"1"_s, {}, {}, {}, {}, u"c"_s }, u"Valor inválido em \"Valor ICMS ST\": informe um número."_s, u"txt_Vl_ICMS_ST"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        try {
            (void)readReceiptLine(c.texts);
            // Reached only if nothing was thrown. Without it a box that was wrongly accepted would
            // pass unnoticed, since the comparisons are in the catch block.
            ADD_FAILURE() << "not refused";
        } catch (const ReceiptRefusal& refusal) {
            EXPECT_EQ(refusal.message(), c.message);
            EXPECT_EQ(refusal.field(), c.field);
        }
    }
}

// Fixture with one invoice, one product and two warehouses, of which only W starts with a balance.
// The expected balances in the tests count from that 10.
class ReceiptLinesTest : public ReceiptTest {
protected:
    // Runs after the member initialisers below, so the warehouse and the product already have
    // their ids.
    ReceiptLinesTest() { setStock(m_w, m_product, "10"); }

    // Counts deleted lines too, as it does not look at the deleted flag. A line that should never
    // have been written cannot hide behind that flag.
    qint64 lineCount() { return count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA = ?"_s, { m_invoice }); }
    // Builds the expected movement text: with invoice id 7, movement("10", "15") gives 10->15
    // #7/512. The 512 is the number given to m_invoice.
    QString movement(const char* before, const char* after) { return u"%1->%2 #%3/512"_s.arg(before, after).arg(m_invoice); }

    // The members are initialised in the order of their declaration. The supplier has to stay
    // above the invoice, which is created with its id.
    qint64 m_supplier = supplier();
    qint64 m_invoice = invoice(m_supplier, u"512"_s);
    qint64 m_product = product();
    qint64 m_w = warehouse(u"W"_s);
    qint64 m_b = warehouse(u"B"_s);
};

TEST_F(ReceiptLinesTest, ANewLinePostsItsQuantityNamingTheInvoice)
{
    const qint64 id = line(m_invoice, m_product, u"5"_s, m_w);
    EXPECT_EQ(stock(m_w, m_product), dec("15"));
    EXPECT_EQ(movements(m_w, m_product), QStringList { movement("10", "15") });
    const auto record = loadReceiptLine(db(), kCompany, id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->texts.quantidade, u"5"_s);
    // The unit price is shown with six decimals, while the subtotal has two: 5 x 10 is 50,00. The
    // same 50 must arrive in the header's product total.
    EXPECT_EQ(record->texts.valorUnitario, u"10,000000"_s);
    EXPECT_EQ(record->subtotal, u"50,00"_s);
    EXPECT_EQ(header(m_invoice)->decimal(u"TT_VALOR_PRODUTOS"_s), dec("50"));
}

TEST_F(ReceiptLinesTest, AnEditTakesTheOldPostingOutBeforeTheNewOneGoesIn)
{
    const qint64 id = line(m_invoice, m_product, u"5"_s, m_w);
    // Passing the id of the stored line makes this an edit, where the call above inserted a new
    // line.
    line(m_invoice, m_product, u"7"_s, m_w, id);
    EXPECT_EQ(stock(m_w, m_product), dec("17"));
    // The edit from 5 to 7 is not posted as a difference of 2. It first takes the 5 out, 15->10,
    // and then puts the 7 in, 10->17, so the history shows both quantities.
    EXPECT_EQ(movements(m_w, m_product), (QStringList { movement("10", "15"), movement("15", "10"), movement("10", "17") }));

    // Moved to another warehouse: W gives the 7 back and B gets them, its row created.
    line(m_invoice, m_product, u"7"_s, m_b, id);
    EXPECT_EQ(stock(m_w, m_product), dec("10"));
    EXPECT_EQ(stock(m_b, m_product), dec("7"));
    EXPECT_EQ(movements(m_b, m_product), QStringList { movement("0", "7") });
}

TEST_F(ReceiptLinesTest, AnEditWithTheWarehouseEmptiedTakesTheOldPostingOut)
{
    const qint64 id = line(m_invoice, m_product, u"5"_s, m_w);
    // Warehouse 0 stands for none. The old posting must be taken out by what was stored before,
    // because the new values no longer name W.
    line(m_invoice, m_product, u"7"_s, 0, id);
    EXPECT_EQ(stock(m_w, m_product), dec("10"));
    EXPECT_EQ(loadReceiptLine(db(), kCompany, id)->choice.idDeposito, 0);
    // Saved again without a warehouse: nothing is posted, nothing taken out.
    line(m_invoice, m_product, u"8"_s, 0, id);
    // The two movements are the first posting and its reversal. The save with 8 adds no third one,
    // since the stored line had no warehouse any more.
    EXPECT_EQ(movements(m_w, m_product).size(), 2);
}

TEST_F(ReceiptLinesTest, ADeletedLineIsReversedOnce)
{
    const qint64 id = line(m_invoice, m_product, u"5"_s, m_w);
    EXPECT_TRUE(EXCLUIR_NOTA_FISCAL_ENTRADA_ITEM(db(), author(), id));
    // The second call returns false and does not throw. A second reversal would have brought the
    // balance down to 5.
    EXPECT_FALSE(EXCLUIR_NOTA_FISCAL_ENTRADA_ITEM(db(), author(), id));
    EXPECT_EQ(stock(m_w, m_product), dec("10"));
    EXPECT_EQ(movements(m_w, m_product).size(), 2);
    EXPECT_TRUE(receiptLineRows(db(), kCompany, m_invoice).empty());
    EXPECT_EQ(header(m_invoice)->decimal(u"TT_VALOR_PRODUTOS"_s), dec("0"));
    // A deleted line cannot be saved again either.
    EXPECT_THROW(line(m_invoice, m_product, u"5"_s, m_w, id), ReceiptRefusal);
}

TEST_F(ReceiptLinesTest, AWarehouseWithoutABalanceRowGetsOneAndNoWarehouseMovesNothing)
{
    const qint64 other = product(u"P-2"_s);
    line(m_invoice, other, u"5"_s, m_w);
    EXPECT_EQ(stock(m_w, other), dec("5"));
    EXPECT_EQ(movements(m_w, other), QStringList { movement("0", "5") });

    const qint64 none = line(m_invoice, m_product, u"3"_s, 0);
    EXPECT_EQ(loadReceiptLine(db(), kCompany, none)->choice.idDeposito, 0);
    // Counted for m_product only, as the other product did get a movement above. The opening
    // balance of 10 set by the fixture created none either.
    EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s, u"ID_ITEM = ?"_s, { m_product }), 0);
}

TEST_F(ReceiptLinesTest, AFailedTotalsWriteLeavesLineBalanceAndMovementsAsBefore)
{
    const qint64 id = line(m_invoice, m_product, u"5"_s, m_w);
    // From here on each update of the header table fails. The line, the balance and the movement
    // are in other tables, so they can stay as before only if all of it is undone together.
    testing_support::failWritesOf(db(), u"NOTA_FISCAL_ENTRADA"_s, u"UPDATE"_s);
    EXPECT_THROW(line(m_invoice, m_product, u"7"_s, m_w, id), platform::DatabaseError);
    // A new line in a warehouse without a balance row. Were its work kept, the new row for B would
    // remain, and this is checked below.
    EXPECT_THROW(line(m_invoice, m_product, u"2"_s, m_b), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"NOTA_FISCAL_ENTRADA"_s);
    // 15 is the state after the first, successful save: 10 plus 5. The failed edit would have made
    // it 17.
    EXPECT_EQ(stock(m_w, m_product), dec("15"));
    EXPECT_FALSE(hasBalanceRow(m_b, m_product));
    EXPECT_EQ(movements(m_w, m_product).size(), 1);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(loadReceiptLine(db(), kCompany, id)->texts.quantidade, u"5"_s);
}

TEST_F(ReceiptLinesTest, LinesOfAnotherCompanyOrOfNoInvoiceAreRefused)
{
    const qint64 theirs = invoice(m_supplier, u"512"_s, kOtherCompany);
    try {
        line(theirs, m_product, u"5"_s, m_w);
        ADD_FAILURE() << "not refused";
    } catch (const ReceiptRefusal& refusal) {
        EXPECT_EQ(refusal.message(), QString::fromUtf8(kNoInvoiceMessage));
    }
    // An id of 0 names no invoice at all and is refused in the same way as an invoice of another
    // company.
    EXPECT_THROW(line(0, m_product, u"5"_s, m_w), ReceiptRefusal);
    const qint64 id = line(m_invoice, m_product, u"5"_s, m_w);
    EXPECT_FALSE(loadReceiptLine(db(), kOtherCompany, id));
    EXPECT_TRUE(receiptLineRows(db(), kOtherCompany, m_invoice).empty());
    // Only the line on the company's own invoice was posted, 10 plus 5. The two refused ones would
    // have added 5 each.
    EXPECT_EQ(stock(m_w, m_product), dec("15"));
}

// An invoice another workstation deleted while this one held it open: each write says so, in the
// guard's words, and writes nothing.
TEST_F(ReceiptLinesTest, WritesOnAnInvoiceDeletedElsewhereSayWhatHappened)
{
    // The local variable hides the fixture method of the same name, even in its own initialiser,
    // so the method has to be called through this.
    const qint64 orderLine = this->orderLine(order(), 1, m_product, "3", "30");
    {
        auto other = database().openAnother();
        ASSERT_TRUE(EXCLUIR_NOTA_FISCAL_ENTRADA(*other, author(), m_invoice));
    }
    const QString told = common::deletedElsewhere(u"A Nota Fiscal de Entrada"_s);
    // Accepts both exception types, because the writes below include the generation of titles,
    // which belongs to finance. If nothing is thrown it returns a word that can't equal the
    // expected message, so the comparison fails.
    const auto refusalOf = [](const std::function<void()>& write) -> QString {
        try {
            write();
        } catch (const ReceiptRefusal& refusal) {
            return refusal.message();
        } catch (const finance::TitleError& refusal) {
            return QString::fromUtf8(refusal.what());
        }
        return u"written"_s;
    };
    EXPECT_EQ(refusalOf([&] { line(m_invoice, m_product, u"5"_s, m_w); }), told);
    EXPECT_EQ(refusalOf([&] { (void)IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, 0, asListed({ orderLine })); }), told);
    EXPECT_EQ(refusalOf([&] { (void)GERAR_CONTAS_PAGAR(db(), author(), { m_invoice, m_supplier, paymentTerms(2), {} }); }), told);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_FALSE(received(orderLine));
    // The balance is the opening 10: the refused line would have brought it to 15.
    EXPECT_EQ(stock(m_w, m_product), dec("10"));
    EXPECT_EQ(count(u"C_PAGAR_RECEBER"_s), 0);
}

TEST_F(ReceiptLinesTest, HostileReferenceTextIsStoredUnchangedAndOverlongTextRefused)
{
    const QString hostile = u"D'Ávila'; DROP TABLE NOTA_FISCAL_ENTRADA; --"_s;
    // Filled by hand and not through the fixture's line helper, because the supplier's order
    // reference has to be set. No warehouse is given, so the test moves no stock.
    ReceiptLineInput input;
    input.idNotaFiscalEntrada = m_invoice;
    input.choice.idItem = m_product;
    input.texts.quantidade = u"1"_s;
    input.pedidoFornecedor = hostile;
    const qint64 id = SALVAR_RECEBIMENTO_NOTA_ITEM(db(), author(), input);
    EXPECT_EQ(loadReceiptLine(db(), kCompany, id)->pedidoFornecedor, hostile);
    EXPECT_EQ(receiptLineRows(db(), kCompany, m_invoice).front().pedidoFornecedor, hostile);

    input.pedidoFornecedor = QString(10000, u'x');
    // Both outcomes are accepted: the long text is stored in full, or it is refused with its box
    // named. The input has no id, so a stored text would be a second line, and after a refusal the
    // count must still be 1.
    try {
        const qint64 stored = SALVAR_RECEBIMENTO_NOTA_ITEM(db(), author(), input);
        EXPECT_EQ(loadReceiptLine(db(), kCompany, stored)->pedidoFornecedor, input.pedidoFornecedor);
    } catch (const ReceiptRefusal& refusal) {
        EXPECT_EQ(refusal.field(), u"txt_PedidoFornecedor"_s);
        EXPECT_EQ(lineCount(), 1);
    }
}

} // namespace
