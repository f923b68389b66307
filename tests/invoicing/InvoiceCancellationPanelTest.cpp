// The cancellation panel of the invoice window, shown alone and driven as a user would.
#include "InvoiceMoneyWindowFixture.h"
#include "WindowDriver.h"

#include "invoicing/ui/InvoiceCancellationPanel.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using platform::DialogAnswer;
using testing_support::click;
using testing_support::find;

namespace {

// The tests compare this text exactly, so rewording the panel's confirmation means rewording it
// here too.
const QString kQuestion = u"Deseja realmente CANCELAR essa NF-e? Essa ação é irreversível."_s;

class InvoiceCancellationPanelTest : public InvoiceFrameTest {
protected:
    InvoiceCancellationPanelTest()
    {
        m_product = data().product();
        m_warehouse = data().warehouse();
        // invoiceItem writes the item row and takes nothing from this balance, so a cancellation
        // shows as 10 + 5 = 15 and a refusal as an unchanged 10.
        data().setStock(m_warehouse, m_product, "10");
        m_invoice = data().invoice(123);
        data().invoiceItem(m_invoice, m_product, "5", m_warehouse);
        m_panel = new invoicing::InvoiceCancellationPanel(db());
        host(m_panel);
        // The two flags are cancelled and returned, in that order, and the last argument is the
        // stored reason. Both false with no reason gives a live invoice whose reason is still to
        // be typed.
        m_panel->showInvoice(m_invoice, false, false, QString());
    }

    QPushButton* cancelButton() { return find<QPushButton>(host(), u"Cmd_CancelarNFe"_s); }
    // Asks the database and not the panel, so a test can tell what was stored from what is shown.
    bool cancelledInDatabase()
    {
        return db().selectOne(u"SELECT CANCELADA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice })
            ->flag(u"CANCELADA"_s);
    }
    void unlockAndType(const QString& reason)
    {
        // The reason box starts disabled, so the unlocking click has to come before the typing.
        click(host(), u"cmd_HabilitarCancelamento"_s);
        type(u"txt_Motivo_Cancelamento"_s, reason);
    }

    qint64 m_product = 0;
    qint64 m_warehouse = 0;
    qint64 m_invoice = 0;
    invoicing::InvoiceCancellationPanel* m_panel = nullptr;
};

TEST_F(InvoiceCancellationPanelTest, CancelarIsOfferedFromTheFifteenthCharacter)
{
    EXPECT_FALSE(box(u"txt_Motivo_Cancelamento"_s)->isEnabled());
    unlockAndType(u"12345678901234"_s);
    EXPECT_FALSE(cancelButton()->isEnabled());
    // Adds one key to the 14 characters already there, making 15. The backspace below returns to
    // 14, so the button has to follow the edits in both directions.
    testing_support::typeKeys(box(u"txt_Motivo_Cancelamento"_s), u"5"_s);
    EXPECT_TRUE(cancelButton()->isEnabled());
    QTest::keyClick(box(u"txt_Motivo_Cancelamento"_s), Qt::Key_Backspace);
    EXPECT_FALSE(cancelButton()->isEnabled());
}

TEST_F(InvoiceCancellationPanelTest, AStoredReasonOffersCancelarOnlyForALiveInvoice)
{
    // The stored reason has 23 characters, enough to offer the button without unlocking the box or
    // typing.
    m_panel->showInvoice(m_invoice, false, false, u"Motivo já gravado antes"_s);
    EXPECT_TRUE(cancelButton()->isEnabled());
    for (const auto& [cancelada, devolucao] : { std::pair { true, false }, std::pair { false, true } }) {
        m_panel->showInvoice(m_invoice, cancelada, devolucao, u"Motivo já gravado antes"_s);
        EXPECT_FALSE(cancelButton()->isEnabled());
        // Enabling the box by force lets the 25 characters below reach it, which shows that the
        // invoice's state, and not just the locked box, keeps the button off.
        box(u"txt_Motivo_Cancelamento"_s)->setEnabled(true);
        type(u"txt_Motivo_Cancelamento"_s, u"Outro motivo bem comprido"_s);
        EXPECT_FALSE(cancelButton()->isEnabled());
    }
}

TEST_F(InvoiceCancellationPanelTest, NoChangesNothing)
{
    unlockAndType(u"Cliente desistiu da compra"_s);
    // The answer is set before the click because the question is asked while the click is being
    // handled.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(host(), u"Cmd_CancelarNFe"_s);
    EXPECT_EQ(messages(), (QStringList { kQuestion }));
    EXPECT_FALSE(cancelledInDatabase());
    EXPECT_EQ(data().stock(m_warehouse, m_product), invoice_money::dec("10"));
}

TEST_F(InvoiceCancellationPanelTest, YesCancelsTheInvoiceAndPutsTheStockBack)
{
    qint64 cancelled = 0;
    // The lambda writes to a local by reference, which holds because the click that emits the
    // signal happens inside this test.
    QObject::connect(m_panel, &invoicing::InvoiceCancellationPanel::invoiceCancelled, [&](qint64 id) { cancelled = id; });
    unlockAndType(u"Cliente desistiu da compra"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(host(), u"Cmd_CancelarNFe"_s);
    EXPECT_EQ(messages(), (QStringList { kQuestion, u"Salvo com Sucesso!"_s }));
    EXPECT_EQ(m_dialogs->messages().front().defaultButton, 2);
    EXPECT_TRUE(cancelledInDatabase());
    EXPECT_EQ(data().stock(m_warehouse, m_product), invoice_money::dec("15"));
    EXPECT_EQ(cancelled, m_invoice);
    // Both buttons go off once the invoice is cancelled, so the panel cannot start a second
    // cancellation.
    EXPECT_FALSE(cancelButton()->isEnabled());
    EXPECT_FALSE(find<QPushButton>(host(), u"cmd_HabilitarCancelamento"_s)->isEnabled());
}

TEST_F(InvoiceCancellationPanelTest, ARefusedHeaderStopsTheCancellation)
{
    m_panel->setHeaderCheck([] {
        platform::tellError(u"Campo(s) Obrigatório(s) em branco(s)"_s, u"ERRO"_s);
        return false;
    });
    unlockAndType(u"Cliente desistiu da compra"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(host(), u"Cmd_CancelarNFe"_s);
    // Comparing the last message alone leaves open which messages came before the refusal.
    EXPECT_EQ(messages().last(), u"Campo(s) Obrigatório(s) em branco(s)"_s);
    EXPECT_FALSE(cancelledInDatabase());
    EXPECT_FALSE(m_panel->isCancelled());
    EXPECT_EQ(data().stock(m_warehouse, m_product), invoice_money::dec("10"));
    // The button stays on so that the user can fill in the header and try again.
    EXPECT_TRUE(cancelButton()->isEnabled());
}

TEST_F(InvoiceCancellationPanelTest, AFailureIsToldAndLeavesTheInvoice)
{
    unlockAndType(u"Cliente desistiu da compra"_s);
    // The panel is not told of this change and still offers the button, so the refusal has to come
    // from reading the row again during the cancellation.
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice, { { u"CANCELADA"_s, true } }); // another workstation
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(host(), u"Cmd_CancelarNFe"_s);
    EXPECT_EQ(messages().last(), u"Esta Nota Fiscal já está cancelada."_s);
    EXPECT_EQ(data().stock(m_warehouse, m_product), invoice_money::dec("10"));
}

} // namespace
