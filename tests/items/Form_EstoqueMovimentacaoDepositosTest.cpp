/*
 * Plays the transfer window from picking two warehouses to sending a quantity and leaving. Picking
 * a warehouse fills its pane, picking a line fills the quantity box with the line's balance and
 * shows the button for the direction, and the button asks before it moves anything. The tests
 * script the answers ahead of each click, then compare the messages, the panes and the database.
 * The last ones cover deleted warehouses that still hold goods, and when Esc may leave without
 * asking.
 */
#include "StockWindowsTestSupport.h"

#include "items/ui/Form_EstoqueMovimentacaoDepositos.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;

// Column of the panes that holds the item's description; the balance is in the one after it.
constexpr int kDescricao = 3;

class TransferWindow : public StockWindowTest {
protected:
    // The window is a member, so it is built before this body runs and the rows added here can
    // reach its lists from show() onward. Keep the inserts ahead of that call.
    TransferWindow()
    {
        item = addItem(db(), u"PARAFUSO"_s);
        // Named Central because the database brings its own "Principal", and the combo boxes are
        // picked by text.
        principal = addDeposito(db(), u"Central"_s);
        expedicao = addDeposito(db(), u"Expedição"_s);
        receive(db(), principal, item, dec("10"));
        window.show();
        origem = find<platform::ListView>(&window, u"ListV_Item_Deposito_Orig"_s);
        destino = find<platform::ListView>(&window, u"ListV_Item_Deposito_Dest"_s);
        quantidade = find<QLineEdit>(&window, u"txt_qtd_movimento"_s);
    }

    void chooseWarehouses(const QString& from, const QString& to)
    {
        pick(find<platform::ComboBox>(&window, u"cbo_deposito_1_origem"_s), from);
        pick(find<platform::ComboBox>(&window, u"cbo_deposito_2_destino"_s), to);
    }

    // Picks the item on the left and sends the typed quantity to the right.
    void send(const QString& typed)
    {
        clickRow(origem, rowWith(origem, kDescricao, u"PARAFUSO"_s));
        // Has to follow the click on the line, which puts the whole balance into the box and would
        // overwrite the typed text.
        quantidade->setText(typed);
        testing_support::click(&window, u"cmd_Direita"_s);
    }

    qint64 historyRows() { return countRows(db(), u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s); }

    // Esc pressed where the focus is: how often leaving asked, and whether the window is left.
    std::pair<qsizetype, bool> escape()
    {
        // Earlier questions stay in the message list, so the difference is what counts. A pair of
        // 1 and false means it asked and stayed open; 0 and true means it closed silently.
        const qsizetype before = messageTexts().count(kLeaving);
        // Falls back to the window when no widget has the focus, as focusWidget() is null then.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
        QApplication::processEvents();
        return { messageTexts().count(kLeaving) - before, !window.isVisible() };
    }

    static constexpr char16_t kLeaving[] = u"Deseja sair sem salvar?";

    items::Form_EstoqueMovimentacaoDepositos window;
    platform::ListView* origem = nullptr;
    platform::ListView* destino = nullptr;
    QLineEdit* quantidade = nullptr;
    qint64 item = 0;
    qint64 principal = 0;
    qint64 expedicao = 0;
};

TEST_F(TransferWindow, Moving3From10To2Gives7And5WithOneHistoryRowOfTheRealDate)
{
    // Posted after the window was shown but before the warehouse is picked, which is early enough:
    // the pane reads its balances on the pick.
    receive(db(), expedicao, item, dec("2"));
    chooseWarehouses(u"Central"_s, u"Expedição"_s);
    clickRow(origem, rowWith(origem, kDescricao, u"PARAFUSO"_s));
    // The box offers the full balance, shown with two decimals and a comma.
    EXPECT_EQ(quantidade->text(), u"10,00"_s);
    EXPECT_TRUE(find<QPushButton>(&window, u"cmd_Direita"_s)->isVisible());
    EXPECT_FALSE(find<QPushButton>(&window, u"cmd_Esquerda"_s)->isVisible());
    EXPECT_TRUE(find<QLabel>(&window, u"lbl_Item_Selecionado"_s)->text().startsWith(u" PARAFUSO >> Estoque Reservado: "_s));
    ASSERT_EQ(destino->currentRow(), rowWith(destino, kDescricao, u"PARAFUSO"_s)); // found on the other side

    // One answer is enough, since 3 is within the 10 in stock and just the confirmation is asked.
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    quantidade->setText(u"3"_s);
    testing_support::click(&window, u"cmd_Direita"_s);

    EXPECT_EQ(balance(db(), principal, item), dec("7"));
    EXPECT_EQ(balance(db(), expedicao, item), dec("5"));
    ASSERT_EQ(historyRows(), 1);
    const auto history = db().selectOne(u"SELECT * FROM ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s);
    EXPECT_EQ(history->date(u"DATA_LANCAMENTO"_s), db().currentDate()); // not the run's 01/01/2001
    EXPECT_EQ(history->int64(u"ID_USUARIO"_s), 7);
    EXPECT_EQ(history->int64(u"ID_DEPOSITO_SAIDA"_s), principal);
    EXPECT_EQ(history->int64(u"ID_DEPOSITO_ENTRADA"_s), expedicao);

    const QStringList asked = messageTexts();
    EXPECT_TRUE(asked.contains(u"CONFIRMA O ENVIO DESSA QUANTIDADE?"_s));
    ASSERT_TRUE(asked.contains(u"ENVIADO"_s));
    // The panes show the new balances and the moved line is picked again.
    EXPECT_EQ(origem->listModel()->text(origem->currentRow(), 4), u"7,00"_s);
    EXPECT_EQ(destino->listModel()->text(rowWith(destino, kDescricao, u"PARAFUSO"_s), 4), u"5,00"_s);
    // The box follows the line picked again, so it now offers the 7 that remain instead of the 3
    // just sent.
    EXPECT_EQ(quantidade->text(), u"7,00"_s);
}

TEST_F(TransferWindow, TheSameWarehouseOnBothSidesIsRefused)
{
    chooseWarehouses(u"Central"_s, u"Central"_s);
    // Refused as soon as the second warehouse is picked, before any item or quantity. The right
    // pane stays empty while the left one keeps its line.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Depósitos Iguais. Selecione outro Depósito."_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"ATENÇÃO."_s);
    EXPECT_EQ(destino->rowCount(), 0);
    EXPECT_EQ(origem->rowCount(), 1);

    // With no destination, a picked line prepares nothing.
    clickRow(origem, 0);
    EXPECT_EQ(dialogs->messages().back().text, u"Depósito para lançamento não encontrado.\r\nVerifique os Depósitos."_s);
    EXPECT_FALSE(find<QPushButton>(&window, u"cmd_Direita"_s)->isVisible());
}

TEST_F(TransferWindow, AZeroNegativeOrUnreadableQuantityIsRefusedWithAMessage)
{
    chooseWarehouses(u"Central"_s, u"Expedição"_s);
    // An empty box counts as zero. The last value is far above the 10 in stock too, yet its size
    // is refused before the window gets to ask about that.
    const std::pair<QString, QString> cases[] = {
        { u"0"_s, u"Informe uma quantidade maior que zero para movimentar."_s },
        { u"-2"_s, u"Informe uma quantidade maior que zero para movimentar."_s },
        { {}, u"Informe uma quantidade maior que zero para movimentar."_s },
        { u"3x"_s, u"O valor informado em Quantidade não é um número (use só algarismos, com vírgula antes dos decimais)."_s },
        { u"2,12345"_s, u"O valor 2,12345 de Quantidade tem mais casas decimais do que as 4 do campo."_s },
        { u"12345678901234567"_s, u"O valor 12345678901234567 de Quantidade não cabe no campo, que aceita até 14 algarismos antes da vírgula."_s },
    };
    for (const auto& [typed, refusal] : cases) {
        SCOPED_TRACE(typed.toStdString());
        send(typed); // no question is scripted: one asked would fail the test
        EXPECT_TRUE(messageTexts().contains(refusal));
    }
    EXPECT_EQ(balance(db(), principal, item), dec("10"));
    EXPECT_FALSE(balance(db(), expedicao, item).has_value());
    EXPECT_EQ(historyRows(), 0);
}

TEST_F(TransferWindow, AMissingReceivingBalanceIsCreated)
{
    chooseWarehouses(u"Central"_s, u"Expedição"_s);
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    send(u"4"_s);
    EXPECT_TRUE(messageTexts().contains(u"Nenhum Registro Encontrado"_s)); // not yet on the right when picked
    EXPECT_EQ(balance(db(), principal, item), dec("6"));
    EXPECT_EQ(balance(db(), expedicao, item), dec("4"));
    // The right pane was empty before the move and must be read again to show the new line.
    EXPECT_EQ(column(destino, kDescricao), QStringList { u"PARAFUSO"_s });
}

TEST_F(TransferWindow, SendingMoreThanTheBalanceAsksAndNoWritesNothing)
{
    chooseWarehouses(u"Central"_s, u"Expedição"_s);
    // Sending 12 out of 10 raises a second question besides the usual confirmation. One Yes does
    // not settle it: the No is enough to stop the move before anything is written.
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    dialogs->answerMessage(platform::DialogAnswer::No);
    send(u"12"_s);
    EXPECT_TRUE(messageTexts().contains(u"Quantidade Superior a Quantidade em Estoque\r\n\r\nDESEJA PROSSEGUIR?"_s));
    EXPECT_EQ(balance(db(), principal, item), dec("10"));
    EXPECT_EQ(historyRows(), 0);
}

TEST_F(TransferWindow, AFailureHalfWayLeavesBothBalancesAsTheyWereAndSaysSo)
{
    receive(db(), expedicao, item, dec("2"));
    chooseWarehouses(u"Central"_s, u"Expedição"_s);
    // Makes the transfer fail after the user has confirmed it. The window must catch the database
    // error and turn it into a message.
    db().executeUnprepared(u"DROP TABLE ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s);
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    send(u"3"_s);

    EXPECT_EQ(balance(db(), principal, item), dec("10"));
    EXPECT_EQ(balance(db(), expedicao, item), dec("2"));
    // The two receipts; what the failed transfer posted has been undone.
    EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), 2);
    EXPECT_FALSE(messageTexts().contains(u"ENVIADO"_s));
    // Just the opening of the message is compared, so the details that follow it are free to vary.
    const auto failure = std::find_if(dialogs->messages().begin(), dialogs->messages().end(),
        [](const platform::MessageRequest& m) { return m.text.startsWith(u"A movimentação não foi gravada."_s); });
    // Stops the test before the iterator is used when no such message was shown.
    ASSERT_NE(failure, dialogs->messages().end());
    EXPECT_EQ(failure->icon, platform::MessageIcon::Critical);
}

// Goods returned into a warehouse deleted since are offered on the left, marked, and moved
// to a live one as far as it holds them; nothing goes back into it.
TEST_F(TransferWindow, ReturnedGoodsInADeletedWarehouseMoveToALiveOneAndNoneGoBack)
{
    const qint64 antigo = addDeletedDepositoWithReturnedGoods(db(), u"Antigo"_s, item, dec("3"));
    // A second deleted warehouse, but without goods. It must appear in neither list, which shows
    // that stock is what keeps Antigo on offer.
    db().update(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s, addDeposito(db(), u"Vazio"_s), { { u"EXCLUIDO"_s, true } });
    // A second window, because the fixture's own was shown before these warehouses existed.
    items::Form_EstoqueMovimentacaoDepositos opened; // the lists as they are now
    opened.show();
    auto* origemCombo = find<platform::ComboBox>(&opened, u"cbo_deposito_1_origem"_s);
    auto* destinoCombo = find<platform::ComboBox>(&opened, u"cbo_deposito_2_destino"_s);
    const auto entries = [](const platform::ComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    // The live ones come by name and the deleted one after them with its mark; by name alone
    // Antigo would be first.
    EXPECT_EQ(entries(origemCombo), (QStringList { u"Central"_s, u"Expedição"_s, u"Principal"_s, u"Antigo (excluído)"_s }));
    EXPECT_EQ(entries(destinoCombo), (QStringList { u"Central"_s, u"Expedição"_s, u"Principal"_s }));

    pick(origemCombo, u"Antigo (excluído)"_s);
    pick(destinoCombo, u"Central"_s);
    auto* left = find<platform::ListView>(&opened, u"ListV_Item_Deposito_Orig"_s);
    auto* right = find<platform::ListView>(&opened, u"ListV_Item_Deposito_Dest"_s);
    auto* box = find<QLineEdit>(&opened, u"txt_qtd_movimento"_s);
    clickRow(left, rowWith(left, kDescricao, u"PARAFUSO"_s));
    EXPECT_EQ(box->text(), u"3,00"_s);

    // More than it holds: asked, then refused naming what it holds, nothing written.
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    box->setText(u"5"_s);
    testing_support::click(&opened, u"cmd_Direita"_s);
    EXPECT_EQ(messageTexts().back(), u"Quantidade Superior a Quantidade em Estoque: o Depósito foi excluído e tem 3,00 em estoque."_s);
    EXPECT_EQ(balance(db(), antigo, item), dec("3"));
    EXPECT_EQ(historyRows(), 0);

    // A single answer this time: 3 is not more than the 3 it holds, so the question about the
    // excess does not come.
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    box->setText(u"3"_s);
    testing_support::click(&opened, u"cmd_Direita"_s);
    EXPECT_EQ(messageTexts().back(), u"ENVIADO"_s);
    // The emptied row stays at zero instead of disappearing. Its log holds the 3 returned and the
    // 3 sent out, which cancel in the sum below.
    EXPECT_EQ(balance(db(), antigo, item), dec("0"));
    EXPECT_EQ(balance(db(), principal, item), dec("13"));
    EXPECT_EQ(movementSum(db(), antigo, item), dec("0"));
    ASSERT_EQ(historyRows(), 1);

    // A line on the right offers no way into the deleted warehouse; a double-click is refused.
    clickRow(right, rowWith(right, kDescricao, u"PARAFUSO"_s));
    EXPECT_FALSE(find<QPushButton>(&opened, u"cmd_Esquerda"_s)->isVisible());
    EXPECT_FALSE(find<QPushButton>(&opened, u"cmd_Direita"_s)->isVisible());
    // A double-click does not need the hidden buttons, so this way in has to be refused
    // separately.
    doubleClickRow(right, rowWith(right, kDescricao, u"PARAFUSO"_s));
    EXPECT_EQ(messageTexts().back(), u"O Depósito foi excluído."_s);
    EXPECT_EQ(balance(db(), antigo, item), dec("0"));
    EXPECT_EQ(balance(db(), principal, item), dec("13"));
    EXPECT_EQ(historyRows(), 1);
}

// A line picked shows its whole balance to move, which is no work; a quantity typed over it is,
// until a move stores it: then the line's new balance is shown, and leaving asks nothing.
TEST_F(TransferWindow, OnlyAQuantityTypedAndNotMovedAsksOnLeaving)
{
    chooseWarehouses(u"Central"_s, u"Expedição"_s);
    clickRow(origem, rowWith(origem, kDescricao, u"PARAFUSO"_s));
    window.activateWindow();
    // Without an active window the quantity box would not get the focus, and escape() sends its
    // key to the widget that has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    testing_support::typeInto(&window, u"txt_qtd_movimento"_s, u"3"_s);
    // Declines to leave, so the window must remain open with the typed quantity still waiting.
    dialogs->answerMessage(platform::DialogAnswer::No);
    EXPECT_EQ(escape(), std::make_pair(qsizetype(1), false));

    // The 3 typed earlier is still in the box. Selecting it makes the new digit replace it;
    // otherwise the two could read as 33, more than is in stock.
    quantidade->selectAll();
    testing_support::typeKeys(quantidade, u"3"_s);
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    testing_support::click(&window, u"cmd_Direita"_s);
    ASSERT_EQ(messageTexts().back(), u"ENVIADO"_s);
    EXPECT_EQ(quantidade->text(), u"7,00"_s);
    // No answer is scripted for this Esc. The 7,00 was put there by the window after the move, so
    // it does not count as unsaved work.
    EXPECT_EQ(escape(), std::make_pair(qsizetype(0), true));
}

TEST_F(TransferWindow, AnUntouchedPickLeavesWithoutAQuestion)
{
    chooseWarehouses(u"Central"_s, u"Expedição"_s);
    clickRow(origem, rowWith(origem, kDescricao, u"PARAFUSO"_s));
    // The box holds 10,00 at this point, but the pick put it there and the user typed nothing.
    EXPECT_EQ(escape(), std::make_pair(qsizetype(0), true));
}

} // namespace
