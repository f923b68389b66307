// The sales order window's lists, filters, manual write-off and price lookup driven as a user
// would, on both engines.
#include "Form_PedidoVendasTestSupport.h"

#include "common/NullableValues.h"
#include "common/SearchCallbackProtocol.h"
#include "common/ui/LookupCombosTrade.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "sales/ui/PriceListLookupFrame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// Columns of the lists as the user reads them.
constexpr int kPedidoNumero = 1;
// The item number stands in column 1 of both item lists, while the remaining quantity sits in
// column 6 of one and column 8 of the other. Columns count from 0.
constexpr int kItemNumero = 1;
constexpr int kItemAFaturar = 6;   // ListV_PedidoItens
constexpr int kItemAEntregar = 8;  // LstV_PedidoVendasItens
constexpr int kItemFaturado = 10;  // LstV_PedidoVendasItens

// Adds to the sales order fixture the steps its list tests share: rows written straight to the
// database, lists read back as keys or texts, and ways to read a screen anew. What the database
// helpers write goes past the window, so a test refreshes or reopens the list before it looks for
// the effect.
class Form_PedidoVendasListTest : public sales_test::Form_PedidoVendasTest {
protected:
    // Without a date an invalid QDate goes through dateOrNull, which makes the order an undated
    // one. The order gets no items, so its total is listed as R$ 0,00.
    qint64 storedOrder(qint64 empresa, qint64 customer, std::optional<QDate> date, bool excluido = false)
    {
        return db().insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
            { { u"ID_EMPRESA"_s, empresa }, { u"ID_ENTIDADE"_s, customer }, { u"ID_FORMA_PGTO"_s, m_formaPgto },
                { u"Data_Pedido"_s, common::dateOrNull(date.value_or(QDate())) }, { u"EXCLUIDO"_s, excluido } });
    }

    // Replaces the delivered quantity, it does not add to it. The text is in SQL form, with a
    // point before the decimals, and must be a valid number because the parsed result is
    // dereferenced at once.
    void deliver(qint64 item, const char* quantity)
    {
        db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
            { QVariant::fromValue(*Decimal::fromSql(QString::fromLatin1(quantity))), item });
    }

    // Returns the row keys from top to bottom, so comparing the result checks the sorting as well
    // as the content. A list that is not found gives an empty result.
    std::vector<qint64> listedOrders()
    {
        auto* list = find<platform::ListView>(u"ListV_Pedido"_s);
        std::vector<qint64> keys;
        for (int row = 0; list && row < list->rowCount(); ++row)
            keys.push_back(list->key(row));
        return keys;
    }

    QString cell(const QString& list, int row, int column)
    {
        return find<platform::ListView>(list)->listModel()->text(row, column);
    }

    // Takes the whole row, so a comparison also notices an extra column or text in a cell that
    // should be empty.
    QStringList rowTexts(const QString& list, int row)
    {
        auto* view = find<platform::ListView>(list);
        QStringList texts;
        for (int column = 0; column < view->listModel()->columnCount(); ++column)
            texts << view->listModel()->text(row, column);
        return texts;
    }

    // Back on the list screen, the order picked again: both item lists are read anew.
    void reopen(qint64 order)
    {
        click(u"cmd_fechar_registro"_s);
        // The row is looked up by order number because its position depends on the other orders
        // listed.
        const int row = rowWith(u"ListV_Pedido"_s, kPedidoNumero, QString::number(order));
        ASSERT_GE(row, 0) << order;
        clickRow(u"ListV_Pedido"_s, row);
    }

    // Fills a combo of its own with the loader CARREGA_COMBO_ITENS_PEDIDO_VENDA, so the offer is
    // read from the database without opening another window.
    QStringList offeredToInvoicing(qint64 order)
    {
        platform::ComboBox combo;
        common::CARREGA_COMBO_ITENS_PEDIDO_VENDA(combo, order);
        QStringList numbers;
        for (int i = 0; i < combo.count(); ++i)
            numbers << combo.itemText(i);
        return numbers;
    }

    void reopenWindowOn(QDate day)
    {
        // The old window goes first and the day is set before the new one is built, since the new
        // window takes its period from the session's day.
        m_window.reset();
        m_session.session().DATA_SERVIDOR = day;
        m_window = std::make_unique<sales::Form_PedidoVendas>();
        m_window->show();
    }
};

TEST_F(Form_PedidoVendasListTest, PeriodRunsFromTheFirstOfThePreviousMonthToTheLoginDay)
{
    EXPECT_EQ(text(u"txt_DataInicial"_s), u"01/02/2024"_s);
    EXPECT_EQ(text(u"txt_DataFinal"_s), u"15/03/2024"_s);
    // January checks the step over the year's end: 10/01/2024 must give 01/12/2023 as the start,
    // not a month 0 of 2024.
    reopenWindowOn(QDate(2024, 1, 10));
    EXPECT_EQ(text(u"txt_DataInicial"_s), u"01/12/2023"_s);
    EXPECT_EQ(text(u"txt_DataFinal"_s), u"10/01/2024"_s);
    EXPECT_TRUE(text(u"cbo_SelecionaCliente"_s).isEmpty());
}

TEST_F(Form_PedidoVendasListTest, ListKeepsToThePeriodTheCustomerAndTheCompanysLiveOrders)
{
    const qint64 other = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, u"Cliente Beta Ltda"_s }, { u"CNPJ"_s, u"11222333000181"_s }, { u"Tipo_Cliente"_s, true } });
    // The dates sit on the edges of the period 01/02/2024 to 15/03/2024: 31 January falls just
    // outside, 1 February and 15 March are its first and last days and both must be listed.
    const qint64 before = storedOrder(m_empresa, m_customer, QDate(2024, 1, 31));
    const qint64 first = storedOrder(m_empresa, m_customer, QDate(2024, 2, 1));
    const qint64 beta = storedOrder(m_empresa, other, QDate(2024, 3, 15));
    const qint64 undated = storedOrder(m_empresa, m_customer, std::nullopt);
    // This order and the next are dated inside the period, so just the company and the EXCLUIDO
    // flag can keep them out.
    storedOrder(m_otherEmpresa, m_customer, QDate(2024, 3, 1));
    storedOrder(m_empresa, m_customer, QDate(2024, 3, 1), true);

    click(u"cmd_AtualizaList"_s);
    EXPECT_EQ(listedOrders(), (std::vector<qint64> { beta, first }));
    const int row = rowWith(u"ListV_Pedido"_s, kPedidoNumero, QString::number(first));
    ASSERT_GE(row, 0);
    EXPECT_EQ(rowTexts(u"ListV_Pedido"_s, row),
        (QStringList { QString::number(first), QString::number(first), u"01/02/2024"_s, u"Cliente Alfa S/A"_s, u"12.345.678/0001-99"_s,
            u"30 DIAS"_s, QString(), QString(), u"R$ 0,00"_s }));

    // Without a start date the order of 31 January comes back, and so does the undated one, which
    // the full period had left out.
    type(u"txt_DataInicial"_s, QString());
    click(u"cmd_AtualizaList"_s);
    EXPECT_EQ(listedOrders(), (std::vector<qint64> { undated, beta, first, before }));
    // 31 February is no real date. The list treats it like an empty start box and shows the same
    // four orders.
    type(u"txt_DataInicial"_s, u"31/02/2024"_s);
    click(u"cmd_AtualizaList"_s);
    EXPECT_EQ(listedOrders(), (std::vector<qint64> { undated, beta, first, before }));

    auto& search = common::searchProtocol(common::SearchKind::Partner);
    ASSERT_TRUE(search.hasReceiver(u"Form_PedidoVendas_Pesquisa"_s));
    // The opener tag selects who receives the partner found, so it must be set before deliver().
    // This tag leads to the list's customer filter, and the list is read anew without a click on
    // cmd_AtualizaList.
    search.setOpenerTag(u"Form_PedidoVendas_Pesquisa"_s);
    ASSERT_EQ(search.deliver(other), common::SearchCallbackProtocol::Delivery::Delivered);
    EXPECT_EQ(text(u"cbo_SelecionaCliente"_s), u"Cliente Beta Ltda - 11.222.333/0001-81"_s);
    EXPECT_EQ(listedOrders(), (std::vector<qint64> { beta }));
    EXPECT_TRUE(text(u"txt_Entidade"_s).isEmpty()) << "the filter is not the order's customer";

    type(u"cbo_SelecionaCliente"_s, QString());
    EXPECT_EQ(listedOrders(), (std::vector<qint64> { undated, beta, first, before }));
}

TEST_F(Form_PedidoVendasListTest, WriteOffClosesWhatIsStillToDeliverAndLeavesWhatIsToInvoice)
{
    const qint64 id = saveNewOrder();
    // Item 1 gets 4 of 10 delivered, item 2 gets 12 of 10, and item 3 is deleted, which gives one
    // open, one overdelivered and one dead line.
    const qint64 partly = addItem(u"10"_s, u"2"_s);
    const qint64 over = addItem(u"10"_s, u"1"_s);
    const qint64 gone = addItem(u"3"_s, u"1"_s);
    deliver(partly, "4");
    deliver(over, "12");
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET EXCLUIDO = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { true, gone });
    click(u"cmd_FecharAdicionarItem"_s);
    reopen(id);

    const QString itens = u"ListV_PedidoItens"_s;
    ASSERT_EQ(find<platform::ListView>(itens)->rowCount(), 2) << "the deleted item is not listed";
    // Ordered less delivered: 10 - 4 = 6 for item 1 and 10 - 12 = -2 for item 2. This list shows
    // the negative rest as it is, and invoicing is offered just the item with something left.
    EXPECT_EQ(cell(itens, rowWith(itens, kItemNumero, u"1"_s), kItemAFaturar), u"6"_s);
    EXPECT_EQ(cell(itens, rowWith(itens, kItemNumero, u"2"_s), kItemAFaturar), u"-2"_s);
    EXPECT_EQ(offeredToInvoicing(id), (QStringList { u"1"_s }));

    doubleClickRow(u"ListV_Pedido"_s, rowWith(u"ListV_Pedido"_s, kPedidoNumero, QString::number(id)));
    const QString lista = u"LstV_PedidoVendasItens"_s;
    ASSERT_EQ(find<platform::ListView>(lista)->rowCount(), 2);
    const int partlyRow = rowWith(lista, kItemNumero, u"1"_s);
    // The order's own list counts the same 6 for item 1 but shows 0, not -2, for the overdelivered
    // item. The invoiced column is a value: 4 delivered at 2 each make 8,00.
    EXPECT_EQ(cell(lista, partlyRow, kItemAEntregar), u"6"_s);
    EXPECT_EQ(cell(lista, partlyRow, kItemFaturado), u"8,00"_s);
    EXPECT_EQ(cell(lista, rowWith(lista, kItemNumero, u"2"_s), kItemAEntregar), u"0"_s);

    const qsizetype shown = messageTexts().size();
    click(u"cmd_baixa_manual"_s); // no row chosen: nothing is asked
    EXPECT_EQ(messageTexts().size(), shown);
    // Ordered are 10 x 2 + 10 x 1 = 30, without the deleted item. Invoiced are 4 x 2 + 12 x 1 =
    // 20, which leaves 10.
    const Decimal saldo = order(id)->decimal(u"Valor_Total_Saldo"_s);
    EXPECT_EQ(saldo, Decimal::fromInt(10)) << "30 ordered, 8 + 12 invoiced";

    clickRow(lista, partlyRow);
    m_dialogs->answerMessage(DialogAnswer::No);
    click(u"cmd_baixa_manual"_s);
    EXPECT_EQ(lastMessage(), u"Item Número: 1\n\nAtenção!! Deseja realmente baixar esse Item ?"_s);
    EXPECT_EQ(item(partly)->decimal(u"Baixado_Manualmente"_s), Decimal());

    // The row is looked up and clicked again, so the test does not rely on the selection outliving
    // the previous question.
    clickRow(lista, rowWith(lista, kItemNumero, u"1"_s));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_baixa_manual"_s);
    // The write-off stores the quantity still open, 10 - 4 = 6, in a field of its own. The
    // delivered quantity is not what closes the item.
    EXPECT_EQ(item(partly)->decimal(u"Baixado_Manualmente"_s), Decimal::fromInt(6));
    EXPECT_EQ(cell(lista, rowWith(lista, kItemNumero, u"1"_s), kItemAEntregar), u"0"_s);
    EXPECT_TRUE(offeredToInvoicing(id).isEmpty());
    EXPECT_EQ(order(id)->decimal(u"Valor_Total_Saldo"_s), saldo) << "the totals ignore write-offs";

    clickRow(lista, rowWith(lista, kItemNumero, u"2"_s));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_baixa_manual"_s);
    // The question comes first and is answered Yes. The refusal follows as the last message,
    // because 10 - 12 leaves nothing to write off, and the field stays at zero.
    EXPECT_EQ(lastMessage(), u"Item sem saldo a baixar."_s);
    EXPECT_EQ(lastTitle(), u"ATENÇÃO"_s);
    EXPECT_EQ(item(over)->decimal(u"Baixado_Manualmente"_s), Decimal());

    reopen(id);
    // This column subtracts deliveries but not write-offs, so it still says 6 although the item is
    // no longer offered to invoicing.
    EXPECT_EQ(cell(itens, rowWith(itens, kItemNumero, u"1"_s), kItemAFaturar), u"6"_s);
}

TEST_F(Form_PedidoVendasListTest, ItemsOfTheOrderOnTheListScreenOpenInOneDoubleClick)
{
    const qint64 first = saveNewOrder();
    addItem(u"2"_s, u"3"_s);
    click(u"cmd_FecharAdicionarItem"_s);
    click(u"cmd_fechar_registro"_s);
    const qint64 second = saveNewOrder();
    addItem(u"5"_s, u"7"_s);
    click(u"cmd_FecharAdicionarItem"_s);
    reopen(first);
    EXPECT_EQ(find<platform::ListView>(u"ListV_PedidoItens"_s)->rowCount(), 1);
    click(u"cmd_AtualizaList"_s);
    EXPECT_EQ(find<platform::ListView>(u"ListV_PedidoItens"_s)->rowCount(), 0) << "a refresh empties the item list";
    auto* pedidos = find<platform::ListView>(u"ListV_Pedido"_s);
    pedidos->setFocus();
    // The current row is set directly and the move is made with a real key press, since the test
    // is about the keyboard loading an order as a click does.
    pedidos->setCurrentIndex(pedidos->model()->index(rowWith(u"ListV_Pedido"_s, kPedidoNumero, QString::number(first)), 1));
    QTest::keyClick(pedidos, Qt::Key_Up); // newest first: up from the first order reaches the second
    EXPECT_EQ(pedidos->currentKey(), second);
    // The total tells the orders apart: 5 x 7 = 35,00 for the second, against 2 x 3 = 6,00 for the
    // first.
    EXPECT_EQ(text(u"txt_TT_vl_pedido_Venda"_s), u"35,00"_s) << "the key loads the order it reached";
    EXPECT_EQ(find<platform::ListView>(u"ListV_PedidoItens"_s)->rowCount(), 1);

    clickRow(u"ListV_Pedido"_s, rowWith(u"ListV_Pedido"_s, kPedidoNumero, QString::number(second)));
    // One double click passes over the order's list screen and opens the header together with the
    // frame of that item.
    doubleClickRow(u"ListV_PedidoItens"_s, 0);
    EXPECT_FALSE(find<QWidget>(u"Frame_Pedidos"_s)->isVisible());
    EXPECT_TRUE(find<QWidget>(u"Frame_AdicionarItens"_s)->isVisible());
    EXPECT_EQ(text(u"txt_NumeroPedido"_s), QString::number(second));
    EXPECT_EQ(text(u"txt_Quantidade"_s), u"5,00"_s) << "a stored quantity shows as stored";
    EXPECT_FALSE(find<QPushButton>(u"cmd_SalvarPedidoVendas"_s)->isEnabled());
}

TEST_F(Form_PedidoVendasListTest, PriceLookupShowsValidPricesAndChangesNothingInTheItem)
{
    const qint64 lista = db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, { { u"ID_EMPRESA"_s, m_empresa } });
    const auto price = [&](const char* value, QDate validity) {
        db().insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
            { { u"ID_LISTA_PRECO"_s, lista }, { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, m_product },
                { u"Valor_Unitario"_s, QVariant::fromValue(*Decimal::fromSql(QString::fromLatin1(value))) },
                { u"Dt_Vigencia"_s, validity } });
    };
    // Two prices of the same product, one dated the login day and one the day before. Just the
    // first may appear, which the single row with 12,50 proves.
    price("12.5", QDate(2024, 3, 15));
    price("11", QDate(2024, 3, 14));
    saveNewOrder();
    pick(u"cbo_Produtos"_s, u"PARAFUSO M8"_s);
    type(u"txt_Quantidade"_s, u"3"_s);
    type(u"txt_ValorUnitario"_s, u"9,9"_s);

    auto* frame = find<sales::PriceListLookupFrame>(u"frm_Lista_Precos"_s);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    click(u"cmd_abrir_lista_precos"_s);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), u"Lista de Preços.      Produtos e Preços com data de vigência até o dia de: 15/03/2024"_s);
    const QString precos = u"lstv_Produtos_Lista_Preco"_s;
    ASSERT_EQ(find<platform::ListView>(precos)->rowCount(), 1);
    EXPECT_EQ(cell(precos, 0, 2), u"PARAFUSO M8"_s);
    EXPECT_EQ(cell(precos, 0, 3), u"R$ 12,50"_s);
    EXPECT_EQ(cell(precos, 0, 4), u"15/03/2024"_s);

    doubleClickRow(precos, 0);
    // The double click copies neither product nor price: the unit value stays at the 9,9 that was
    // typed, not 12,50, and no item row is written.
    EXPECT_EQ(text(u"cbo_Produtos"_s), u"PARAFUSO M8"_s);
    EXPECT_EQ(text(u"txt_Quantidade"_s), u"3"_s);
    EXPECT_EQ(text(u"txt_ValorUnitario"_s), u"9,9"_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS"_s).toLongLong(), 0);

    m_dialogs->answerMessage(DialogAnswer::Yes); // leaving the item picked and typed, not stored
    click(u"cmd_FecharAdicionarItem"_s);
    EXPECT_FALSE(frame->isVisible()) << "closing the item frame closes the lookup";
}

} // namespace
