// The sales order window driven as a user would, on both engines.
#include "FaultInjection.h"
#include "Form_PedidoVendasTestSupport.h"
#include "ScreenCheck.h"

#include <QApplication>

#include "common/SearchCallbackProtocol.h"
#include "DecimalText.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelRoom.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// Drives the sales order window through its boxes, buttons and dialogs, and checks the outcome
// both on screen and in the rows of PEDIDO_VENDA and PEDIDO_VENDA_ITENS. Saving a header leaves
// the item frame open, so a test can add items at once and then closes the item frame, and after
// it the record, to get back to the list. The answer to a question is queued before the click that
// raises it. Deliveries, planning marks and edits by other stations are written straight to the
// database, to see how the window meets data that changed behind it.
constexpr int kItemNumberColumn = 1;

using testing_support::dec;

using sales_test::Form_PedidoVendasTest;

TEST_F(Form_PedidoVendasTest, HeaderNeedsACustomerAndARealDateAndTakesThePartnersPaymentForm)
{
    click(u"cmd_NovoRegistro"_s);
    // A new order proposes the session's day as its date.
    EXPECT_EQ(text(u"txt_DataPedido"_s), u"15/03/2024"_s);
    click(u"cmd_SalvarPedidoVendas"_s);
    EXPECT_EQ(lastMessage(), u"Selecione um Cliente"_s);
    EXPECT_EQ(lastTitle(), u"ERRO."_s);

    // The tag decides where the partner goes. This one fills the customer of the order and, with
    // it, the payment form stored for that partner.
    common::searchProtocol(common::SearchKind::Partner).setOpenerTag(u"Form_PedidoVendas"_s);
    ASSERT_EQ(common::searchProtocol(common::SearchKind::Partner).deliver(m_customer), common::SearchCallbackProtocol::Delivery::Delivered);
    EXPECT_EQ(text(u"txt_Entidade"_s), u"Cliente Alfa S/A - 12.345.678/0001-99"_s);
    EXPECT_EQ(text(u"cbo_FormaPagamento"_s), u"30 DIAS"_s);

    // The text has the right shape, DD/MM/AAAA, but February has no 31st day. The header is
    // refused and no row is written.
    type(u"txt_DataPedido"_s, u"31/02/2024"_s);
    click(u"cmd_SalvarPedidoVendas"_s);
    EXPECT_EQ(lastMessage(), u"Adicione uma data do tipo DD/MM/AAAA no campo Dt. Pedido."_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA"_s).toLongLong(), 0);

    type(u"txt_DataPedido"_s, u"15/03/2024"_s);
    click(u"cmd_SalvarPedidoVendas"_s);
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso"_s);
    // After the save the number box holds the key of the new row, which is used to read the order
    // back.
    const qint64 id = text(u"txt_NumeroPedido"_s).toLongLong();
    const auto row = order(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), m_empresa);
    EXPECT_EQ(row->int64(u"ID_FORMA_PGTO"_s), m_formaPgto);
    EXPECT_EQ(row->date(u"Data_Pedido"_s), QDate(2024, 3, 15));
    // Two fields left open are stored differently: the freight type as null, the carrier as 0. A
    // query for orders without a carrier must look for 0.
    EXPECT_TRUE(row->isNull(u"Tipo_Frete"_s));
    EXPECT_EQ(row->int64(u"ID_ENTIDADE_TRANSP"_s), 0);
    for (const QString& box : { u"txt_ValorTotalPedido"_s, u"txt_ValorFaturado"_s, u"txt_ValorAFaturar"_s })
        EXPECT_EQ(text(box), u"0,00"_s) << box.toStdString();
    // The save moves the clerk on: the item frame opens and the header's save button is disabled.
    EXPECT_TRUE(find<QWidget>(u"Frame_AdicionarItens"_s)->isVisible());
    EXPECT_FALSE(find<QPushButton>(u"cmd_SalvarPedidoVendas"_s)->isEnabled());
}

TEST_F(Form_PedidoVendasTest, ItemBoxesAreCheckedBeforeAnyWriteAndTheLineValueIsExact)
{
    const qint64 id = saveNewOrder();
    ASSERT_GT(id, 0);
    pick(u"cbo_Produtos"_s, u"PARAFUSO M8"_s);
    EXPECT_EQ(text(u"cbo_Produtos_Codigo"_s), u"P-M8"_s);
    EXPECT_EQ(text(u"cbo_Unidade"_s), u"PC"_s);
    EXPECT_EQ(text(u"txt_qtd_entregue"_s), u"0"_s);
    type(u"txt_Quantidade"_s, u"2"_s);
    type(u"txt_ValorUnitario"_s, u"10,5"_s);
    type(u"txt_vl_Frete"_s, u"1"_s);
    type(u"txt_Vl_Outras"_s, u"abc"_s);
    leave(u"txt_Vl_Outras"_s);
    // The line value is 2 x 10,5 + 1 = 22,00. The preview counts the unreadable "abc" as nothing,
    // but the save names the box and writes no row.
    EXPECT_EQ(text(u"txt_ValorTotal"_s), u"22,00"_s);
    click(u"cmd_SalvarItem"_s);
    EXPECT_EQ(lastMessage(), u"O valor informado em Outras Despesas não é um número (use só algarismos, com vírgula antes dos decimais)."_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS"_s).toLongLong(), 0);

    // An empty box is accepted and adds nothing, unlike a text that is not a number.
    type(u"txt_Vl_Outras"_s, QString());
    leave(u"txt_Vl_Outras"_s);
    click(u"cmd_SalvarItem"_s);
    const auto stored = db().selectOne(u"SELECT * FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ?"_s, { id });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"NUM_ITEM"_s), 1);
    EXPECT_EQ(stored->decimal(u"Valor_SubTotal"_s), dec("22"));
    EXPECT_EQ(stored->int64(u"ID_ITEM"_s), m_product);
    EXPECT_EQ(text(u"txt_ValorTotalPedido"_s), u"22,00"_s);
    EXPECT_TRUE(find<QWidget>(u"Frame_AdicionarItens"_s)->isVisible()) << "open, empty, for the next item";
    EXPECT_EQ(text(u"txt_Quantidade"_s), QString());

    // In the first line the point groups thousands: 1000 x 2,5 = 2.500,00. In the second, 0,5 x
    // 2,01 = 1,005 must round up to 1,01. Binary floating point holds 1.005 slightly too low and
    // would give 1,00, so this pair notices a change away from decimal arithmetic.
    const struct {
        const char16_t* quantity;
        const char16_t* unit;
        const char16_t* shown;
    } lines[] = { { u"1.000", u"2,5", u"2.500,00" }, { u"0,5", u"2,01", u"1,01" } };
    for (const auto& line : lines) {
        type(u"txt_Quantidade"_s, QString::fromUtf16(line.quantity));
        type(u"txt_ValorUnitario"_s, QString::fromUtf16(line.unit));
        leave(u"txt_ValorUnitario"_s);
        EXPECT_EQ(text(u"txt_ValorTotal"_s), QString::fromUtf16(line.shown));
    }

    // The delivery date may be empty, but a text that is no real date stops the save.
    type(u"txt_PrazoEntrega"_s, u"31/02/2024"_s);
    click(u"cmd_SalvarItem"_s);
    EXPECT_EQ(lastMessage(), u"Adicione uma data do tipo DD/MM/AAAA no Prazo de Entrega."_s);
    type(u"txt_PrazoEntrega"_s, QString());
    // The text is removed without choosing another product, which must count as no product. After
    // both refusals the table still holds just the one item saved above.
    find<platform::ComboBox>(u"cbo_Produtos"_s)->setEditText(QString());
    click(u"cmd_SalvarItem"_s);
    EXPECT_EQ(lastMessage(), u"Selecione um Item"_s);
    EXPECT_EQ(lastTitle(), u"ERRO."_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS"_s).toLongLong(), 1);

    pick(u"cbo_Produtos"_s, u"PARAFUSO M8"_s);
    // Clearing the NCM is a warning, not a barrier: leaving the box shows the message, yet the
    // save goes through and stores 0 as the NCM's key.
    find<platform::ComboBox>(u"cbo_NCM"_s)->setEditText(QString());
    leave(u"cbo_NCM"_s);
    EXPECT_EQ(lastMessage(), u"Código do NCM não encontrado no cadastro. Verifique."_s);
    EXPECT_EQ(lastTitle(), u"ATENÇÃO"_s);
    type(u"txt_Quantidade"_s, u"1"_s);
    click(u"cmd_SalvarItem"_s);
    const auto second = db().selectOne(u"SELECT ID_NCM FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? AND NUM_ITEM = ?"_s, { id, 2 });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->int64(u"ID_NCM"_s), 0);
}

TEST_F(Form_PedidoVendasTest, NumbersAfterDeletesFollowTheHighestLiveItem)
{
    saveNewOrder();
    for (int i = 0; i < 3; ++i)
        addItem(u"1"_s, u"1"_s);
    click(u"cmd_FecharAdicionarItem"_s);
    // Selects the item by its number, not its row, as rows move when items go. The answer is
    // queued first because the question is raised during the click.
    const auto deleteNumber = [this](const QString& number) {
        const int row = rowWith(u"LstV_PedidoVendasItens"_s, kItemNumberColumn, number);
        ASSERT_GE(row, 0);
        clickRow(u"LstV_PedidoVendasItens"_s, row);
        m_dialogs->answerMessage(DialogAnswer::Yes);
        click(u"cmd_excluir_pedido_item"_s);
        EXPECT_EQ(lastMessage(), u"Pedido Número: %1\n\nAtenção!! Deseja realmente Excluir esse Item de Pedido?"_s.arg(number));
        EXPECT_EQ(lastTitle(), u"EXCLUINDO"_s);
    };
    // Reopens the item frame, saves one item and returns the number stored for it, read from the
    // database and not from the list.
    const auto addOne = [this] {
        click(u"cmd_AdicionarItens"_s);
        const qint64 key = addItem(u"1"_s, u"1"_s);
        click(u"cmd_FecharAdicionarItem"_s);
        return item(key)->int64(u"NUM_ITEM"_s);
    };
    // With 3 deleted the highest live number is 2, so the next item is 3 again. With 2 deleted the
    // highest is still 3, so the next is 4 and the gap stays. Items 1, 3 and 4 remain, three rows.
    deleteNumber(u"3"_s);
    EXPECT_EQ(addOne(), 3);
    deleteNumber(u"2"_s);
    EXPECT_EQ(addOne(), 4);
    EXPECT_EQ(find<platform::ListView>(u"LstV_PedidoVendasItens"_s)->rowCount(), 3);
}

TEST_F(Form_PedidoVendasTest, TotalsAreExactAndAnEditKeepsWhatWasDelivered)
{
    const qint64 id = saveNewOrder();
    const qint64 a = addItem(u"10"_s, u"12,345"_s);
    const qint64 b = addItem(u"0,5"_s, u"2,01"_s);
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { QVariant::fromValue(dec("4")), a });
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { QVariant::fromValue(dec("0.5")), b });
    // Saving this third item works the totals out again, and that is how the deliveries written
    // directly above come to be counted.
    addItem(u"2"_s, u"10,5"_s, u"1"_s);
    // The lines are 10 x 12,345 = 123,45, then 0,5 x 2,01 = 1,01 after rounding, then 2 x 10,5 + 1
    // = 22,00, together 146,46. Invoiced are 4 x 12,345 = 49,38 and 1,01, together 50,39. The
    // difference is 96,07.
    EXPECT_EQ(order(id)->decimal(u"Valor_Total_Pedido"_s), dec("146.46"));
    EXPECT_EQ(order(id)->decimal(u"Valor_Total_Faturado"_s), dec("50.39"));
    EXPECT_EQ(order(id)->decimal(u"Valor_Total_Saldo"_s), dec("96.07"));
    EXPECT_EQ(text(u"txt_ValorTotalPedido"_s), u"146,46"_s);
    EXPECT_EQ(text(u"txt_ValorFaturado"_s), u"50,39"_s);
    EXPECT_EQ(text(u"txt_ValorAFaturar"_s), u"96,07"_s);

    // Open the first item, let invoicing deliver more meanwhile, then save the frame.
    click(u"cmd_FecharAdicionarItem"_s);
    doubleClickRow(u"LstV_PedidoVendasItens"_s, rowWith(u"LstV_PedidoVendasItens"_s, kItemNumberColumn, u"1"_s));
    EXPECT_EQ(text(u"txt_qtd_entregue"_s), u"4"_s);
    EXPECT_TRUE(find<QLineEdit>(u"txt_qtd_entregue"_s)->isReadOnly());
    // The frame still shows 4 delivered while the row now says 6. The save must leave that 6
    // alone, and a change of the delivered quantity by itself does not make the save a conflict.
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { QVariant::fromValue(dec("6")), a });
    type(u"txt_Quantidade"_s, u"11"_s);
    click(u"cmd_SalvarItem"_s);
    EXPECT_EQ(item(a)->decimal(u"Quantidade_Entregue"_s), dec("6"));
    EXPECT_EQ(item(a)->decimal(u"Quantidade"_s), dec("11"));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS"_s).toLongLong(), 3) << "an update, not a new item";
}

// An item open in the frame while another workstation saved it: the save is refused and writes
// nothing, the frame stays open showing the item as stored, and its next save is stored.
TEST_F(Form_PedidoVendasTest, ChangedMeanwhileAnItemRefusedShowsWhatIsStoredAndItsNextSaveIsStored)
{
    (void)saveNewOrder();
    const qint64 a = addItem(u"10"_s, u"12,345"_s);
    click(u"cmd_FecharAdicionarItem"_s);
    doubleClickRow(u"LstV_PedidoVendasItens"_s, rowWith(u"LstV_PedidoVendasItens"_s, kItemNumberColumn, u"1"_s));
    // Makes sure the frame has loaded the old quantity before the other station changes the row.
    ASSERT_EQ(text(u"txt_Quantidade"_s), u"10,00"_s);
    // Runs over a second connection and must change exactly one row. It sets both the quantity and
    // the last user, as a save at another workstation would.
    ASSERT_EQ(m_session.openAnother()->execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade = ?, USUARIO_ULT_ALT = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
                  { QVariant::fromValue(dec("7")), u"BIA"_s, a }),
        1);

    type(u"txt_Quantidade"_s, u"11"_s);
    click(u"cmd_SalvarItem"_s);
    EXPECT_EQ(lastMessage(), u"Este item do Pedido de Venda foi alterado em outra estação."_s);
    // The 11 is not written over the other station's 7, and that station's user stays on the row.
    EXPECT_EQ(item(a)->decimal(u"Quantidade"_s), dec("7"));
    EXPECT_EQ(item(a)->text(u"USUARIO_ULT_ALT"_s), u"BIA"_s);
    ASSERT_TRUE(find<QLineEdit>(u"txt_Quantidade"_s)->isVisible()) << "the item stays open";
    // The refusal replaces the typed 11 with the stored quantity, so the clerk goes on from
    // current data and has to enter the change again.
    EXPECT_EQ(text(u"txt_Quantidade"_s), u"7,00"_s) << "shown as stored";

    // Nothing changed meanwhile: the next save is stored, over the item as stored.
    type(u"txt_Quantidade"_s, u"12"_s);
    click(u"cmd_SalvarItem"_s);
    EXPECT_EQ(item(a)->decimal(u"Quantidade"_s), dec("12"));
    // The accepted save also replaces BIA as the last user, which shows that the whole item was
    // written, not just its quantity.
    EXPECT_NE(item(a)->text(u"USUARIO_ULT_ALT"_s), u"BIA"_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS"_s).toLongLong(), 1) << "an update, not a new item";
}

TEST_F(Form_PedidoVendasTest, PlanningRefusesDeletesAndAConfirmedOrderDeleteTakesEveryItem)
{
    const qint64 id = saveNewOrder();
    const qint64 planned = addItem(u"1"_s, u"1"_s);
    const qint64 other = addItem(u"1"_s, u"1"_s);
    // The planning mark is set directly in the database, and the window must still notice it when
    // the delete is asked for.
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Adicionado_PCP = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { true, planned });
    click(u"cmd_FecharAdicionarItem"_s);
    clickRow(u"LstV_PedidoVendasItens"_s, rowWith(u"LstV_PedidoVendasItens"_s, kItemNumberColumn, u"1"_s));
    click(u"cmd_excluir_pedido_item"_s); // no answer scripted: no question may come
    EXPECT_EQ(lastMessage(), u"Item já Adicionado ao PCP. Ação de Exclusão não permitida."_s);
    EXPECT_FALSE(item(planned)->flag(u"EXCLUIDO"_s));

    // The planned item is now deleted but keeps its planning mark. The order still cannot be
    // deleted: the count in the message includes deleted items.
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET EXCLUIDO = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { true, planned });
    click(u"cmd_fechar_registro"_s);
    const int row = rowWith(u"ListV_Pedido"_s, 0, QString::number(id));
    ASSERT_GE(row, 0);
    clickRow(u"ListV_Pedido"_s, row);
    click(u"cmd_Excluir_Pedido"_s);
    EXPECT_EQ(lastMessage(), u"1 - Item(s) já foi/foram adicionado(s) ao PCP\nConsulte PCP."_s);
    EXPECT_FALSE(order(id)->flag(u"EXCLUIDO"_s));

    // With the mark removed nothing blocks the delete. The question is then the last message, so a
    // successful delete says nothing more.
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Adicionado_PCP = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { false, planned });
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_Excluir_Pedido"_s);
    EXPECT_EQ(lastMessage(), u"Pedido Número: %1\n\nAtenção!! Deseja realmente Excluir esse Pedido ?"_s.arg(id));
    EXPECT_TRUE(order(id)->flag(u"EXCLUIDO"_s));
    // Deleting sets EXCLUIDO on the order and on its live item; the rows themselves stay in the
    // tables and can still be read here.
    EXPECT_TRUE(item(other)->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(find<platform::ListView>(u"ListV_Pedido"_s)->rowCount(), 0);
    EXPECT_EQ(text(u"txt_TT_vl_pedido_Venda"_s), u"0,00"_s);

    // The deleted order is no longer current: EXCLUIR again asks nothing about it.
    const qsizetype before = m_dialogs->messages().size();
    click(u"cmd_Excluir_Pedido"_s); // no answer scripted: no question may come
    // Exactly one more message is allowed, the request to select an order. A question about the
    // deleted order would change the count or the text.
    EXPECT_EQ(m_dialogs->messages().size(), before + 1);
    EXPECT_EQ(lastMessage(), u"Selecione um Pedido"_s);
}

TEST_F(Form_PedidoVendasTest, ListHoldsOnlyTheCompanysLiveOrders)
{
    const qint64 own = saveNewOrder();
    db().insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, { { u"ID_EMPRESA"_s, m_otherEmpresa }, { u"ID_ENTIDADE"_s, m_customer } });
    db().insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ENTIDADE"_s, m_customer }, { u"EXCLUIDO"_s, true } });
    // Two steps lead back to the list: the first closes the item frame, the second the order's
    // record.
    click(u"cmd_FecharAdicionarItem"_s);
    click(u"cmd_fechar_registro"_s);
    auto* list = find<platform::ListView>(u"ListV_Pedido"_s);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->key(0), own);
}

TEST_F(Form_PedidoVendasTest, FailedWritesShowTheDatabaseAndChangeNothing)
{
    const qint64 id = saveNewOrder();
    addItem(u"1"_s, u"5"_s);
    // From here each UPDATE of the order table fails. Saving an item writes the item row first and
    // the order's totals second, so the failure strikes when half of the work is done.
    testing_support::failWritesOf(db(), u"PEDIDO_VENDA"_s, u"UPDATE"_s); // the totals, after the item row
    pick(u"cbo_Produtos"_s, u"PARAFUSO M8"_s);
    type(u"txt_Quantidade"_s, u"2"_s);
    click(u"cmd_SalvarItem"_s);
    EXPECT_EQ(lastTitle(), u"ERRO."_s);
    // The database layer's sentence with the code for support; the engine's words go to the log.
    EXPECT_TRUE(lastMessage().contains(u"Erro no banco de dados (código "_s)) << lastMessage().toStdString();
    EXPECT_FALSE(lastMessage().contains(u"falha provocada no teste"_s)) << lastMessage().toStdString();
    // One item and a total of 5 are what stood before the click: the new item row is undone
    // together with the failed totals.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS"_s).toLongLong(), 1);
    EXPECT_EQ(order(id)->decimal(u"Valor_Total_Pedido"_s), dec("5"));
    EXPECT_EQ(text(u"txt_Quantidade"_s), u"2"_s) << "the frame keeps what was typed";

    m_dialogs->answerMessage(DialogAnswer::Yes); // leaving the item that was not stored
    click(u"cmd_FecharAdicionarItem"_s);
    click(u"cmd_fechar_registro"_s);
    clickRow(u"ListV_Pedido"_s, 0);
    const qsizetype before = m_dialogs->messages().size();
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_Excluir_Pedido"_s);
    EXPECT_EQ(lastTitle(), u"ERRO."_s);
    // Two messages are expected. A failed delete must not pass silently after the clerk has said
    // Yes.
    EXPECT_EQ(m_dialogs->messages().size(), before + 2) << "the question, then the failure";
    EXPECT_FALSE(order(id)->flag(u"EXCLUIDO"_s));
    // The item is still live, so a delete that fails on the order leaves no items flagged behind
    // it.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE EXCLUIDO = ?"_s, { false }).toLongLong(), 1);
}

// The list, then the header with its item entry, opened as a user opens them on the smallest screen:
// a picture of each, and every control shown reachable, readable and captioned in words.
TEST_F(Form_PedidoVendasTest, EveryPanelIsUsableAtTheSmallScreen)
{
    // The size is set first and the events are processed after it, so the layout has settled
    // before the picture is taken and the controls are measured.
    m_window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    QApplication::processEvents();
    testing_support::checkScreen(m_window.get(), u"Form_PedidoVendas-lista"_s);
    // Saving the header leaves the item frame open, which is the second state to be checked.
    ASSERT_GT(saveNewOrder(), 0);
    QApplication::processEvents();
    testing_support::checkScreen(m_window.get(), u"Form_PedidoVendas-item"_s);
    EXPECT_TRUE(testing_support::showsNoInternalNames(m_window.get()));
    for (const char* name : { "cbo_Produtos", "txt_Quantidade", "txt_ValorUnitario", "cmd_SalvarItem" })
        EXPECT_TRUE(testing_support::usableOnScreen(m_window.get(), QString::fromLatin1(name)));
}

// The item entry the header's save opens, and the one ADICIONAR opens after the clerk went back to
// a header box, take the focus into the entry's first box, never leaving it in the header.
TEST_F(Form_PedidoVendasTest, TheItemEntryOpensWithTheFocusInItsFirstBox)
{
    // Accepts focus on the first box or on a child of it, because an editable combo box hands the
    // focus to its inner line edit. The given text appears in a failure, to tell which of the two
    // openings went wrong.
    const auto focusIsInFirstBox = [this](const char* opened) {
        SCOPED_TRACE(opened);
        QTest::qWait(20); // the entry settles once the click's own steps are over, as for a hand
        QWidget* first = platform::firstBoxOf(find<QWidget>(u"Frame_AdicionarItens"_s));
        QWidget* focused = QApplication::focusWidget();
        EXPECT_NE(first, nullptr);
        EXPECT_TRUE(first && focused && (focused == first || first->isAncestorOf(focused)))
            << (focused ? focused->objectName().toStdString() : "nothing");
    };
    // A hand takes its time between the clicks: each step settles before the next.
    click(u"cmd_NovoRegistro"_s);
    QTest::qWait(20);
    common::searchProtocol(common::SearchKind::Partner).setOpenerTag(u"Form_PedidoVendas"_s);
    (void)common::searchProtocol(common::SearchKind::Partner).deliver(m_customer);
    QTest::qWait(20);
    click(u"cmd_SalvarPedidoVendas"_s);
    // Without a saved order the item entry would not open, and the focus check below would fail
    // for the wrong reason.
    ASSERT_GT(text(u"txt_NumeroPedido"_s).toLongLong(), 0);
    focusIsInFirstBox("by the header's save");

    click(u"cmd_FecharAdicionarItem"_s);
    auto* payment = find<QComboBox>(u"cbo_FormaPagamento"_s);
    ASSERT_NE(payment, nullptr);
    // An editable combo box is clicked on its line edit, the part a user would hit; otherwise the
    // combo box itself is clicked.
    QTest::mouseClick(payment->lineEdit() ? static_cast<QWidget*>(payment->lineEdit()) : payment, Qt::LeftButton);
    // Proves that the focus has really gone back to the header. Otherwise the check after
    // ADICIONAR could pass on a focus left over from the first opening.
    ASSERT_TRUE(payment->hasFocus() || (payment->lineEdit() && payment->lineEdit()->hasFocus()));
    click(u"cmd_AdicionarItens"_s);
    focusIsInFirstBox("by ADICIONAR");
}

// VOLTAR over an item typed and not saved asks as leaving the window does: No keeps the item
// frame and what was typed, Yes drops it; a saved item leaves nothing to ask about.
TEST_F(Form_PedidoVendasTest, VoltarOverATypedItemAsksFirst)
{
    saveNewOrder();
    auto* frame = find<QWidget>(u"Frame_AdicionarItens"_s);
    auto* quantity = find<QLineEdit>(u"txt_Quantidade"_s);
    ASSERT_TRUE(frame->isVisible());
    // The quantity is entered as key presses because QLineEdit reports these as edits by the user,
    // which it does not do for text set by the program.
    quantity->setFocus();
    QTest::keyClicks(quantity, u"37"_s);
    const std::size_t before = messageTexts().size();

    m_dialogs->answerMessage(DialogAnswer::No);
    click(u"cmd_FecharAdicionarItem"_s);
    // Exactly one question, and after No both the frame and the typed 37 are still there.
    ASSERT_EQ(messageTexts().size(), before + 1);
    EXPECT_EQ(lastMessage(), u"Deseja sair sem salvar?"_s);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(quantity->text(), u"37"_s);

    // Yes drops the typed item and closes the frame, so the next entry starts from a frame opened
    // anew.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_FecharAdicionarItem"_s);
    EXPECT_FALSE(frame->isVisible());

    click(u"cmd_AdicionarItens"_s);
    ASSERT_TRUE(frame->isVisible());
    (void)addItem(u"1"_s, u"1"_s);
    // Counted after the item is stored, so messages shown by the save itself do not disturb the
    // comparison.
    const std::size_t saved = messageTexts().size();
    click(u"cmd_FecharAdicionarItem"_s);
    // No answer is queued and the count must stay the same: once the item is stored, closing the
    // frame has nothing to ask about.
    EXPECT_EQ(messageTexts().size(), saved);
    EXPECT_FALSE(frame->isVisible());
}

} // namespace
