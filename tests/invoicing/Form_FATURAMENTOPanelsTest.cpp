// The whole invoice window with its titles, cancellation, XML and hand-off parts, driven as
// a user would on both engines.
#include "AuthorisedXmlSamples.h"
#include "ScreenCheck.h"
#include "FaultInjection.h"
#include "InvoiceMoneyWindowFixture.h"
#include "WindowDriver.h"

#include "invoicing/ui/Form_FATURAMENTO.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using platform::DialogAnswer;
using testing_support::click;
using testing_support::find;

namespace {

const QString kGenerated = u"Titulos Gerados com Exito"_s;

// The constructor stores invoice 123 of a customer paying in two instalments but opens no window,
// so a test can change the row or add items first. Then open() loads it, press() works its
// buttons, and the checks read the window, the shown messages and the database.
class Form_FATURAMENTOPanelsTest : public InvoiceFrameTest {
protected:
    Form_FATURAMENTOPanelsTest()
    {
        const qint64 companyPartner = data().customer(u"Quintara Indústria Ltda"_s);
        m_session.session().login.ID_ENTIDADE_EMPRESA_LOGADA = companyPartner;
        m_customer = data().customer(u"A/B 'Comércio' Ltda"_s);
        // Two instalments: generating titles for invoice 123 gives 123-1 and 123-2, the two that
        // liveTitles() counts.
        m_terms = data().paymentTerms(2);
        // Every required header choice stored, so that the header check lets a cancellation through.
        m_invoice = data().invoice(123,
            { { u"ID_ENTIDADE_CLIENTE"_s, m_customer }, { u"ID_FORMA_PGTO"_s, m_terms }, { u"SERIE"_s, 1 },
                { u"TIPO_OPERACAO"_s, u"1 - Saida"_s }, { u"DESTINO_OPERACAO"_s, u"1 - Operação interna"_s },
                { u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s }, { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s },
                { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s }, { u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s },
                { u"MEIO_PAGAMENTO"_s, u"15 - Boleto Bancário"_s }, { u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Boleto Bancário"_s },
                { u"MODALIDADE_FRETE"_s, u"9 - Sem Frete"_s }, { u"DATA_EMISSAO"_s, QDate(2024, 3, 9) },
                { u"DATA_SAIDA"_s, QDate(2024, 3, 10) }, { u"TT_VALOR_FATURA"_s, QVariant::fromValue(invoice_money::dec("1000.00")) } });
    }

    void open()
    {
        m_window = new invoicing::Form_FATURAMENTO;
        host(m_window);
        m_seen = m_dialogs->messages().size();
    }

    // The messages shown since the window opened (its load may warn about the addresses).
    QStringList newMessages()
    {
        QStringList texts;
        const auto& all = m_dialogs->messages();
        // m_seen moves only in open(), so a later call returns the earlier messages again as well.
        for (std::size_t at = m_seen; at < all.size(); ++at)
            texts << all[at].text;
        return texts;
    }

    // The hand-off's writers replaced by ones that note which ran for which invoice.
    void recordWriters()
    {
        // The first writer stands for the current layout, the second for the previous one. They
        // write no file, and since they are set on one window they must be set again after each
        // open().
        m_window->setNfeTextWriters([this](platform::Database&, qint64 id) { m_written << u"atual %1"_s.arg(id); },
            [this](platform::Database&, qint64 id) { m_written << u"anterior %1"_s.arg(id); });
    }

    // Brings the page holding the control to the front, then clicks it, as a user would.
    void press(const QString& name)
    {
        auto* tabs = find<QTabWidget>(m_window, u"SSTab1"_s);
        QWidget* target = find<QWidget>(m_window, name);
        // isAncestorOf finds the control at any depth. A control outside the tabs matches no page
        // and is clicked with whichever page is in front.
        for (int page = 0; page < tabs->count(); ++page) {
            if (tabs->widget(page)->isAncestorOf(target))
                tabs->setCurrentIndex(page);
        }
        click(m_window, name);
    }

    bool enabled(const QString& name) { return find<QWidget>(m_window, name)->isEnabled(); }
    platform::ListView* titleList() { return find<platform::ListView>(m_window, u"LstV_CReceber"_s); }
    // Titles of this invoice not marked deleted. A cancelled invoice's titles are marked both
    // cancelled and deleted, so they drop out of this count.
    qint64 liveTitles() { return data().count(u"C_PAGAR_RECEBER"_s, u"ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s, { m_invoice, false }); }
    QString stored(const QString& column)
    {
        // A column name cannot be bound as a parameter, so it is joined into the statement and
        // callers pass a fixed name; the id is bound.
        return db().scalar(u"SELECT "_s + column + u" FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }).toString();
    }

    qint64 m_customer = 0;
    qint64 m_terms = 0;
    qint64 m_invoice = 0;
    invoicing::Form_FATURAMENTO* m_window = nullptr;
    std::size_t m_seen = 0;
    QStringList m_written;
};

TEST_F(Form_FATURAMENTOPanelsTest, TheTitlesPageListsTheTitlesGeneratedFromTheWindow)
{
    open();
    EXPECT_EQ(titleList()->model()->rowCount(), 0);
    press(u"cmd_Gerar_Contas"_s);
    EXPECT_TRUE(newMessages().contains(kGenerated));
    EXPECT_EQ(testing_support::column(titleList(), 1), (QStringList { u"123-1"_s, u"123-2"_s }));
    EXPECT_EQ(liveTitles(), 2);
    // Answers are queued before the click, because the question comes up and is answered while the
    // click is still being handled.
    m_dialogs->answerMessage(DialogAnswer::No);
    press(u"cmd_Gerar_Contas"_s);
    EXPECT_TRUE(newMessages().contains(u"Deseja recriar os Títulos?"_s));
    EXPECT_EQ(liveTitles(), 2);
}

TEST_F(Form_FATURAMENTOPanelsTest, TheHandOffRegeneratesTheTitlesThenRunsTheWriterOfTheChosenLayout)
{
    open();
    recordWriters();
    // No title exists yet, so the two found below were made by the hand-off itself, and the titles
    // page shows them without the window being reopened.
    press(u"cmd_GerarNFe"_s);
    EXPECT_EQ(m_written, (QStringList { u"atual %1"_s.arg(m_invoice) }));
    EXPECT_EQ(liveTitles(), 2);
    EXPECT_EQ(titleList()->model()->rowCount(), 2);

    // "Não" keeps the titles and the file is still written, in the previous layout when ticked.
    find<QCheckBox>(m_window, u"chk_Print_NFe_Anterior"_s)->setChecked(true);
    m_dialogs->answerMessage(DialogAnswer::No);
    press(u"cmd_GerarNFe"_s);
    // m_written keeps the first run's entry, so the list shows that the second run called the
    // previous-layout writer alone.
    EXPECT_EQ(m_written, (QStringList { u"atual %1"_s.arg(m_invoice), u"anterior %1"_s.arg(m_invoice) }));
    EXPECT_EQ(liveTitles(), 2);
}

TEST_F(Form_FATURAMENTOPanelsTest, ARefusedTitleRunStillHandsTheInvoiceOver)
{
    // Changed before open(), so the window loads an invoice without payment terms and the title
    // step has nothing to work from.
    db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET ID_FORMA_PGTO = 0 WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    open();
    recordWriters();
    press(u"cmd_GerarNFe"_s);
    EXPECT_TRUE(newMessages().contains(u"Nenhuma Forma de Pagamento Encontrada."_s)) << newMessages().join(u" | "_s).toStdString();
    EXPECT_EQ(m_written.size(), 1);
    EXPECT_EQ(liveTitles(), 0);
}

TEST_F(Form_FATURAMENTOPanelsTest, ADatabaseFailureInTheTitleStepCallsNoWriter)
{
    open();
    recordWriters();
    // The failure is set after loading and hits inserts into the title table. Unlike a refused
    // title run, it ends the hand-off before a writer is reached.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s);
    press(u"cmd_GerarNFe"_s);
    testing_support::stopFailingWritesOf(db(), u"C_PAGAR_RECEBER"_s);
    EXPECT_TRUE(m_written.isEmpty());
    EXPECT_EQ(liveTitles(), 0);
    EXPECT_FALSE(newMessages().isEmpty());
}

// The file itself is the text writer's business (its own tests check both layouts); here the
// window must reach the real previous-layout writer, which refuses this bare fixture's invoice
// for its missing emitter address.
TEST_F(Form_FATURAMENTOPanelsTest, TheTickedBoxHandsTheInvoiceToTheRealPreviousLayoutWriter)
{
    // recordWriters() is not called here: with it the click would end in a recording function and
    // never reach the window's own writer.
    open();
    find<QCheckBox>(m_window, u"chk_Print_NFe_Anterior"_s)->setChecked(true);
    press(u"cmd_GerarNFe"_s);
    EXPECT_EQ(newMessages().last(), u"Endereço do Emitente não encontrado."_s);
    EXPECT_EQ(liveTitles(), 2) << "the titles were regenerated first";
}

// A reason typed after the pencil and confirmed with the header's save is stored; the invoice
// stays as it was otherwise.
TEST_F(Form_FATURAMENTOPanelsTest, AReasonTypedAfterThePencilIsStoredByTheHeaderSave)
{
    open();
    press(u"cmd_HabilitarCancelamento"_s);
    type(u"txt_Motivo_Cancelamento"_s, u"Qvb erRt kzLm wP"_s);
    newMessages();
    press(u"cmd_SalvarNF_2"_s);
    // The reload after the save warns again about the fixture's customer without an address.
    EXPECT_TRUE(newMessages().contains(u"Salvo com Sucesso!"_s));
    EXPECT_EQ(stored(u"MOTIVO_CANCELAMENTO"_s), u"Qvb erRt kzLm wP"_s);
    // stored() gives text; read as a bool, empty text, 0 and false all count as false, so the
    // check holds however the engine returns the flag.
    EXPECT_FALSE(QVariant(stored(u"CANCELADA"_s)).toBool());
}

TEST_F(Form_FATURAMENTOPanelsTest, CancellingFromTheWindowPutsEverythingBackAndLocksTheInvoice)
{
    const qint64 product = data().product();
    const qint64 warehouse = data().warehouse();
    data().setStock(warehouse, product, "10");
    // The line starts with 5 delivered, the amount of the first item, which is what cancelling has
    // to take back.
    const qint64 line = data().orderLine(data().order(m_customer), 1, "5", "5");
    data().invoiceItem(m_invoice, product, "5", warehouse, line);
    // This item names no warehouse, so its 2 units must not come back into stock.
    data().invoiceItem(m_invoice, product, "2", 0);
    open();
    press(u"cmd_Gerar_Contas"_s);
    ASSERT_EQ(liveTitles(), 2);

    press(u"cmd_HabilitarCancelamento"_s);
    // Fourteen characters leave the button off, and the fifteenth, typed below as a key, turns it
    // on.
    type(u"txt_Motivo_Cancelamento"_s, u"12345678901234"_s);
    EXPECT_FALSE(enabled(u"Cmd_CancelarNFe"_s));
    testing_support::typeKeys(box(u"txt_Motivo_Cancelamento"_s), u"5"_s);
    ASSERT_TRUE(enabled(u"Cmd_CancelarNFe"_s));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    press(u"Cmd_CancelarNFe"_s);

    EXPECT_TRUE(QVariant(stored(u"CANCELADA"_s)).toBool());
    EXPECT_EQ(stored(u"MOTIVO_CANCELAMENTO"_s), u"123456789012345"_s);
    // 10 in stock plus the 5 of the item with a warehouse gives 15, through one movement; counting
    // the other item would give 17.
    EXPECT_EQ(data().stock(warehouse, product), invoice_money::dec("15"));
    EXPECT_EQ(data().movementCount(warehouse, product), 1);
    EXPECT_EQ(data().delivered(line), invoice_money::dec("0"));
    // Both titles keep their rows, marked cancelled and deleted, so liveTitles() would no longer
    // count them and the titles page is empty.
    EXPECT_EQ(data().count(u"C_PAGAR_RECEBER"_s, u"ID_NOTA_FISCAL_SAIDA = ? AND CANCELADA = ? AND EXCLUIDO = ?"_s,
                  { m_invoice, true, true }),
        2);
    EXPECT_EQ(titleList()->model()->rowCount(), 0);
    // isHidden() reads the mark's own state, so the answer does not depend on which tab page is in
    // front.
    EXPECT_FALSE(find<QWidget>(m_window, u"Shape_Cancelada"_s)->isHidden());
    for (const QString& name : { u"cmd_SalvarNF"_s, u"cmd_Editar_NF"_s, u"cmd_AdicionarItens"_s, u"cmd_SalvarItem"_s, u"cmd_GerarNFe"_s,
             u"cmd_Gerar_Contas"_s, u"cmd_HabilitarCancelamento"_s, u"Cmd_CancelarNFe"_s })
        EXPECT_FALSE(enabled(name)) << name.toStdString();
}

TEST_F(Form_FATURAMENTOPanelsTest, ACancellationFailingAtTheTitlesLeavesEverythingAsItWas)
{
    const qint64 product = data().product();
    const qint64 warehouse = data().warehouse();
    data().setStock(warehouse, product, "10");
    const qint64 line = data().orderLine(data().order(m_customer), 1, "5", "5");
    data().invoiceItem(m_invoice, product, "5", warehouse, line);
    open();
    press(u"cmd_Gerar_Contas"_s);
    ASSERT_EQ(liveTitles(), 2);

    press(u"cmd_HabilitarCancelamento"_s);
    type(u"txt_Motivo_Cancelamento"_s, u"123456789012345"_s);
    // The titles are already inserted and only updates fail from here, so the cancellation breaks
    // where it marks the titles.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"UPDATE"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    press(u"Cmd_CancelarNFe"_s);
    testing_support::stopFailingWritesOf(db(), u"C_PAGAR_RECEBER"_s);

    EXPECT_FALSE(newMessages().isEmpty());
    EXPECT_FALSE(QVariant(stored(u"CANCELADA"_s)).toBool());
    // Stock, movements, the delivered amount, the titles and the flag are checked one by one,
    // because a cancellation that stored part of its work would show in one of them: 15 in stock,
    // say, or 0 delivered.
    EXPECT_EQ(data().stock(warehouse, product), invoice_money::dec("10"));
    EXPECT_EQ(data().movementCount(warehouse, product), 0);
    EXPECT_EQ(data().delivered(line), invoice_money::dec("5"));
    EXPECT_EQ(liveTitles(), 2);
    EXPECT_TRUE(find<QWidget>(m_window, u"Shape_Cancelada"_s)->isHidden());
}

TEST_F(Form_FATURAMENTOPanelsTest, ARequiredHeaderFieldLeftEmptyStopsTheCancellation)
{
    db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET MODALIDADE_FRETE = NULL WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    open();
    press(u"cmd_HabilitarCancelamento"_s);
    // These 26 characters are past the 15 the button needs, so the reason is not what stops the
    // cancellation.
    type(u"txt_Motivo_Cancelamento"_s, u"Cliente desistiu da compra"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    press(u"Cmd_CancelarNFe"_s);
    EXPECT_TRUE(newMessages().contains(u"Campo(s) Obrigatório(s) em branco(s)"_s));
    EXPECT_FALSE(QVariant(stored(u"CANCELADA"_s)).toBool());
    EXPECT_TRUE(find<QWidget>(m_window, u"Shape_Cancelada"_s)->isHidden());
}

TEST_F(Form_FATURAMENTOPanelsTest, TheXmlButtonsImportAndExportTheAuthorisedDocument)
{
    QTemporaryDir folder;
    const QByteArray bytes = invoicing_testing::authorisedXml(u"000123"_s);
    const QString source = invoicing_testing::writeTestFile(folder, u"nfe.xml"_s, bytes);
    open();
    m_dialogs->answerFile(source);
    press(u"cmd_Add_XML"_s);
    EXPECT_EQ(box(u"txt_Chave_NFe"_s)->text(), invoicing_testing::kAccessKey);
    // Read as bytes and not through stored(), whose conversion to text could hide a changed
    // encoding.
    EXPECT_EQ(db().scalar(u"SELECT Doc_XML FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }).toByteArray(), bytes);

    const QString target = folder.filePath(u"saida.xml"_s);
    m_dialogs->answerFile(target);
    press(u"cmd_GET_XML"_s);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes + "\r\n");

    box(u"txt_BA02_refNFe"_s)->setText(u"chave antiga"_s);
    // An empty path stands for a dialog closed without a choice: the old key is cleared all the
    // same and the reminder to save is still shown.
    m_dialogs->answerFile(QString());
    press(u"cmd_Caminho_XML_refNFe"_s);
    EXPECT_EQ(box(u"txt_BA02_refNFe"_s)->text(), QString());
    EXPECT_EQ(newMessages().last(), u"Lembre-se de Salvar a Nota Fiscal ao Alterar/Adicionar informações"_s);
}

TEST_F(Form_FATURAMENTOPanelsTest, TheIssuedListOpensAnInvoiceOrStartsANewOne)
{
    const qint64 newer = data().invoice(124, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
    // The other company's 7 is stored last, so a window picking the newest row of any company
    // would open on 7 instead of 124.
    data().invoice(7, {}, InvoiceMoneyData::kOtherCompany);
    open();
    EXPECT_EQ(box(u"txt_NFe"_s)->text(), u"124"_s);
    invoicing::InvoiceWindowHandle& handle = *m_window;
    handle.showInvoiceFromList(m_invoice);
    EXPECT_EQ(m_window->currentInvoiceId(), m_invoice);
    EXPECT_EQ(box(u"txt_NFe"_s)->text(), u"123"_s);
    EXPECT_FALSE(enabled(u"cmd_nf_proxima"_s));
    EXPECT_FALSE(enabled(u"cmd_nf_anterior"_s));

    handle.startNewInvoice();
    EXPECT_EQ(m_window->currentInvoiceId(), 0);
    // 124 is this company's highest number, so the next is 125; the id of 0 says no stored invoice
    // is shown.
    EXPECT_EQ(box(u"txt_NFe"_s)->text(), u"125"_s);
    EXPECT_EQ(box(u"txt_Entidade"_s)->text(), QString());
    EXPECT_FALSE(enabled(u"cmd_nf_proxima"_s));
    EXPECT_EQ(titleList()->model()->rowCount(), 0);
    (void)newer;
}

// Each panel of the window opened as a user opens it, on the smallest screen: a picture of
// each, and every control it shows reachable, readable and captioned in words.
TEST_F(Form_FATURAMENTOPanelsTest, EveryPanelIsUsableAtTheSmallScreen)
{
    const qint64 product = data().product();
    data().invoiceItem(m_invoice, product, "5", data().warehouse(), data().orderLine(data().order(m_customer), 1, "5", "5"));
    // picture goes into the name given to the screen check, clicks are pressed in order, and
    // editTitle then opens the first title by a double click, which needs a title in the list.
    struct Panel {
        const char* picture;
        std::vector<const char*> clicks;
        bool editTitle = false;
    };
    const Panel panels[] = {
        { "titulos", { "cmd_Gerar_Contas" } },
        { "titulo", { "cmd_Gerar_Contas" }, true },
        { "cancelamento", { "cmd_HabilitarCancelamento" } },
        { "pedidos", { "cmd_add_Itens_Pedido" } },
        { "pesquisa", { "cmd_pesquisa_NF" } },
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.picture);
        // Each panel gets a fresh window, but the database carries on: titles made for the first
        // panel are there for the second, whose click then brings up the question.
        open();
        m_host->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        QApplication::processEvents();
        for (const char* name : panel.clicks) {
            // Titles made by an earlier case are kept.
            if (QString::fromLatin1(name) == u"cmd_Gerar_Contas"_s && liveTitles() > 0)
                m_dialogs->answerMessage(DialogAnswer::No);
            press(QString::fromLatin1(name));
        }
        if (panel.editTitle) {
            ASSERT_GT(titleList()->model()->rowCount(), 0);
            testing_support::doubleClickRow(titleList(), 0);
        }
        QApplication::processEvents();
        testing_support::checkScreen(m_window, u"Form_FATURAMENTO-"_s + QString::fromLatin1(panel.picture));
        EXPECT_TRUE(testing_support::showsNoInternalNames(m_window));
        // Deleted before the next open(), which overwrites the pointer, and cleared so that
        // nothing reaches a deleted window.
        delete m_window;
        m_window = nullptr;
    }
}

} // namespace
