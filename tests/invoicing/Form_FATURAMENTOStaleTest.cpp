// The invoice window after another workstation cancelled the invoice it shows: the save is
// refused with the message naming what happened, and the window shows what is stored.
#include "InvoiceItemWindowFixture.h"
#include "ServerLink.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "invoicing/InvoiceCancellation.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/ui/Form_FATURAMENTO.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QLineEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using testing_support::click;
using testing_support::find;

namespace {

class StaleWindows : public ::testing::Test {
protected:
    StaleWindows()
    {
        auto& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Indústria Ltda"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
        session.login.ID_EMPRESA_LOGADA = m_empresa;
        session.login.ID_ENTIDADE_EMPRESA_LOGADA = owner;
        session.login.USUARIO_LOGADO = u"demo"_s;
        const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Alfa S/A"_s } });
        m_invoice = db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
            { { u"ID_EMPRESA"_s, m_empresa }, { u"NUMERO_NFe"_s, 7 }, { u"SERIE"_s, 1 }, { u"TIPO_OPERACAO"_s, u"1 - Saida"_s },
                { u"DESTINO_OPERACAO"_s, u"1 - Operação interna"_s }, { u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s },
                { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s }, { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s },
                { u"TIPO_PAGAMENTO"_s, u"0 - Pagamento à vista"_s }, { u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Dinheiro"_s },
                { u"MODALIDADE_FRETE"_s, u"9 - Sem Frete"_s }, { u"ID_ENTIDADE_CLIENTE"_s, customer }, { u"CANCELADA"_s, false },
                { u"DEVOLUCAO"_s, false }, { u"EXCLUIDO"_s, false } });
    }

    platform::Database& db() { return m_session.db(); }
    bool enabled(const QString& name) { return find<QWidget>(m_window.get(), name)->isEnabled(); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_empresa = 0;
    qint64 m_invoice = 0;
    std::unique_ptr<invoicing::Form_FATURAMENTO> m_window;
};

TEST_F(StaleWindows, AHeaderSavedAfterAnotherWorkstationsCancellationIsRefusedAndTheWindowShowsTheCancellation)
{
    m_window = std::make_unique<invoicing::Form_FATURAMENTO>();
    m_window->show();
    m_window->openSingleInvoice(m_invoice);
    click(m_window.get(), u"cmd_Editar_NF"_s);
    auto* brand = find<QLineEdit>(m_window.get(), u"txt_Marca"_s);
    brand->clear();
    brand->insert(u"Zq8 kWv"_s);

    // Another workstation cancels the invoice while the change is open here.
    const auto other = platform::Database::open(db().settings());
    invoicing::CANCELAR_NOTA_FISCAL(*other, { m_empresa, { QDate(2024, 3, 15), QTime(10, 0), u"rui"_s } }, m_invoice,
        u"Pedido digitado em duplicidade"_s);

    click(m_window.get(), u"cmd_SalvarNF"_s);
    const QStringList told = testing_support::messageTexts(*m_dialogs);
    EXPECT_TRUE(told.contains(u"A Nota Fiscal foi cancelada em outra estação."_s)) << told.join(u" | "_s).toStdString();
    EXPECT_FALSE(told.contains(u"Salvo com Sucesso!"_s));
    const auto row = db().selectOne(u"SELECT CANCELADA, MARCA_VOLUME FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    EXPECT_TRUE(row->flag(u"CANCELADA"_s)) << "the stale header did not un-cancel the invoice";
    EXPECT_TRUE(row->isNull(u"MARCA_VOLUME"_s));
    // The window shows the stored invoice: cancelled, locked, without the typed brand.
    EXPECT_TRUE(find<QWidget>(m_window.get(), u"Shape_Cancelada"_s)->isVisibleTo(m_window.get()));
    EXPECT_EQ(brand->text(), QString());
    EXPECT_FALSE(enabled(u"cmd_SalvarNF"_s));
    EXPECT_FALSE(enabled(u"cmd_Editar_NF"_s));
    EXPECT_FALSE(enabled(u"Cmd_CancelarNFe"_s));
}

// The item page: an item deleted from a window opened before another workstation cancelled
// the invoice.
class StaleItemWindow : public invoice_money::InvoiceItemWindowTest {};

TEST_F(StaleItemWindow, AnItemDeletedAfterAnotherWorkstationsCancellationIsRefusedAndStockMovesOnce)
{
    const qint64 warehouse = data().warehouse();
    data().setStock(warehouse, m_product, "15");
    const qint64 line = data().orderLine(data().order(m_customer), 1, "10", "5");
    data().invoiceItem(m_invoice, m_product, "5", warehouse, line);
    find<QTabWidget>(window(), u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kItemsTab);
    ASSERT_EQ(itemList()->topLevelItemCount(), 1);
    itemList()->setCurrentItem(itemList()->topLevelItem(0));

    const auto other = platform::Database::open(db().settings());
    invoicing::CANCELAR_NOTA_FISCAL(*other, invoice_money::InvoiceMoneyData::author(), m_invoice, u"Pedido digitado em duplicidade"_s);

    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    press(u"cmd_excluir_item"_s);
    EXPECT_TRUE(errors().contains(u"A Nota Fiscal foi cancelada em outra estação."_s)) << errors().join(u" | "_s).toStdString();
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"EXCLUIDO = ?"_s, { true }), 0);
    // As the cancellation left them: the 5 back once, the order line open again.
    EXPECT_EQ(data().stock(warehouse, m_product), invoice_money::dec("20"));
    EXPECT_EQ(data().movementCount(warehouse, m_product), 1);
    EXPECT_EQ(data().delivered(line), invoice_money::dec("0"));
    EXPECT_FALSE(find<QWidget>(window(), u"Shape_Cancelada"_s)->isHidden()) << "the header shows the cancellation";
    EXPECT_FALSE(find<QWidget>(window(), u"cmd_excluir_item"_s)->isEnabled());
}

// An item open in the frame while another workstation saves its DI: the frame's save, which
// writes the DI it loaded, is refused with the guard's message and the other workstation's DI
// stays; opened again, the frame shows it and saves from there.
TEST_F(StaleItemWindow, ChangedMeanwhileAnItemsDiSavedElsewhereIsRefusedAndKept)
{
    // An item as complete as the frame needs to save it.
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice,
        { { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s }, { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s } });
    db().update(u"ITEM"_s, u"ID_ITEM"_s, m_product, { { u"COD_INT_ITEM"_s, u"INT-1"_s } });
    const qint64 warehouse = data().warehouse();
    data().setStock(warehouse, m_product, "15");
    if (data().count(u"NCM"_s, u"NCM = ?"_s, { u"73181500"_s }) == 0)
        db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"73181500"_s } });
    if (data().count(u"CFOP"_s, u"CFOP = ?"_s, { u"6102"_s }) == 0)
        db().insert(u"CFOP"_s, u"ID_CFOP"_s, { { u"CFOP"_s, u"6102"_s }, { u"Gera_Receita"_s, true } });
    const auto first = [&](const QString& table, const QString& key, const QString& where) {
        return db().scalar(u"SELECT MIN(%1) FROM %2 WHERE %3"_s.arg(key, table, where)).toLongLong();
    };
    const qint64 item = data().invoiceItem(m_invoice, m_product, "5", warehouse, 0,
        { { u"ID_NCM"_s, first(u"NCM"_s, u"ID_NCM"_s, u"NCM = '73181500'"_s) }, { u"ID_CFOP"_s, first(u"CFOP"_s, u"ID_CFOP"_s, u"CFOP = '6102'"_s) },
            { u"ID_Unidade"_s, db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"PC"_s } }) },
            { u"ID_ORIGEM"_s, first(u"ORIGEM"_s, u"ID_ORIGEM"_s, u"1 = 1"_s) }, { u"ID_CRT"_s, 3 },
            { u"ID_CST_ICMS"_s, first(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, u"ID_CRT = 3"_s) }, { u"ID_CST_IPI"_s, first(u"CST_IPI"_s, u"ID_CST_IPI"_s, u"1 = 1"_s) },
            { u"ID_CST_PIS"_s, first(u"CST_PIS"_s, u"ID_CST_PIS"_s, u"1 = 1"_s) },
            { u"ID_CST_COFINS"_s, first(u"CST_COFINS"_s, u"ID_CST_COFINS"_s, u"1 = 1"_s) }, { u"COD_ITEM"_s, u"INT-1"_s },
            { u"DESCRI_ITEM"_s, u"Produto P-1"_s }, { u"VALOR_UNITARIO"_s, QVariant::fromValue(invoice_money::dec("10")) },
            { u"MODALIDADE_BC"_s, u"3 - Valor Operacional"_s },
            { u"ID_CELI"_s, db().insert(u"CELI"_s, u"ID_CELI"_s, { { u"COD"_s, u"999"_s }, { u"Descricao"_s, u"Outros"_s } }) } });
    db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s,
        { { u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, item }, { u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice }, { u"N_DI"_s, u"24/0001234-5"_s },
            { u"COD_EXPORTADOR"_s, u"EXP-9"_s }, { u"EXCLUIDO"_s, false } });
    db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"_s,
        { { u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, item }, { u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice }, { u"N_ADICAO"_s, u"1"_s }, { u"EXCLUIDO"_s, false } });
    // Saved once as the item frame saves it, so that its row holds what a save writes.
    {
        const auto opened = invoicing::loadInvoiceItem(db(), invoice_money::InvoiceMoneyData::kCompany, item, u"1 - NFe Normal"_s);
        ASSERT_TRUE(opened.has_value());
        const auto saved = invoicing::saveInvoiceItem(db(), invoice_money::InvoiceMoneyData::kCompany, opened->record,
                                                      invoice_money::InvoiceMoneyData::author().stamp, opened->loaded, opened->imports);
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    }
    const auto storedDi = [&] {
        return db().selectOne(u"SELECT N_DI FROM NOTA_FISCAL_SAIDA_ITENS_DI WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { item })->text(u"N_DI"_s);
    };
    openItemsPage();
    doubleClickItem(0);
    ASSERT_FALSE(frame()->isHidden());
    EXPECT_EQ(text(u"txt_N_DI"_s), u"24/0001234-5"_s);

    // The other workstation's frame stores another DI number.
    {
        const auto other = platform::Database::open(db().settings());
        const auto opened = invoicing::loadInvoiceItem(*other, invoice_money::InvoiceMoneyData::kCompany, item, u"1 - NFe Normal"_s);
        ASSERT_TRUE(opened.has_value());
        invoicing::InvoiceItemRecord typed = opened->record;
        typed.txt_N_DI = u"24/0009876-1"_s;
        const auto saved = invoicing::saveInvoiceItem(*other, invoice_money::InvoiceMoneyData::kCompany, typed, invoice_money::InvoiceMoneyData::author().stamp,
                                                      opened->loaded, opened->imports);
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    }
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    press(u"cmd_SalvarItem"_s);
    EXPECT_TRUE(errors().contains(u"A DI do Item da Nota Fiscal foi alterada em outra estação."_s)) << errors().join(u" | "_s).toStdString();
    EXPECT_EQ(storedDi(), u"24/0009876-1"_s);

    doubleClickItem(0);
    ASSERT_FALSE(frame()->isHidden());
    EXPECT_EQ(text(u"txt_N_DI"_s), u"24/0009876-1"_s) << "the frame shows what is stored";
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    press(u"cmd_SalvarItem"_s);
    EXPECT_TRUE(frame()->isHidden()) << errors().join(u" | "_s).toStdString();
    EXPECT_EQ(storedDi(), u"24/0009876-1"_s);
}

} // namespace

namespace {

// The invoice window on a connection to the server through a relay that can drop the answer to a
// COMMIT: the clerk cannot know whether the work was stored.
class DatabaseFaults : public invoice_money::InvoiceItemWindowTest {
public:
    static void SetUpTestSuite() { s_link = testing_support::linkTheSuite(); }
    static void TearDownTestSuite() { testing_support::unlinkTheSuite(); }

protected:
    static inline testing_support::ServerLink* s_link = nullptr;
};

// The item deleted while the answer to its COMMIT is lost: the clerk is told the outcome is
// unknown (never that nothing was done), and the window shows what is stored: the item gone, its
// stock back once, and the next action works on the connection opened again.
TEST_F(DatabaseFaults, AnItemDeleteWhoseCommitAnswerIsLostIsToldAsUnknownAndTheWindowShowsWhatIsStored)
{
    if (!s_link)
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    const qint64 warehouse = data().warehouse();
    data().setStock(warehouse, m_product, "15");
    const qint64 line = data().orderLine(data().order(m_customer), 1, "10", "5");
    data().invoiceItem(m_invoice, m_product, "5", warehouse, line);
    data().invoiceItem(m_invoice, m_product, "2", warehouse, 0);
    find<QTabWidget>(window(), u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kItemsTab);
    ASSERT_EQ(itemList()->topLevelItemCount(), 2);
    itemList()->setCurrentItem(itemList()->topLevelItem(0));

    s_link->cutAfterNextCommit();
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    press(u"cmd_excluir_item"_s);
    ASSERT_TRUE(s_link->commitCut());
    const QStringList told = messages();
    EXPECT_TRUE(told.contains(platform::DatabaseError::sentence(platform::DatabaseFailure::OutcomeUnknown))) << told.join(u" | "_s).toStdString();
    for (const QString& message : told)
        EXPECT_FALSE(message.contains(u"Não foi possível"_s) || message.contains(u"nada foi alterado"_s)) << message.toStdString();
    // It was stored, and the window shows it as stored.
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"EXCLUIDO = ?"_s, { true }), 1);
    EXPECT_EQ(itemList()->topLevelItemCount(), 1);
    // The next delete works without restarting anything.
    itemList()->setCurrentItem(itemList()->topLevelItem(0));
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    press(u"cmd_excluir_item"_s);
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"EXCLUIDO = ?"_s, { true }), 2) << messages().join(u" | "_s).toStdString();
    EXPECT_EQ(itemList()->topLevelItemCount(), 0);
    EXPECT_EQ(data().stock(warehouse, m_product), invoice_money::dec("22"));
}

} // namespace
