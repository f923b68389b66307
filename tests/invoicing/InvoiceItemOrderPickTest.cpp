// The order and its line picked in the invoice's item entry through the combos' lists, as the
// window system delivers a hand's presses and keys: the first opening of the line's list moves
// the focus into the list, and the order chosen before stays chosen.
#include "InvoiceItemOrderFixture.h"
#include "ScreenCheck.h"

#include "invoicing/ui/SalesOrderPickFrame.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using testing_support::find;

namespace {

enum class Hand { Mouse, Keyboard };

class InvoiceItemOrderPickTest : public InvoiceItemOrderTest, public ::testing::WithParamInterface<Hand> {};

TEST_P(InvoiceItemOrderPickTest, TheOrderStaysChosenWhenTheLinesListFirstOpens)
{
    window()->showInvoice(m_invoice);
    host()->resize(testing_support::kScreenWidth, testing_support::kScreenHeight);
    QApplication::setActiveWindow(host());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host()));
    ASSERT_TRUE(testing_support::clickTab(window(), u"SSTab1"_s, u"Itens"_s));
    testing_support::click(window(), u"cmd_AdicionarItens"_s);
    ASSERT_FALSE(frame()->isHidden());

    const QString order = QString::number(m_order);
    testing_support::pickFromList(combo(u"cbo_Pedido"_s), order);
    ASSERT_EQ(combo(u"cbo_Item_pedido"_s)->count(), 1);
    if (GetParam() == Hand::Mouse) {
        testing_support::pickFromList(combo(u"cbo_Item_pedido"_s), u"1"_s);
    } else {
        // A click into the line's box (its text, not its arrow) gives it the focus, then the keys.
        auto* line = combo(u"cbo_Item_pedido"_s);
        QTest::mouseClick(line->lineEdit(), Qt::LeftButton, {}, line->lineEdit()->rect().center());
        ASSERT_TRUE(line->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
        ASSERT_FALSE(line->view()->isVisible());
        testing_support::pickByKeys(combo(u"cbo_Item_pedido"_s), u"1"_s);
    }
    EXPECT_EQ(text(u"cbo_Pedido"_s), order);
    EXPECT_EQ(text(u"cbo_Item_pedido"_s), u"1"_s);
    EXPECT_EQ(text(u"cbo_Produtos"_s), u"Produto P-1"_s);
    EXPECT_EQ(text(u"txt_Qtde"_s), u"10,0000"_s);
    EXPECT_EQ(text(u"txt_ValorUnitario"_s), u"12,50"_s) << "the line's price";

    testing_support::pickFromList(combo(u"cbo_DepositoEstoque"_s), u"Expedição"_s);
    typeTheCodes();
    testing_support::click(window(), u"cmd_SalvarItem"_s);
    ASSERT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    EXPECT_TRUE(frame()->isHidden());
    const auto stored = db().selectOne(u"SELECT ID_PEDIDO_VENDA_ITEM, ID_ITEM FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"ID_PEDIDO_VENDA_ITEM"_s), m_line);
    EXPECT_EQ(stored->int64(u"ID_ITEM"_s), m_product);
    EXPECT_EQ(data().delivered(m_line), invoice_money::dec("10"));
}

INSTANTIATE_TEST_SUITE_P(ByHand, InvoiceItemOrderPickTest, ::testing::Values(Hand::Mouse, Hand::Keyboard),
    [](const ::testing::TestParamInfo<Hand>& info) { return info.param == Hand::Mouse ? "Mouse" : "Keyboard"; });

} // namespace
