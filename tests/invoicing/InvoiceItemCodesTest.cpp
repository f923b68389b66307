// The item frame's code combos and purchase-order boxes inside the real window, picked and
// typed as a user would, and a stored item opened again from the item list.
#include "InvoiceItemWindowFixture.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using namespace invoice_money;

namespace {

// Drives the code combos through the window, so the handlers under test run from picks, typing and
// leaving a box and not from direct calls. Tests that need rows of their own store them before
// opening the item. Questions are answered from a queue in m_dialogs, which must be filled before
// the step that asks.
class InvoiceItemCodesTest : public InvoiceItemWindowTest {
protected:
    platform::ComboBox* combo(const QString& name) { return testing_support::find<platform::ComboBox>(window(), name); }
};

TEST_F(InvoiceItemCodesTest, TheCeliPickShowsItsDescriptionAsToolTip)
{
    db().insert(u"CELI"_s, u"ID_CELI"_s, { { u"COD"_s, u"CELI-7"_s }, { u"Descricao"_s, u"Enquadramento de teste"_s } });
    openNewItem();
    choose(u"cbo_CELI"_s, u"CELI-7"_s);
    EXPECT_EQ(combo(u"cbo_CELI"_s)->toolTip(), u"Enquadramento de teste"_s);
    // Emptying the combo must also remove the tooltip, or it would go on describing a code that is
    // no longer chosen.
    typeInCombo(u"cbo_CELI"_s, QString());
    EXPECT_EQ(combo(u"cbo_CELI"_s)->toolTip(), QString());
}

TEST_F(InvoiceItemCodesTest, TheRegimePickRefillsTheIcmsCodes)
{
    const QString simples = data().regime(1);
    const QString excess = data().regime(2);
    const QString normal = data().regime(3);
    // One code for regime 1 and one for regime 3, and none added for regime 2, so each list can be
    // recognised by which of the two it holds.
    db().insert(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, { { u"CST_ICMS"_s, u"901 - Simples de teste"_s }, { u"ID_CRT"_s, 1 } });
    db().insert(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, { { u"CST_ICMS"_s, u"99 - Normal de teste"_s }, { u"ID_CRT"_s, 3 } });
    openNewItem();
    typeInCombo(u"cbo_CST_ICMS"_s, u"99 - Normal de teste"_s);

    choose(u"cbo_CRT"_s, simples);
    const QStringList ofSimples = comboEntries(combo(u"cbo_CST_ICMS"_s));
    EXPECT_TRUE(ofSimples.contains(u"901 - Simples de teste"_s));
    EXPECT_FALSE(ofSimples.contains(u"99 - Normal de teste"_s));
    // The chosen code is not tested against the new regime.
    EXPECT_EQ(text(u"cbo_CST_ICMS"_s), u"99 - Normal de teste"_s);

    // Regime 2 must offer the very list of regime 1, which is why that list was kept for
    // comparison.
    choose(u"cbo_CRT"_s, excess);
    EXPECT_EQ(comboEntries(combo(u"cbo_CST_ICMS"_s)), ofSimples);

    choose(u"cbo_CRT"_s, normal);
    const QStringList ofNormal = comboEntries(combo(u"cbo_CST_ICMS"_s));
    EXPECT_TRUE(ofNormal.contains(u"99 - Normal de teste"_s));
    EXPECT_FALSE(ofNormal.contains(u"901 - Simples de teste"_s));
}

TEST_F(InvoiceItemCodesTest, TheSalespersonPickBringsHisCommission)
{
    const qint64 seller = data().customer(u"Vendedor Ltda"_s);
    db().execute(u"UPDATE ENTIDADE SET Comissao = ? WHERE ID_ENTIDADE = ?"_s, { QVariant::fromValue(invoice_money::dec("2.5")), seller });
    data().customer(u"Sem Comissão Ltda"_s);
    openNewItem();
    // A typed 9 that both picks must overwrite: first with the seller's 2,5, then with 0 for one
    // who has no commission set.
    enter(u"txt_comissao_item"_s, u"9"_s);
    choose(u"cbo_Vendedor_Comissao"_s, u"Vendedor Ltda"_s);
    EXPECT_EQ(text(u"txt_comissao_item"_s), u"2,5"_s);
    choose(u"cbo_Vendedor_Comissao"_s, u"Sem Comissão Ltda"_s);
    EXPECT_EQ(text(u"txt_comissao_item"_s), u"0"_s);
    // Emptying the salesperson leaves the commission as it was.
    typeInCombo(u"cbo_Vendedor_Comissao"_s, QString());
    EXPECT_EQ(text(u"txt_comissao_item"_s), u"0"_s);
}

TEST_F(InvoiceItemCodesTest, AProductPickKeepsTheRateTheCfopImposes)
{
    db().execute(u"UPDATE ITEM SET ALIQ_ICMS = ?, ALIQ_IPI = ? WHERE ID_ITEM = ?"_s,
        { QVariant::fromValue(invoice_money::dec("18")), QVariant::fromValue(invoice_money::dec("5")), m_product });
    // The code is added only if the database lacks it. The update that follows goes by code and
    // not by ID, so it reaches every 5102 row, whichever one the combo picks.
    if (data().count(u"CFOP"_s, u"CFOP = ?"_s, { u"5102"_s }) == 0)
        db().insert(u"CFOP"_s, u"ID_CFOP"_s, { { u"CFOP"_s, u"5102"_s }, { u"Gera_Receita"_s, true } });
    db().execute(u"UPDATE CFOP SET Impor_ICMS = ?, Aliq_ICMS = ?, Impor_IPI = ? WHERE CFOP = ?"_s,
        { true, QVariant::fromValue(invoice_money::dec("12")), false, u"5102"_s });
    openNewItem();
    choose(u"cbo_CFOP_Item"_s, u"5102"_s);
    EXPECT_TRUE(messageTexts().contains(u"Uma ou mais Aliquota(s) foram impostas."_s));
    EXPECT_EQ(text(u"txt_ICMS"_s), u"12"_s);
    // Typed so that the product's 5 is seen to replace it. IPI is not imposed, so the product's
    // rate wins there, while its ICMS of 18 gives way to the CFOP's 12.
    enter(u"txt_IPI"_s, u"1"_s);
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    EXPECT_EQ(text(u"txt_ICMS"_s), u"12"_s);
    EXPECT_EQ(text(u"txt_IPI"_s), u"5"_s);
}

TEST_F(InvoiceItemCodesTest, WithoutAWarehouseTheStockShownIsThatOfPrincipal)
{
    // MIN over no rows gives NULL, which toLongLong() turns into 0, and the warehouse is then
    // created. An existing one is reused, so no second Principal is added.
    qint64 principal = db().scalar(u"SELECT MIN(ID_ESTOQUE_DEPOSITO) FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ?"_s,
                               { u"Principal"_s })
                           .toLongLong();
    if (principal == 0)
        principal = data().warehouse(u"Principal"_s);
    // Different quantities tell the warehouses apart: 7,5 can only be Principal's and 3 only that
    // of Expedição.
    data().setStock(principal, m_product, "7.5");
    data().setStock(data().warehouse(u"Expedição"_s), m_product, "3");
    openNewItem();
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    EXPECT_EQ(testing_support::find<QLabel>(window(), u"lbl_Quant_Estoque"_s)->text(), u"Estoque / Depósito: 7,5"_s);
    choose(u"cbo_DepositoEstoque"_s, u"Expedição"_s);
    EXPECT_EQ(testing_support::find<QLabel>(window(), u"lbl_Quant_Estoque"_s)->text(), u"Estoque / Depósito: 3"_s);
}

TEST_F(InvoiceItemCodesTest, TypedPurchaseOrderIsAppendedOnceForANewItemOnly)
{
    openNewItem();
    enter(u"txt_InfAdProd"_s, u"Obs"_s);
    // The item number alone appends nothing: the order was not appended.
    enter(u"txt_ItemPedidoCliente"_s, u"10"_s);
    EXPECT_EQ(text(u"txt_InfAdProd"_s), u"Obs"_s);
    // A single Yes is queued, and leaving the order box uses it up.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    enter(u"txt_PedidoCliente"_s, u"4500"_s);
    EXPECT_EQ(text(u"txt_InfAdProd"_s), u"Obs - PedCli/Contrato: 4500"_s);
    enter(u"txt_ItemPedidoCliente"_s, u"10"_s);
    // The second order and item number are typed after both were appended, so the text must keep
    // 4500 and 10.
    enter(u"txt_PedidoCliente"_s, u"4501"_s);
    enter(u"txt_ItemPedidoCliente"_s, u"11"_s);
    EXPECT_EQ(text(u"txt_InfAdProd"_s), u"Obs - PedCli/Contrato: 4500 - Item: 10"_s);
    // Shows that the queued Yes was really used, so the text was appended after a question and not
    // without one.
    EXPECT_EQ(m_dialogs->pendingAnswers(), 0u);

    // Clearing the entry asks again; "Não" appends nothing. FECHAR over the typed entry asks
    // first; Yes leaves it.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    testing_support::click(window(), u"cmd_FecharAdicionarItem"_s);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Deseja sair sem salvar?"_s);
    openNewItem();
    // The entry was closed and opened anew, so the question comes again. After No, the item number
    // typed next must not be appended either.
    m_dialogs->answerMessage(platform::DialogAnswer::No);
    enter(u"txt_PedidoCliente"_s, u"4500"_s);
    enter(u"txt_ItemPedidoCliente"_s, u"10"_s);
    EXPECT_EQ(text(u"txt_InfAdProd"_s), QString());
}

TEST_F(InvoiceItemCodesTest, AStoredItemOpensWithTheInternalCodeAndAsksNothing)
{
    // The product gets an internal code that differs from the P-1 stored on the invoice item, so
    // the code box shows which of the two was used.
    db().update(u"ITEM"_s, u"ID_ITEM"_s, m_product, { { u"COD_INT_ITEM"_s, u"INT-1"_s } });
    // The item already carries purchase order 4500, so there is a number the window could ask
    // about when the box is left.
    data().invoiceItem(m_invoice, m_product, "2.5", 0, 0,
        { { u"COD_ITEM"_s, u"P-1"_s }, { u"N_PED_COMPRA_CLI"_s, u"4500"_s }, { u"VALOR_UNITARIO"_s, QVariant::fromValue(invoice_money::dec("10.5")) } });
    openItemsPage();
    ASSERT_EQ(itemList()->topLevelItemCount(), 1);
    doubleClickItem(0);
    ASSERT_FALSE(frame()->isHidden());
    EXPECT_EQ(text(u"cbo_Produtos_Codigo"_s), u"INT-1"_s);
    EXPECT_EQ(text(u"txt_Qtde"_s), u"2,50"_s);
    EXPECT_EQ(text(u"txt_ValorUnitario"_s), u"10,50"_s);
    EXPECT_EQ(text(u"cbo_Pedido"_s), u"0"_s);
    EXPECT_EQ(testing_support::find<QLabel>(window(), u"lbl_ID_Item"_s)->text().isEmpty(), false);
    // An edited item is never asked about its purchase order.
    leave(u"txt_PedidoCliente"_s);
    // Either no message was shown at all or the last one has another title. The empty check comes
    // first because back() needs at least one message.
    EXPECT_TRUE(m_dialogs->messages().empty() || m_dialogs->messages().back().title != u"Pedido Cliente"_s);
}

} // namespace
