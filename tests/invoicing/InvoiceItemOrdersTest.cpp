// Sales-order lines taken into the invoice's items inside the real window: a line picked in
// the order combos fills the entry and runs the whole tax chain, and the order frame's
// add-all stores every open line at once or nothing.
#include "FaultInjection.h"
#include "InvoiceItemWindowFixture.h"

#include "platform/text/NumberFormat.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;

namespace {

// Each test puts its own lines on one order of the fixture's customer, then works the window
// through the helpers below and reads the outcome from the boxes, the recorded dialogs and the
// database.
class InvoiceItemOrdersTest : public InvoiceItemWindowTest {
protected:
    InvoiceItemOrdersTest()
    {
        // The order has to exist before line() is called, since its rows carry the order's id.
        m_order = data().order(m_customer);
        // The reference data may hold the code already; the item stores the row its text names.
        m_cfop = makeInvoiceFromAModel();
    }

    // A line of the order for the product at 12,50 with ICMS 18 and IPI 10.
    qint64 line(int numItem, const char* quantidade, const char* entregue, const char* baixado, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values { { u"ID_ITEM"_s, m_product }, { u"Valor_Unitario"_s, QVariant::fromValue(invoice_money::dec("12.50")) },
            { u"ALIQ_ICMS"_s, QVariant::fromValue(invoice_money::dec("18")) }, { u"ALIQ_IPI"_s, QVariant::fromValue(invoice_money::dec("10")) } };
        // The extra columns are joined to the fixed ones; the tests pass only columns not set
        // above, the purchase order, its item number and the contract.
        values.insert(values.end(), more.begin(), more.end());
        return data().orderLine(m_order, numItem, quantidade, entregue, baixado, values);
    }

    void pickLine(const QString& numItem)
    {
        // The order goes first because the second combo lists the lines of the order chosen.
        // Picking a line with a purchase order opens a question at once, so a test must have its
        // answer ready before it calls this.
        choose(u"cbo_Pedido"_s, QString::number(m_order));
        choose(u"cbo_Item_pedido"_s, numItem);
    }

    // The boxes a tax chain writes, to compare before and after a run.
    QStringList chainBoxes()
    {
        QStringList texts;
        // Each text carries the name of its box, so a failed comparison shows which box moved.
        for (const QString& name : { u"txt_ValorTotal"_s, u"txt_BaseCalcICMSItem"_s, u"txt_ValICMSItem"_s, u"txt_BC_IPI_Item"_s,
                 u"txt_vl_IPI_Item"_s, u"txt_BC_PIS_Item"_s, u"txt_vl_PIS_Item"_s, u"txt_vl_BC_COFINS_Item"_s, u"txt_vl_COFINS_Item"_s,
                 u"txt_CalcICMSSubstitItem"_s, u"txt_ValICMSSubstitItem"_s })
            texts << name + u'=' + text(name);
        return texts;
    }

    void addAll()
    {
        // Leaves the order frame open with the order chosen, so a test can run the adding again by
        // pressing cmd_add_todos_itens alone.
        openItemsPage();
        press(u"cmd_add_Itens_Pedido"_s);
        choose(u"cbo_busca_ped_venda"_s, QString::number(m_order));
        press(u"cmd_add_todos_itens"_s);
    }

    QVariant invoiceTotal()
    {
        // Read from the stored invoice and not from the window, and returned as it comes, so that
        // a test can compare it before and after a failed run.
        return db().scalar(u"SELECT TT_VALOR_NOTA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    }

    qint64 m_order = 0;
    qint64 m_cfop = 0;
};

TEST_F(InvoiceItemOrdersTest, APickedLineProposesItsOpenQuantityAndAppendsThePurchaseOrder)
{
    // The proposed quantity is 10 ordered less 4 delivered, so 6; the 3 in baixado does not lower
    // it.
    line(1, "10", "4", "3",
        { { u"Pedido_Cliente"_s, u"4500"_s }, { u"N_Item_Pedido_Cliente"_s, u"10"_s }, { u"Contrato"_s, u"CT-9"_s } });
    openNewItem();
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    pickLine(u"1"_s);
    EXPECT_EQ(text(u"txt_Qtde"_s), u"6,0000"_s);
    EXPECT_EQ(text(u"cbo_Produtos"_s), u"Produto P-1"_s);
    EXPECT_EQ(text(u"txt_PedidoCliente"_s), u"4500"_s);
    ASSERT_FALSE(m_dialogs->messages().empty());
    const auto& question = m_dialogs->messages().back();
    EXPECT_EQ(question.text, u"Deseja inserir o Pedido do Cliente nas Informações Adicionais?"_s);
    EXPECT_EQ(question.title, u"Pedido Cliente"_s);
    EXPECT_EQ(question.defaultButton, 2);
    // Contract, purchase order and its item number are joined in this order. A line without the
    // item number ends after 4500, as the save test below shows.
    EXPECT_EQ(text(u"txt_InfAdProd"_s), u"CT-9 - PedCli/Contrato: 4500 - Item: 10"_s);

    // Leaving the purchase-order boxes again appends nothing more.
    leave(u"txt_PedidoCliente"_s);
    leave(u"txt_ItemPedidoCliente"_s);
    EXPECT_EQ(text(u"txt_InfAdProd"_s), u"CT-9 - PedCli/Contrato: 4500 - Item: 10"_s);

    // 7 is above the 6 still open and brings the alert; the 6 entered next is exactly the limit
    // and must bring none.
    enter(u"txt_Qtde"_s, u"7"_s);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Quantidade acima da Quantidade disponível no pedido"_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"ALERTA."_s);
    // Messages pile up over the whole test, so silence is shown by a count that does not grow.
    const auto asked = m_dialogs->messages().size();
    enter(u"txt_Qtde"_s, u"6"_s);
    EXPECT_EQ(m_dialogs->messages().size(), asked);
}

TEST_F(InvoiceItemOrdersTest, NoToThePurchaseOrderQuestionKeepsTheContractAlone)
{
    line(1, "10", "0", "0", { { u"Pedido_Cliente"_s, u"4500"_s }, { u"Contrato"_s, u"CT-9"_s } });
    openNewItem();
    // The answer decides about the purchase order only; the contract is written into the text
    // without being asked about.
    m_dialogs->answerMessage(platform::DialogAnswer::No);
    pickLine(u"1"_s);
    EXPECT_EQ(text(u"txt_InfAdProd"_s), u"CT-9"_s);
}

TEST_F(InvoiceItemOrdersTest, APickRunsTheWholeChainAndAgainChangesNothing)
{
    // 13 less 3 delivered leaves 10 at 12,50, so 125,00 with an IPI of 12,50. ICMS at 18 % is
    // 22,50 on 125 and 24,75 on 137,50.
    line(1, "13", "3", "0");
    struct Case {
        const char* consumer;
        const char* icmsBase;
        const char* icms;
    };
    // A final consumer's ICMS base takes the IPI.
    const Case cases[] = { { "0 - Normal", "125", "22,50" }, { "1 - Consumidor Final", "137,5", "24,75" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consumer);
        // Changed in the database before the entry opens, because the new item takes its consumer
        // text from the invoice.
        db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET CONSUMIDOR_FINAL = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
            { QString::fromLatin1(c.consumer), m_invoice });
        openNewItem();
        // Stops the test here if the entry shows another consumer, as the figures below would then
        // belong to the other case.
        ASSERT_EQ(text(u"cbo_consumidor_final"_s), QString::fromLatin1(c.consumer));
        pickLine(u"1"_s);
        EXPECT_EQ(text(u"cbo_Produtos"_s), u"Produto P-1"_s);
        EXPECT_EQ(text(u"txt_Qtde"_s), u"10,0000"_s);
        EXPECT_EQ(text(u"txt_ValorTotal"_s), u"125,00"_s);
        EXPECT_EQ(text(u"txt_vl_IPI_Item"_s), u"12,50"_s);
        EXPECT_EQ(text(u"txt_BaseCalcICMSItem"_s), QString::fromLatin1(c.icmsBase));
        EXPECT_EQ(text(u"txt_ValICMSItem"_s), QString::fromLatin1(c.icms));
        EXPECT_EQ(text(u"cbo_CFOP_Item"_s), u"5102"_s);

        // A second pick of the same line, and leaving a value box, leave every box as it was.
        const QStringList before = chainBoxes();
        // Choosing the same line again must refill and recompute from the order line, not add to
        // what the boxes hold.
        choose(u"cbo_Item_pedido"_s, u"1"_s);
        EXPECT_EQ(chainBoxes(), before);
        leave(u"txt_ValorUnitario"_s);
        EXPECT_EQ(chainBoxes(), before);

        // Emptying the line empties the product part.
        typeInCombo(u"cbo_Item_pedido"_s, QString());
        EXPECT_EQ(text(u"cbo_Produtos"_s), QString());
        EXPECT_EQ(text(u"txt_Qtde"_s), QString());
        // The order picked is still shown: leaving it is asked first.
        m_dialogs->answerMessage(platform::DialogAnswer::Yes);
        // Closes the entry so that the next consumer starts from a newly opened item.
        testing_support::click(window(), u"cmd_FecharAdicionarItem"_s);
    }
}

TEST_F(InvoiceItemOrdersTest, AnItemSavedEditedAndDeletedInTheWindowMovesStockAndOrderLine)
{
    // Follows one line of 10 through saving 5, changing it to 3 and deleting the item. The stock
    // goes 20, 15, 17, 20 and the delivered quantity 5, 3, 0, both always telling the same story.
    const qint64 orderLine = line(1, "10", "0", "0", { { u"Pedido_Cliente"_s, u"4500"_s }, { u"Contrato"_s, u"CT-9"_s } });
    const qint64 warehouse = data().warehouse(u"Expedição"_s);
    data().setStock(warehouse, m_product, "20");
    // The product brings none of these codes, and the entry needs them for a save. They are typed
    // again before the second save.
    const auto typeCombos = [this] {
        for (const QString& name : { u"cbo_NCM"_s, u"cbo_CRT"_s, u"cbo_OrigemMP"_s, u"cbo_CST_ICMS"_s, u"cbo_CST_IPI"_s, u"cbo_CELI"_s,
                 u"cbo_CST_PIS"_s, u"cbo_CST_COFINS"_s })
            typeInCombo(name, u"X"_s);
    };
    openNewItem();
    m_dialogs->answerMessage(platform::DialogAnswer::Yes); // the purchase order into the additional information
    pickLine(u"1"_s);
    choose(u"cbo_DepositoEstoque"_s, u"Expedição"_s);
    // Less than the 10 proposed: the order line must record what was really invoiced, not its open
    // quantity.
    enter(u"txt_Qtde"_s, u"5"_s);
    typeCombos();
    press(u"cmd_SalvarItem"_s);
    // Checked first so that a refused save shows its messages and not just a missing row.
    ASSERT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    EXPECT_TRUE(frame()->isHidden());
    ASSERT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 1);
    const auto stored = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS"_s);
    EXPECT_EQ(stored->int64(u"ID_PEDIDO_VENDA_ITEM"_s), orderLine);
    EXPECT_EQ(stored->text(u"InfAdProd"_s), u"CT-9 - PedCli/Contrato: 4500"_s);
    EXPECT_EQ(stored->int64(u"ID_CFOP"_s), m_cfop);
    EXPECT_EQ(data().stock(warehouse, m_product), invoice_money::dec("15"));
    EXPECT_EQ(data().movementCount(warehouse, m_product), 1);
    EXPECT_EQ(data().delivered(orderLine), invoice_money::dec("5"));
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s), 1);
    ASSERT_EQ(itemList()->topLevelItemCount(), 1);
    // The header shown again carries the item's change.
    EXPECT_EQ(text(u"txt_Alteracao_Itens"_s),
        stored->text(u"USUARIO_ULT_ALT"_s) + u" No dia : "_s + stored->date(u"DATA_ULT_ALT"_s).toString(u"dd/MM/yyyy"_s) + u" as "_s
            + stored->time(u"HORA_ULT_ALT"_s).toString(u"hh:mm:ss"_s));
    EXPECT_FALSE(stored->text(u"USUARIO_ULT_ALT"_s).isEmpty());

    doubleClickItem(0);
    ASSERT_FALSE(frame()->isHidden());
    EXPECT_EQ(text(u"txt_Qtde"_s), u"5,00"_s) << "a stored quantity shows as stored";
    EXPECT_EQ(text(u"cbo_CFOP_Item"_s), u"5102"_s);
    EXPECT_EQ(text(u"cbo_DepositoEstoque"_s), u"Expedição"_s);
    enter(u"txt_Qtde"_s, u"3"_s);
    typeCombos();
    press(u"cmd_SalvarItem"_s);
    ASSERT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 1);
    EXPECT_EQ(data().stock(warehouse, m_product), invoice_money::dec("17"));
    // The change adds two movements to the first, one giving back the 5 and one taking the 3;
    // earlier movements are kept, and the stock comes to 20 - 3 = 17.
    EXPECT_EQ(data().movementCount(warehouse, m_product), 3);
    EXPECT_EQ(data().delivered(orderLine), invoice_money::dec("3"));

    // The delete button works on the list's current item, so it is set first, and the confirmation
    // is answered in advance.
    testing_support::find<QTreeWidget>(window(), u"LstV_NFItens"_s)->setCurrentItem(itemList()->topLevelItem(0));
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    press(u"cmd_excluir_item"_s);
    EXPECT_TRUE(messageTexts().contains(u"Deseja realmente Excluir esse Item da NFe?"_s));
    EXPECT_EQ(data().stock(warehouse, m_product), invoice_money::dec("20"));
    // Deleting gives the 3 back with a fourth movement instead of removing the earlier ones.
    EXPECT_EQ(data().movementCount(warehouse, m_product), 4);
    EXPECT_EQ(data().delivered(orderLine), invoice_money::dec("0"));
    // The row stays in the table, marked as deleted, while the list in the window no longer shows
    // it.
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"EXCLUIDO = ?"_s, { true }), 1);
    EXPECT_EQ(itemList()->topLevelItemCount(), 0);
    // A total that cannot be read as a number counts as zero here too.
    EXPECT_EQ(platform::Decimal::fromVariant(invoiceTotal()).value_or(platform::Decimal()), invoice_money::dec("0"));
}

TEST_F(InvoiceItemOrdersTest, AddAllStoresEveryOpenLineWithTheModelsCfopAndTotalsOnce)
{
    const qint64 a = line(1, "10", "4", "3");
    const qint64 b = line(2, "2", "0", "0");
    const qint64 c = line(3, "5", "1", "0");
    line(4, "10", "6", "4");  // nothing left to deliver
    line(5, "10", "12", "0"); // delivered beyond the order
    // There is stock enough for all lines, so the absence of movements checked below comes from
    // the items having no warehouse.
    data().setStock(data().warehouse(), m_product, "20");
    // The company's PIS and COFINS rates, which a new item takes as ADICIONAR gives them.
    const qint64 company = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s,
        { { u"ID_ENTIDADE"_s, 0 }, { u"ALIQ_PIS"_s, QVariant::fromValue(invoice_money::dec("1.65")) }, { u"ALIQ_COFINS"_s, QVariant::fromValue(invoice_money::dec("7.6")) } });
    // The rates count only if the new row gets the id the invoice data uses for its company;
    // another id would leave the tax checks below without a basis.
    ASSERT_EQ(company, InvoiceMoneyData::kCompany);
    addAll();
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    // The run says what it did not do.
    const QString withoutWarehouse = u"Itens adicionados sem depósito: estoque e saldo do pedido não foram baixados."_s;
    EXPECT_EQ(messageTexts().count(withoutWarehouse), 1) << messageTexts().join(u'|').toStdString();

    // Ordered by id, which follows the order of storing, so the rows can be matched to the
    // expected lines one by one.
    auto rows = db().select(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM"_s);
    struct Expected {
        qint64 line;
        const char* numItem;
        const char* quantity;
    };
    // Quantities are ordered less delivered: 10 - 4 = 6, 2 - 0 = 2 and 5 - 1 = 4. As in a single
    // pick, the 3 in baixado of the first line is not taken off.
    const Expected expected[] = { { a, "1", "6" }, { b, "2", "2" }, { c, "3", "4" } };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.numItem);
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.int64(u"ID_PEDIDO_VENDA_ITEM"_s), e.line);
        EXPECT_EQ(rows.int64(u"ID_PEDIDO_VENDA"_s), m_order);
        EXPECT_EQ(rows.text(u"NUM_ITEM"_s), QString::fromLatin1(e.numItem));
        EXPECT_EQ(rows.decimal(u"QUANTIDADE"_s), invoice_money::dec(e.quantity));
        EXPECT_EQ(rows.int64(u"ID_CFOP"_s), m_cfop);
        EXPECT_EQ(rows.int64(u"ID_ESTOQUE_DEPOSITO"_s), 0);
        EXPECT_EQ(rows.decimal(u"VALOR_SUBTOTAL"_s), invoice_money::dec(e.quantity) * invoice_money::dec("12.50"));
        // 1.25 is the 10 % IPI on one unit at 12.50, so 6 units carry 7.50.
        EXPECT_EQ(rows.decimal(u"VALOR_IPI"_s), (invoice_money::dec(e.quantity) * invoice_money::dec("1.25")).rounded(2));
        // Their base is the sale less its ICMS (18 %).
        const platform::Decimal base = invoice_money::dec(e.quantity) * invoice_money::dec("12.50") * invoice_money::dec("0.82");
        EXPECT_EQ(rows.decimal(u"ALIQ_PIS"_s), invoice_money::dec("1.65"));
        EXPECT_EQ(rows.decimal(u"ALIQ_COFINS"_s), invoice_money::dec("7.6"));
        EXPECT_EQ(rows.decimal(u"VALOR_BC_PIS"_s), base);
        // For the first line the base is 75 x 0.82 = 61.50; PIS comes to 1.01475 and is stored as
        // 1.01, COFINS to 4.674 and is stored as 4.67.
        EXPECT_EQ(rows.decimal(u"VALOR_PIS"_s), (base * invoice_money::dec("0.0165")).rounded(2));
        EXPECT_EQ(rows.decimal(u"VALOR_COFINS"_s), (base * invoice_money::dec("0.076")).rounded(2));
    }
    EXPECT_FALSE(rows.next());
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s), 0);
    EXPECT_EQ(data().count(u"ESTOQUE_MOVIMENTOS"_s), 0);
    // Without a warehouse the order's balance stays as it was, 4 and 0, which is what the message
    // tells the user.
    EXPECT_EQ(data().delivered(a), invoice_money::dec("4"));
    EXPECT_EQ(data().delivered(b), invoice_money::dec("0"));
    // 12 units at 12,50 with IPI 10 %.
    EXPECT_EQ(platform::Decimal::fromVariant(invoiceTotal()), std::optional(invoice_money::dec("165")));
    EXPECT_EQ(itemList()->topLevelItemCount(), 3);

    // The lines are on the invoice now: a second run adds nothing, and says nothing.
    press(u"cmd_add_todos_itens"_s);
    // The delivered quantities have not moved, so the lines still look open by their balance;
    // being on this invoice is what keeps them out. The message count stays at 1 from the first
    // run.
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 3);
    EXPECT_EQ(messageTexts().count(withoutWarehouse), 1);
}

TEST_F(InvoiceItemOrdersTest, AFailureAtAnyLineStoresNone)
{
    line(1, "10", "0", "0");
    line(2, "10", "0", "0");
    line(3, "10", "0", "0");
    openItemsPage();
    for (const char* failing : { "2", "3" }) {
        SCOPED_TRACE(failing);
        const QVariant totalBefore = invoiceTotal();
        // Errors add up over both rounds, so the check below asks for exactly one more than
        // before.
        const auto asked = errors().size();
        testing_support::failWritesOf(db(), u"NOTA_FISCAL_SAIDA_ITENS"_s, u"INSERT"_s, u"NEW.NUM_ITEM = "_s + QString::fromLatin1(failing));
        addAll();
        // Lifted before the checks, so that the next round starts with no failure but its own.
        testing_support::stopFailingWritesOf(db(), u"NOTA_FISCAL_SAIDA_ITENS"_s);
        ASSERT_EQ(errors().size(), asked + 1) << messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(errors().back().startsWith(u"Não foi possível adicionar os itens do pedido"_s)) << errors().back().toStdString();
        EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 0);
        // The total must match its value before the run, so nothing of the undone items remains in
        // the header.
        EXPECT_EQ(invoiceTotal(), totalBefore);
        EXPECT_EQ(itemList()->topLevelItemCount(), 0);
    }

    // The same run goes through once the database accepts it.
    press(u"cmd_add_todos_itens"_s);
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 3);
}

TEST_F(InvoiceItemOrdersTest, AddAllRefusesWhileAStoredItemIsOpen)
{
    line(1, "10", "0", "0");
    data().invoiceItem(m_invoice, m_product, "1", 0);
    openItemsPage();
    // Opens the stored item for editing, which is the state that the adding has to refuse.
    doubleClickItem(0);
    ASSERT_FALSE(frame()->isHidden());
    // The steps of addAll without opening the items page again, as the page is already shown with
    // the item's entry on it.
    press(u"cmd_add_Itens_Pedido"_s);
    choose(u"cbo_busca_ped_venda"_s, QString::number(m_order));
    press(u"cmd_add_todos_itens"_s);
    // The refusal is the only error given, and the row count below shows that just the item stored
    // beforehand is there.
    EXPECT_EQ(errors(), QStringList { u"Salve ou feche o item em edição antes de adicionar os itens do pedido."_s });
    EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 1);
}

} // namespace
