// The sales-order combos and the order frame of the invoice's item entry, shown alone and
// driven as a user would.
#include "InvoiceMoneyWindowFixture.h"
#include "WindowDriver.h"

#include "invoicing/ui/SalesOrderPickFrame.h"
#include "platform/widgets/ComboBox.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using testing_support::click;
using testing_support::find;

namespace {

// Hosts the frame by itself and records what it emits, so the tests operate the real combos and
// buttons and then read the members the signal handlers filled.
class SalesOrderPickFrameTest : public InvoiceFrameTest {
protected:
    SalesOrderPickFrameTest()
    {
        m_customer = data().customer();
        m_product = data().product();
        m_order = data().order(m_customer);
        m_open = data().orderLine(m_order, 1, "10", "4", "3", { { u"ID_ITEM"_s, m_product } });
        data().orderLine(m_order, 2, "10", "6", "4");
        data().orderLine(m_order, 3, "10", "12", "0");
        m_otherOrder = data().order(m_customer);
        // One open line is enough for this second order to be offered as well, which gives the
        // tests an order to switch to.
        data().orderLine(m_otherOrder, 1, "5", "0", "0");
        data().order(data().customer(u"Outro Cliente"_s)); // another customer's order
        const qint64 model = db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
            { { u"ID_EMPRESA"_s, InvoiceMoneyData::kCompany }, { u"Nome_Modelo"_s, u"Padrão"_s }, { u"EXCLUIDO"_s, false } });
        // Both invoices belong to the same customer; apart from their numbers they differ only in
        // the model, the condition that decides whether the order frame opens.
        m_withModel = data().invoice(123, { { u"ID_MODELO_NFe"_s, model }, { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        m_withoutModel = data().invoice(124, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        m_frame = new invoicing::SalesOrderPickFrame(db());
        host(m_frame);
        // Keeps the key of the line and the proposed quantity exactly as the signal delivers it,
        // already formatted as text.
        QObject::connect(m_frame, &invoicing::SalesOrderPickFrame::orderLinePicked,
            [this](const invoicing::OrderLineEntry& line, const QString& quantity) {
                m_pickedLine = line.idPedidoVendaItem;
                m_proposed = quantity;
            });
        QObject::connect(m_frame, &invoicing::SalesOrderPickFrame::productCleared, [this] { ++m_clears; });
        // Appends instead of overwriting, so an order handed over twice would show up as two
        // entries.
        QObject::connect(m_frame, &invoicing::SalesOrderPickFrame::addAllRequested, [this](qint64 order) { m_addAll << order; });
    }

    platform::ComboBox* combo(const QString& name) { return find<platform::ComboBox>(host(), name); }
    QGroupBox* orderFrame() { return find<QGroupBox>(host(), u"frm_busca_pedido_Venda"_s); }

    qint64 m_customer = 0;
    qint64 m_product = 0;
    qint64 m_order = 0;
    qint64 m_otherOrder = 0;
    qint64 m_open = 0;
    qint64 m_withModel = 0;
    qint64 m_withoutModel = 0;
    invoicing::SalesOrderPickFrame* m_frame = nullptr;
    // Stays 0 until orderLinePicked arrives, so a matching key proves that the signal was emitted.
    qint64 m_pickedLine = 0;
    QString m_proposed;
    int m_clears = 0;
    QList<qint64> m_addAll;
};

TEST_F(SalesOrderPickFrameTest, PickingALineProposesItsOpenQuantity)
{
    // Each item test sets the invoice and its customer first and then starts a new item; only
    // after that are the order combos read.
    m_frame->setInvoice(m_withoutModel, m_customer);
    m_frame->startNewItem();
    // Both orders of this customer are listed in key order, and the order created for the other
    // customer is absent.
    EXPECT_EQ(comboEntries(combo(u"cbo_Pedido"_s)), (QStringList { QString::number(m_order), QString::number(m_otherOrder) }));
    testing_support::pick(combo(u"cbo_Pedido"_s), QString::number(m_order));
    EXPECT_EQ(m_frame->selectedOrder(), m_order);
    EXPECT_EQ(comboEntries(combo(u"cbo_Item_pedido"_s)), (QStringList { u"1"_s }));
    testing_support::pick(combo(u"cbo_Item_pedido"_s), u"1"_s);
    EXPECT_EQ(m_pickedLine, m_open);
    // The combo shows line number 1, while the signal and selectedLine() both give the key of the
    // line.
    EXPECT_EQ(m_frame->selectedLine(), m_open);
    // The open quantity of 6 arrives with a decimal comma and four places.
    EXPECT_EQ(m_proposed, u"6,0000"_s);
}

TEST_F(SalesOrderPickFrameTest, AQuantityAboveTheOpenOneIsWarnedOnlyForANewItem)
{
    m_frame->setInvoice(m_withoutModel, m_customer);
    m_frame->startNewItem();
    testing_support::pick(combo(u"cbo_Pedido"_s), QString::number(m_order));
    testing_support::pick(combo(u"cbo_Item_pedido"_s), u"1"_s);
    // Exactly the open quantity is still allowed, and text that is no number is ignored without a
    // message; 7 against the open 6 is the first to warn.
    m_frame->checkQuantity(u"6,0000"_s);
    m_frame->checkQuantity(u"abc"_s);
    EXPECT_TRUE(messages().isEmpty());
    m_frame->checkQuantity(u"7"_s);
    EXPECT_EQ(messages(), (QStringList { u"Quantidade acima da Quantidade disponível no pedido"_s }));
    EXPECT_EQ(m_dialogs->messages().back().title, u"ALERTA."_s);
    // The count staying at 1 shows that 9, also above the open 6, is no longer checked once a
    // stored item is being edited.
    m_frame->setEditingItem(true);
    m_frame->checkQuantity(u"9"_s);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(SalesOrderPickFrameTest, AnotherOrderOrAnEmptyLineDropsTheChoice)
{
    m_frame->setInvoice(m_withoutModel, m_customer);
    m_frame->startNewItem();
    testing_support::pick(combo(u"cbo_Pedido"_s), QString::number(m_order));
    testing_support::pick(combo(u"cbo_Item_pedido"_s), u"1"_s);
    // Switching orders must drop the line key, because it belongs to the order picked before, yet
    // keep the new order selected.
    testing_support::pick(combo(u"cbo_Pedido"_s), QString::number(m_otherOrder));
    EXPECT_EQ(m_frame->selectedLine(), 0);
    EXPECT_EQ(m_frame->selectedOrder(), m_otherOrder);

    // The program moving the focus is no leaving of the clerk's.
    combo(u"cbo_Item_pedido"_s)->setFocus();
    combo(u"cbo_Pedido"_s)->setFocus();
    // Lets pending focus events run first; otherwise the check could pass before the frame had
    // reacted to them.
    QApplication::processEvents();
    EXPECT_EQ(m_frame->selectedOrder(), m_otherOrder);

    // The clerk leaving the line combo without a line drops the order too.
    combo(u"cbo_Item_pedido"_s)->setFocus();
    // A real key press is needed here: Qt reports it as a backtab focus change, whereas setFocus()
    // without an argument carries Qt::OtherFocusReason. That difference separates the clerk
    // leaving the combo from the program moving the focus.
    QTest::keyClick(combo(u"cbo_Item_pedido"_s), Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_TRUE(combo(u"cbo_Pedido"_s)->hasFocus());
    EXPECT_TRUE(combo(u"cbo_Pedido"_s)->currentText().isEmpty());
    EXPECT_EQ(m_frame->selectedOrder(), 0);
    // Only a lower bound, since the earlier steps of this test may have emitted productCleared
    // too.
    EXPECT_GT(m_clears, 0);
}

TEST_F(SalesOrderPickFrameTest, TheOrderFrameOpensOnlyForAnInvoiceMadeFromAModel)
{
    m_frame->setInvoice(m_withoutModel, m_customer);
    // For an invoice without a model the request is ignored silently: no frame and no message.
    m_frame->openOrderFrame();
    EXPECT_FALSE(orderFrame()->isVisible());
    EXPECT_TRUE(messages().isEmpty());

    m_frame->setInvoice(m_withModel, m_customer);
    m_frame->openOrderFrame();
    // Asserted, because the combo and the close button used next sit in this frame.
    ASSERT_TRUE(orderFrame()->isVisible());
    EXPECT_EQ(comboEntries(combo(u"cbo_busca_ped_venda"_s)), (QStringList { QString::number(m_order), QString::number(m_otherOrder) }));
    click(host(), u"cmd_fechar_pesq_ped_venda"_s);
    EXPECT_FALSE(orderFrame()->isVisible());
}

TEST_F(SalesOrderPickFrameTest, AddAllHandsTheChosenOrderOverOnce)
{
    m_frame->setInvoice(m_withModel, m_customer);
    m_frame->openOrderFrame();
    click(host(), u"cmd_add_todos_itens"_s); // nothing chosen yet
    EXPECT_TRUE(m_addAll.isEmpty());
    // Typed text that matches no order must count as no choice, just like the empty combo before
    // it.
    combo(u"cbo_busca_ped_venda"_s)->setEditText(u"12x"_s);
    click(host(), u"cmd_add_todos_itens"_s);
    EXPECT_TRUE(m_addAll.isEmpty());

    // A second press while the first run works starts nothing.
    QObject::connect(m_frame, &invoicing::SalesOrderPickFrame::addAllRequested, [this] {
        // This runs inside the click, while the signal is still being handled, so it sees the
        // state in the middle of the run: the flag is set and the button is disabled.
        EXPECT_TRUE(m_frame->addingAll());
        EXPECT_FALSE(find<QPushButton>(host(), u"cmd_add_todos_itens"_s)->isEnabled());
    });
    testing_support::pick(combo(u"cbo_busca_ped_venda"_s), QString::number(m_order));
    click(host(), u"cmd_add_todos_itens"_s);
    // The fixture's own handler is connected as well, and a single entry shows one emission for
    // the press.
    EXPECT_EQ(m_addAll, (QList<qint64> { m_order }));
    EXPECT_TRUE(orderFrame()->isVisible());
    // The button works again after the run and the frame stays open, so another order can be
    // added.
    EXPECT_TRUE(find<QPushButton>(host(), u"cmd_add_todos_itens"_s)->isEnabled());
}

} // namespace
