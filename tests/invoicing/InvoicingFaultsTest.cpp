// The database failing in the middle of an invoice item save and of a cancellation: the clerk
// reads the database layer's sentence, the item, the order balance, the stock, the totals and
// the titles stay as they were, and the next action works without a restart. A save whose
// COMMIT answer is lost is told as unknown, and what is stored is what the window shows next.
#include "FaultInjection.h"
#include "InvoiceMoneyFixture.h"
#include "ServerLink.h"

#include "finance/TitleWriter.h"
#include "invoicing/InvoiceCancellation.h"
#include "invoicing/InvoiceItemStore.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using invoicing::InvoiceItemRecord;
using platform::DatabaseError;
using platform::DatabaseFailure;
using testing_support::TestDatabase;

namespace {

bool onPostgres()
{
    return TestDatabase::engine() == platform::Engine::Postgres;
}

class DatabaseFaults : public InvoiceMoneyTest {
protected:
    DatabaseFaults()
    {
        m_product = product();
        m_warehouse = warehouse();
        m_customer = customer();
        const qint64 sale = order(m_customer);
        m_line = orderLine(sale, 1, "10", "0");
        m_order = sale;
        m_invoice = invoice(123, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        setStock(m_warehouse, m_product, "20");
        m_balance = db().scalar(u"SELECT ID_ESTOQUE_DEPOSITO_PROD FROM ESTOQUE_DEPOSITOS_PROD"_s).toLongLong();
    }

    InvoiceItemRecord fromOrder(const QString& quantity) const
    {
        InvoiceItemRecord r;
        r.ID_NF_Saida = m_invoice;
        r.ID_Item_Sel = m_product;
        r.cbo_Produtos = u"Produto"_s;
        r.txt_Qtde = quantity;
        r.txt_ValorUnitario = u"10,00"_s;
        r.txt_ValorTotal = u"50,00"_s;
        r.ID_Deposito_Sel = m_warehouse;
        r.ID_Pedido_Venda_Sel = m_order;
        r.ID_Pedido_Venda_Item_Sel = m_line;
        r.cbo_Item_pedido = u"1"_s;
        return r;
    }

    invoicing::InvoiceItemWriteResult saveOn(platform::Database& program, const QString& quantity)
    {
        return invoicing::saveInvoiceItem(program, kCompany, fromOrder(quantity), stamp(), {});
    }

    // Everything an item save or a cancellation may change, read on a connection of its own.
    QString snapshot()
    {
        const auto reader = database().openAnother();
        InvoiceMoneyData stored(*reader);
        QStringList parts;
        parts << u"items %1"_s.arg(stored.count(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"EXCLUIDO = ?"_s, { false }));
        parts << u"movements %1"_s.arg(stored.movementCount(m_warehouse, m_product));
        parts << u"stock "_s + stored.stock(m_warehouse, m_product).toSql() << u"delivered "_s + stored.delivered(m_line).toSql();
        const auto header = reader->selectOne(u"SELECT CANCELADA, TT_VALOR_NOTA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
            { m_invoice });
        parts << u"cancelled %1 total %2"_s.arg(header->flag(u"CANCELADA"_s)).arg(platform::formatPlainNumber(header->decimal(u"TT_VALOR_NOTA"_s)));
        platform::Query titles = reader->select(u"SELECT CANCELADA FROM C_PAGAR_RECEBER ORDER BY ID_C_PAGAR_RECEBER"_s);
        while (titles.next())
            parts << u"title %1"_s.arg(titles.flag(u"CANCELADA"_s));
        return parts.join(u"; "_s);
    }

    // A program connection with a short time-out, as the tests wait it out. A wait past it is a
    // row held by another connection until the save is told, never a race with a clock; each of
    // the save's statements is small (milliseconds), a hundredth of the limit on a busy machine.
    std::unique_ptr<platform::Database> program(int port = 0)
    {
        platform::ConnectionSettings settings = database().settings();
        settings.statementTimeoutSeconds = 2;
        settings.connectTimeoutSeconds = 2;
        if (port > 0) {
            settings.port = port;
            settings.sslMode = u"disable"_s;
        }
        return platform::Database::open(settings);
    }

    qint64 m_product = 0;
    qint64 m_warehouse = 0;
    qint64 m_customer = 0;
    qint64 m_order = 0;
    qint64 m_line = 0;
    qint64 m_invoice = 0;
    qint64 m_balance = 0;
};

TEST_F(DatabaseFaults, TheBackendEndedInTheMiddleOfAnInvoiceItemSaveLeavesNothingAndTheNextSaveWorks)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server connection to lose";
    const QString before = snapshot();
    {
        // The save has stored its item and waits for the stock balance another workstation holds.
        testing_support::HeldRow held(database(), u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s, m_balance);
        testing_support::BackendEnderOnWait ender(database(), testing_support::backendOf(db()));
        const auto result = saveOn(db(), u"5"_s);
        ASSERT_TRUE(ender.ended());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(DatabaseError::sentence(DatabaseFailure::ConnectionLost))) << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(u"Erro "_s)) << result.message.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    const auto again = saveOn(db(), u"5"_s);
    EXPECT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("15"));
    EXPECT_EQ(delivered(m_line), invoice_money::dec("5"));
}

TEST_F(DatabaseFaults, TheBackendEndedInTheMiddleOfACancellationLeavesTheInvoiceLiveAndTheNextCancellationWorks)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server connection to lose";
    ASSERT_TRUE(saveOn(db(), u"5"_s).ok);
    finance::TitleRow base;
    base.receber = true;
    base.idEntidade = m_customer;
    base.idMoeda = 1;
    const std::vector<qint64> titles = finance::regenerateDocumentTitles(db(), author(),
        { finance::TitleDocumentKind::NotaFiscalSaida, m_invoice }, base, u"123"_s, { { 1, invoice_money::dec("50"), QDate(2024, 4, 1) } });
    const QString before = snapshot();
    const QString reason = u"Cancelada por engano na digitação"_s;
    {
        // The header is cancelled and the stock put back; the title is held elsewhere.
        testing_support::HeldRow held(database(), u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, titles.front());
        testing_support::BackendEnderOnWait ender(database(), testing_support::backendOf(db()));
        try {
            invoicing::CANCELAR_NOTA_FISCAL(db(), author(), m_invoice, reason);
            ADD_FAILURE() << "the cancellation went through a lost connection";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.userText(), DatabaseError::sentence(DatabaseFailure::ConnectionLost));
        }
        ASSERT_TRUE(ender.ended());
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_NO_THROW(invoicing::CANCELAR_NOTA_FISCAL(db(), author(), m_invoice, reason));
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("20"));
}

TEST_F(DatabaseFaults, AnInvoiceItemHeldPastTheTimeOutIsToldInUseAndTheNextSaveWorks)
{
    const auto workstation = program();
    const QString before = snapshot();
    {
        testing_support::HeldRow held(database(), u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice);
        const auto result = saveOn(*workstation, u"5"_s);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(DatabaseError::sentence(DatabaseFailure::RecordInUse))) << result.message.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    const auto again = saveOn(*workstation, u"5"_s);
    EXPECT_TRUE(again.ok) << again.message.toStdString();
}

TEST_F(DatabaseFaults, AnInvoiceItemSaveWhoseCommitAnswerIsLostIsToldAsUnknownAndTheStoredItemIsShown)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    testing_support::ServerLink link(database().settings().host, database().settings().port);
    const auto workstation = program(link.port());
    link.cutAfterNextCommit();
    const auto result = saveOn(*workstation, u"5"_s);
    ASSERT_TRUE(link.commitCut());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, DatabaseError::sentence(DatabaseFailure::OutcomeUnknown));
    EXPECT_FALSE(result.message.contains(u"Não foi possível"_s));
    EXPECT_TRUE(result.stale) << "the window shows what is stored";
    // It was stored: the stock left once, and the item list read again shows it.
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("15"));
    EXPECT_EQ(delivered(m_line), invoice_money::dec("5"));
    const auto listed = invoicing::listInvoiceItems(*workstation, m_invoice);
    ASSERT_EQ(listed.size(), 1U);
}

} // namespace
