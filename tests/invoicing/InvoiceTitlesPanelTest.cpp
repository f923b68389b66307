// The titles panel of the invoice window, shown alone and driven as a user would.
#include "InvoiceMoneyWindowFixture.h"
#include "WindowDriver.h"

#include "invoicing/ui/InvoiceTitlesPanel.h"
#include "platform/widgets/ListView.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using platform::DialogAnswer;
using testing_support::click;
using testing_support::find;

namespace {

// Message texts are compared whole, so accents and the final full stop must match what the panel
// shows.
const QString kTitlesGenerated = u"Titulos Gerados com Exito"_s;
const QString kRecreate = u"Deseja recriar os Títulos?"_s;
const QString kHandEdited = u"As Contas a Receber foram personalizadas."_s;

// Each test starts with a stored invoice of 1000.00, terms for three instalments and a panel
// already showing that invoice, but no titles yet; tests that need titles press cmd_Gerar_Contas
// first.
class InvoiceTitlesPanelTest : public InvoiceFrameTest {
protected:
    InvoiceTitlesPanelTest()
    {
        m_customer = data().customer();
        // The customer is created first because the invoice row carries its id. Issue and
        // departure dates differ by a day, so the due dates reveal which one the instalments are
        // counted from.
        m_invoice = data().invoice(1234,
            { { u"TT_VALOR_FATURA"_s, QVariant::fromValue(invoice_money::dec("1000.00")) }, { u"DATA_EMISSAO"_s, QDate(2024, 3, 9) },
                { u"DATA_SAIDA"_s, QDate(2024, 3, 10) }, { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        m_terms = data().paymentTerms(3);
        m_panel = new invoicing::InvoiceTitlesPanel(db());
        host(m_panel);
        m_panel->setPaymentChoice(m_terms, m_customer);
        m_panel->showInvoice(m_invoice);
    }

    platform::ListView* list() { return find<platform::ListView>(host(), u"LstV_CReceber"_s); }
    QWidget* editor() { return find<QWidget>(host(), u"Frame_CReceber"_s); }
    // Joins two whole columns, not rows: with three titles, entries 0 to 2 are the numbers and 3
    // to 5 the amounts.
    QStringList shown() { return testing_support::column(list(), 1) + testing_support::column(list(), 3); }

    qint64 m_customer = 0;
    qint64 m_invoice = 0;
    qint64 m_terms = 0;
    invoicing::InvoiceTitlesPanel* m_panel = nullptr;
};

TEST_F(InvoiceTitlesPanelTest, EditarGeneratesTheTitlesAndListsThem)
{
    int changes = 0;
    QObject::connect(m_panel, &invoicing::InvoiceTitlesPanel::titlesChanged, [&] { ++changes; });
    click(host(), u"cmd_Gerar_Contas"_s);
    EXPECT_EQ(messages(), (QStringList { kTitlesGenerated }));
    // 1000.00 over three gives 333.33 each, and the cent left over goes to the last title, so the
    // sum stays exact.
    EXPECT_EQ(shown(), (QStringList { u"1234-1"_s, u"1234-2"_s, u"1234-3"_s, u"333,33"_s, u"333,33"_s, u"333,34"_s }));
    // Dates fall 30, 60 and 90 days after the departure date, 10 March; counting from the issue
    // date would give 08/04/2024 first.
    EXPECT_EQ(testing_support::column(list(), 2), (QStringList { u"09/04/2024"_s, u"09/05/2024"_s, u"08/06/2024"_s }));
    // One signal for the whole run, not one per title.
    EXPECT_EQ(changes, 1);
}

TEST_F(InvoiceTitlesPanelTest, NoKeepsTheTitlesAndYesRecreatesThem)
{
    click(host(), u"cmd_Gerar_Contas"_s);
    const QStringList first = testing_support::column(list(), 0);
    m_panel->setPaymentChoice(data().paymentTerms(2), m_customer); // changed in the header, not saved

    // The answer is set before the click because the question is raised while the click is being
    // handled.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(host(), u"cmd_Gerar_Contas"_s);
    EXPECT_EQ(testing_support::column(list(), 0), first);

    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(host(), u"cmd_Gerar_Contas"_s);
    EXPECT_EQ(testing_support::column(list(), 3), (QStringList { u"500,00"_s, u"500,00"_s }));
    // The list covers the whole test: the first run only reports success, No ends at the question,
    // and Yes is followed by a second success.
    EXPECT_EQ(messages(), (QStringList { kTitlesGenerated, kRecreate, kRecreate, kTitlesGenerated }));
}

TEST_F(InvoiceTitlesPanelTest, RefusalsAreToldAndKeepTheTitles)
{
    click(host(), u"cmd_Gerar_Contas"_s);
    const QStringList before = shown();
    // An id of 0 means no terms are chosen. Even with Yes given, the run must fail before the
    // existing titles are removed.
    m_panel->setPaymentChoice(0, m_customer);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(host(), u"cmd_Gerar_Contas"_s);
    EXPECT_EQ(messages().last(), u"Nenhuma Forma de Pagamento Encontrada."_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO"_s);
    EXPECT_EQ(shown(), before);
}

TEST_F(InvoiceTitlesPanelTest, TheEditorStoresAHandEditAndTheNextRunSaysSo)
{
    click(host(), u"cmd_Gerar_Contas"_s);
    EXPECT_FALSE(editor()->isVisible());
    // Rows count from 0, so this is the second title, 1234-2.
    testing_support::clickRow(list(), 1);
    testing_support::doubleClickRow(list(), 1);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(box(u"txt_titulo_CReceber"_s)->text(), u"1234-2"_s);
    EXPECT_EQ(box(u"txt_VencimentoCReceber"_s)->text(), u"09/05/2024"_s);
    EXPECT_EQ(box(u"txt_ValorCReceber"_s)->text(), u"333,33"_s);

    // 31 February has the right format but does not exist; the refusal leaves the editor open so
    // the entry can be corrected.
    type(u"txt_VencimentoCReceber"_s, u"31/02/2024"_s);
    click(host(), u"cmd_ConfirmaCReceber"_s);
    EXPECT_EQ(messages().last(), u"A data informada em Vencimento não é válida (use dd/mm/aaaa)."_s);
    EXPECT_TRUE(editor()->isVisible());

    type(u"txt_VencimentoCReceber"_s, u"20/05/2024"_s);
    type(u"txt_ValorCReceber"_s, u"400,00"_s);
    click(host(), u"cmd_ConfirmaCReceber"_s);
    EXPECT_FALSE(editor()->isVisible());
    // The other instalments are not rebalanced after a hand edit: the titles now add up to 1066.67
    // against an invoice of 1000.00.
    EXPECT_EQ(testing_support::column(list(), 3), (QStringList { u"333,33"_s, u"400,00"_s, u"333,34"_s }));
    EXPECT_EQ(testing_support::column(list(), 2)[1], u"20/05/2024"_s);

    m_dialogs->answerMessage(DialogAnswer::No);
    click(host(), u"cmd_Gerar_Contas"_s);
    // Only the last two messages matter here, since the earlier success and date error are also in
    // the list. The notice about hand edits comes before the question.
    EXPECT_EQ(messages().mid(messages().size() - 2), (QStringList { kHandEdited, kRecreate }));
}

TEST_F(InvoiceTitlesPanelTest, VoltarClosesTheEditorWithoutStoring)
{
    click(host(), u"cmd_Gerar_Contas"_s);
    testing_support::doubleClickRow(list(), 0);
    ASSERT_TRUE(editor()->isVisible());
    // The amount is valid, so only leaving through cmd_fechar_Mov_CReceber keeps it from reaching
    // the list.
    type(u"txt_ValorCReceber"_s, u"1,00"_s);
    click(host(), u"cmd_fechar_Mov_CReceber"_s);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(testing_support::column(list(), 3)[0], u"333,33"_s);
}

TEST_F(InvoiceTitlesPanelTest, AClosedInvoiceOffersNeitherRegenerationNorEditing)
{
    click(host(), u"cmd_Gerar_Contas"_s);
    m_panel->setInvoiceClosed(true);
    EXPECT_FALSE(find<QPushButton>(host(), u"cmd_Gerar_Contas"_s)->isEnabled());
    EXPECT_FALSE(list()->isEnabled());
    // Calling the method directly bypasses the disabled button, so the panel itself has to refuse,
    // not just its widgets.
    EXPECT_EQ(m_panel->generateTitles(), invoicing::TitleRunOutcome::Refused);
    EXPECT_EQ(list()->rowCount(), 3);
}

} // namespace
