// The cancellation of an invoice on either engine: stock, order balances and titles go back
// with the header in one transaction, or nothing does.
#include "FaultInjection.h"
#include "InvoiceMoneyFixture.h"

#include "finance/TitleWriter.h"
#include "invoicing/InvoiceCancellation.h"
#include "platform/data/DatabaseError.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using invoicing::CancellationError;

namespace {

const QString kReason = u"Erro de digitação no pedido"_s;

class InvoiceCancellationTest : public InvoiceMoneyTest {
protected:
    InvoiceCancellationTest()
    {
        m_customer = customer();
        m_product = product();
        m_warehouse = warehouse();
        const qint64 sale = order(m_customer);
        m_line = orderLine(sale, 1, "10", "5");
        m_otherLine = orderLine(sale, 2, "10", "4");
        setStock(m_warehouse, m_product, "20");
        m_invoice = invoice(123, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        invoiceItem(m_invoice, m_product, "5", m_warehouse, m_line);
        invoiceItem(m_invoice, m_product, "4", 0, m_otherLine);                                // no warehouse: took nothing
        invoiceItem(m_invoice, m_product, "3", m_warehouse, m_line, { { u"EXCLUIDO"_s, true } }); // deleted item
        m_titles = finance::regenerateDocumentTitles(db(), author(), { finance::TitleDocumentKind::NotaFiscalSaida, m_invoice },
            titleBase(), u"123"_s,
            { { 1, dec("50"), QDate(2024, 4, 1) }, { 2, dec("50"), QDate(2024, 5, 1) }, { 3, dec("50"), QDate(2024, 6, 1) } });
    }

    finance::TitleRow titleBase() const
    {
        finance::TitleRow row;
        row.receber = true;
        row.idEntidade = m_customer;
        row.idMoeda = 1;
        return row;
    }

    void cancel(const QString& reason = kReason, qint64 company = kCompany, const std::function<void()>& header = {})
    {
        invoicing::CANCELAR_NOTA_FISCAL(db(), author(company), m_invoice, reason, header);
    }

    // Everything a cancellation touches, as one text to compare before and after.
    QString snapshot()
    {
        QStringList parts;
        const auto header = db().selectOne(u"SELECT CANCELADA, MOTIVO_CANCELAMENTO FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
            { m_invoice });
        parts << u"header %1 %2"_s.arg(header->flag(u"CANCELADA"_s)).arg(header->text(u"MOTIVO_CANCELAMENTO"_s));
        parts << u"stock "_s + stock(m_warehouse, m_product).toSql();
        parts << u"movements %1"_s.arg(movementCount(m_warehouse, m_product));
        parts << u"lines "_s + delivered(m_line).toSql() + u" "_s + delivered(m_otherLine).toSql();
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
    db().insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s,
        { { u"ID_C_PAGAR_RECEBER"_s, m_titles[1] }, { u"Data_Baixa"_s, QDate(2024, 4, 1) },
            { u"Valor_Baixa"_s, QVariant::fromValue(dec("50.00")) } });

    cancel();

    const auto header = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    EXPECT_TRUE(header->flag(u"CANCELADA"_s));
    EXPECT_EQ(header->text(u"MOTIVO_CANCELAMENTO"_s), kReason);
    EXPECT_EQ(stock(m_warehouse, m_product), dec("25"));
    ASSERT_EQ(movementCount(m_warehouse, m_product), 1);
    const auto movement = db().selectOne(u"SELECT * FROM ESTOQUE_MOVIMENTOS"_s);
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ORIGINAL"_s), dec("20"));
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ALTERADA"_s), dec("25"));
    EXPECT_EQ(movement->int64(u"ID_NOTA_FISCAL_SAIDA"_s), m_invoice);
    EXPECT_EQ(movement->int64(u"NUM_NFe_Saida"_s), 0);
    EXPECT_EQ(delivered(m_line), dec("0"));
    EXPECT_EQ(delivered(m_otherLine), dec("4"));

    const auto deleted = db().selectOne(u"SELECT CANCELADA FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { m_titles[0] });
    EXPECT_FALSE(deleted->flag(u"CANCELADA"_s));
    for (const qint64 title : { m_titles[1], m_titles[2] }) {
        const auto row = db().selectOne(u"SELECT CANCELADA, EXCLUIDO FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { title });
        EXPECT_TRUE(row->flag(u"CANCELADA"_s));
        EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    }
    EXPECT_EQ(count(u"C_PAGAR_RECEBER_MOV"_s), 1);
}

TEST_F(InvoiceCancellationTest, RefusalsChangeNothing)
{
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
        if (!c.header.empty())
            db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice, c.header);
        const QString before = snapshot();
        try {
            cancel(c.reason, c.company);
            ADD_FAILURE() << "not refused";
        } catch (const CancellationError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.message);
        }
        EXPECT_EQ(snapshot(), before);
        db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice, { { u"DEVOLUCAO"_s, false }, { u"CANCELADA"_s, false } });
    }
}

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
        EXPECT_THROW(cancel(), platform::DatabaseError);
        testing_support::stopFailingWritesOf(db(), QString::fromLatin1(c.table));
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(InvoiceCancellationTest, TheHeaderSaveJoinsTheCancellation)
{
    const QString before = snapshot();
    // A header the window refuses: nothing at all is written.
    EXPECT_THROW(cancel(kReason, kCompany, [] { throw CancellationError("Campo obrigatório em branco"); }), CancellationError);
    EXPECT_EQ(snapshot(), before);

    // The header written by the window inside the same transaction, then undone by a later failure.
    const auto writeSeries = [this] { db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice, { { u"SERIE"_s, 7 } }); };
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"UPDATE"_s);
    EXPECT_THROW(cancel(kReason, kCompany, writeSeries), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"C_PAGAR_RECEBER"_s);
    EXPECT_EQ(db().scalar(u"SELECT SERIE FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }).toLongLong(), 0);

    cancel(kReason, kCompany, writeSeries);
    EXPECT_EQ(db().scalar(u"SELECT SERIE FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }).toLongLong(), 7);
}

TEST_F(InvoiceCancellationTest, ASecondCancellationPutsNothingBackTwice)
{
    auto other = database().openAnother();
    cancel();
    const QString after = snapshot();
    EXPECT_THROW(invoicing::CANCELAR_NOTA_FISCAL(*other, author(), m_invoice, kReason), CancellationError);
    EXPECT_EQ(snapshot(), after);
}

TEST_F(InvoiceCancellationTest, AnInvoiceWithoutTitlesOrItemsIsCancelled)
{
    const qint64 bare = invoice(124);
    invoicing::CANCELAR_NOTA_FISCAL(db(), author(), bare, kReason);
    EXPECT_TRUE(db().selectOne(u"SELECT CANCELADA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { bare })->flag(u"CANCELADA"_s));
    EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s), 0);
}

TEST(CancellationReasonTest, FifteenCharactersOfferTheCancellation)
{
    EXPECT_FALSE(invoicing::reasonAllowsCancellation(u"12345678901234"_s));
    EXPECT_TRUE(invoicing::reasonAllowsCancellation(u"123456789012345"_s));
    EXPECT_TRUE(invoicing::reasonAllowsCancellation(u"Devolução total"_s)); // characters, not bytes
}

} // namespace
