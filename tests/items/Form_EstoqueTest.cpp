/*
 * Drives the stock window as a user does, over two items and two warehouses, and checks both what
 * the screen shows and what is stored as balances and movements. The fixture shows the window once
 * the rows are stored, then looks up the widgets the tests share. A correction starts with a
 * double-click on a warehouse, takes a typed quantity, and ends through the frame's save or close
 * button. Answers to questions are queued before the click that raises them, so the order of those
 * two lines matters.
 */
#include "StockWindowsTestSupport.h"

#include "items/DepositoExclusao.h"
#include "items/ui/Form_Estoque.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;

// The widget pointers belong to window and are valid as long as it lives. The item that has stock
// is ARRUELA, in two warehouses; PARAFUSO has none, which the search test relies on.
class StockWindow : public StockWindowTest {
protected:
    StockWindow()
    {
        item = addItem(db(), u"ARRUELA"_s);
        addItem(db(), u"PARAFUSO"_s);
        principal = addDeposito(db(), u"Central"_s);
        // Each receipt is one movement, so every test starts with two rows in ESTOQUE_MOVIMENTOS;
        // the row counts further down build on that.
        receive(db(), principal, item, dec("10"));
        receive(db(), addDeposito(db(), u"Expedição"_s), item, dec("1.5"));
        // The window is a member and so was constructed before any row above existed. Showing it
        // after the inserts lets the first test find the lists filled without pressing
        // cmd_atualizar.
        window.show();
        itens = find<platform::ListView>(&window, u"ListV_Estoque"_s);
        depositos = find<platform::ListView>(&window, u"ListV_Depositos"_s);
        frame = find<QGroupBox>(&window, u"frm_lancamento_estoque"_s);
        box = find<QLineEdit>(&window, u"txt_Quantidade"_s);
    }

    // Finds the warehouse by the name shown in column 3, so a deleted one must be given with its
    // "(excluído)" suffix. The ASSERT ends this helper and not the test that called it.
    void openCorrection(const QString& deposito)
    {
        doubleClickRow(depositos, rowWith(depositos, 3, deposito));
        ASSERT_TRUE(frame->isVisible());
    }

    items::Form_Estoque window;
    platform::ListView* itens = nullptr;
    platform::ListView* depositos = nullptr;
    QGroupBox* frame = nullptr;
    QLineEdit* box = nullptr;
    qint64 item = 0;
    qint64 principal = 0;
};

TEST_F(StockWindow, AHandCorrectionWritesAMovementSoTheBalanceIsTheSumOfItsMovements)
{
    ASSERT_EQ(column(itens, 1), (QStringList { u"ARRUELA"_s, u"PARAFUSO"_s }));
    EXPECT_EQ(find<QLineEdit>(&window, u"txt_tt_Registros"_s)->text(), u"2"_s);
    // The first item's warehouses are listed, by name.
    EXPECT_EQ(column(depositos, 3), (QStringList { u"Central"_s, u"Expedição"_s }));
    EXPECT_EQ(column(depositos, 4), (QStringList { u"10,00"_s, u"1,50"_s }));

    openCorrection(u"Central"_s);
    EXPECT_EQ(find<QLineEdit>(&window, u"txt_Deposito"_s)->text(), u"Central"_s);
    EXPECT_EQ(find<QLineEdit>(&window, u"txt_Item"_s)->text(), u"ARRUELA INT"_s);
    EXPECT_EQ(box->text(), u"10,00"_s);
    // The item list is locked while the frame is open, so the item being corrected cannot change
    // under the typed quantity.
    EXPECT_FALSE(itens->isEnabled());

    // The decimal comma is the typed form: "7,5" is stored as 7.5 and listed again as "7,50".
    box->setText(u"7,5"_s);
    testing_support::click(&window, u"cmd_Salvar_Mov_estoque"_s);

    EXPECT_EQ(balance(db(), principal, item), dec("7.5"));
    // The receipt put in 10, so the correction has to bring the sum down by 2.5 for it to equal
    // the balance of 7.5. A balance overwritten without a movement would leave this sum at 10.
    EXPECT_EQ(movementSum(db(), principal, item), dec("7.5"));
    // The receipt is in the same warehouse, so the descending key is what picks the correction.
    const auto last = db().selectOne(u"SELECT * FROM ESTOQUE_MOVIMENTOS WHERE ID_ESTOQUE_DEPOSITO = ? "
                                     u"ORDER BY ID_ESTOQUE_MOVIMENTO DESC"_s,
        { principal });
    EXPECT_EQ(last->decimal(u"QUANTIDADE_ORIGINAL"_s), dec("10"));
    EXPECT_EQ(last->decimal(u"QUANTIDADE_ALTERADA"_s), dec("7.5"));
    EXPECT_EQ(last->text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(itens->isEnabled());
    // The list comes back on the same item, which is why the warehouses read next are still those
    // of ARRUELA.
    EXPECT_EQ(itens->currentKey(), item);
    EXPECT_EQ(column(depositos, 4), (QStringList { u"7,50"_s, u"1,50"_s }));
}

TEST_F(StockWindow, AnUnreadableQuantityKeepsTheFrameOpenAndWritesNothing)
{
    openCorrection(u"Expedição"_s);
    box->setText(u"sete"_s);
    testing_support::click(&window, u"cmd_Salvar_Mov_estoque"_s);
    // Asserted and not merely expected, because the next line reads the first message and needs
    // one to exist.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text,
        u"O valor informado em Quantidade (Inventário) não é um número (use só algarismos, com vírgula antes dos decimais)."_s);
    EXPECT_TRUE(frame->isVisible());
    // The two receipts of the fixture and nothing more.
    EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), 2);

    // The box still holds "sete", so closing the frame asks first; the answer has to be waiting
    // before the click.
    dialogs->answerMessage(platform::DialogAnswer::Yes); // leaving the quantity that was not stored
    testing_support::click(&window, u"cmd_fechar_Moviemento_Estoque"_s);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(itens->isEnabled());
}

TEST_F(StockWindow, TheSearchFindsItemsByTheBeginningOfTheChosenColumnIgnoringCase)
{
    QTest::keyClicks(find<platform::ComboBox>(&window, u"cbo_item_pesquisa"_s)->lineEdit(), u"par"_s);
    EXPECT_EQ(column(itens, 1), QStringList { u"PARAFUSO"_s });
    EXPECT_EQ(depositos->rowCount(), 0); // the screw is in no warehouse

    // Without the limit of 1 the emptied search would list both items again; with it, the first by
    // name is left.
    find<QLineEdit>(&window, u"txt_QtdeListV"_s)->setText(u"1"_s);
    find<platform::ComboBox>(&window, u"cbo_item_pesquisa"_s)->setEditText({});
    EXPECT_EQ(column(itens, 1), QStringList { u"ARRUELA"_s });
}

// A correction is refused in a deleted warehouse: as deleted where the list showed it
// deleted, as deleted on another workstation only where it was live when the list loaded.
TEST_F(StockWindow, ACorrectionInADeletedWarehouseSaysItIsDeletedAndWhereOnlyWhenItWentMeanwhile)
{
    // Deleted before the refresh below, so the list itself already shows this warehouse as
    // deleted.
    const qint64 antigo = addDeletedDepositoWithReturnedGoods(db(), u"Antigo"_s, item, dec("3"));
    const qint64 reserva = addDeposito(db(), u"Reserva"_s);
    // A balance row of zero puts Reserva in the item's list without adding a movement, which keeps
    // the final count at three.
    addBalanceRow(db(), reserva, item, dec("0"));
    testing_support::click(&window, u"cmd_atualizar"_s);
    EXPECT_EQ(column(depositos, 3), (QStringList { u"Antigo (excluído)"_s, u"Central"_s, u"Expedição"_s, u"Reserva"_s }));

    openCorrection(u"Antigo (excluído)"_s);
    box->setText(u"5"_s);
    testing_support::click(&window, u"cmd_Salvar_Mov_estoque"_s);
    EXPECT_EQ(messageTexts().back(), u"O Depósito foi excluído."_s);
    EXPECT_EQ(balance(db(), antigo, item), dec("3"));
    dialogs->answerMessage(platform::DialogAnswer::Yes); // leaving the quantity that was not stored
    testing_support::click(&window, u"cmd_fechar_Moviemento_Estoque"_s);

    openCorrection(u"Reserva"_s);
    // Deleted straight in the database while the frame is open and with no refresh, so the list
    // still holds Reserva as live. That difference is what selects the "em outra estação" message.
    ASSERT_EQ(items::EXCLUIR_DEPOSITO(db(), reserva, { QDate(2024, 1, 4), QTime(9, 0), u"bia"_s }), items::DepositoExclusao::Excluido);
    box->setText(u"2"_s);
    testing_support::click(&window, u"cmd_Salvar_Mov_estoque"_s);
    EXPECT_EQ(messageTexts().back(), u"O Depósito foi excluído em outra estação."_s);
    EXPECT_EQ(balance(db(), reserva, item), dec("0"));
    EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), 3); // the two receipts and the return
}

// Tab from the quantity goes on inside the correction, to its save and its way out.
TEST_F(StockWindow, TabFromTheQuantityStaysInTheCorrection)
{
    openCorrection(u"Central"_s);
    window.activateWindow();
    // Keyboard focus exists only in an active window, so the test waits for it before it reads
    // focusWidget().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), box);
    QStringList reached;
    for (int tab = 0; tab < 2; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Names are collected instead of pointers, so a wrong tab order shows in the failure by
        // name and lost focus as an empty text.
        reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(reached, (QStringList { u"cmd_Salvar_Mov_estoque"_s, u"cmd_fechar_Moviemento_Estoque"_s }));
}

// A quantity changed and left by Tab: the correction's own VOLTAR asks once, No keeps the change,
// and Yes then leaves it. Left, the correction holds no work: opened again and left untouched, it
// closes without asking, and so does the window.
TEST_F(StockWindow, TheCorrectionsOwnCloseAsksOnceOverAChangeAndLeftHoldsNoWork)
{
    openCorrection(u"Central"_s);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    testing_support::typeInto(&window, u"txt_Quantidade"_s, u"7"_s);
    QTest::keyClick(box, Qt::Key_Tab);
    auto* voltar = find<QPushButton>(&window, u"cmd_fechar_Moviemento_Estoque"_s);
    // Runs one action with its own set of questions and returns the texts asked during it, so each
    // expectation covers a single press. An empty answer list is for a press that should ask
    // nothing.
    const auto press = [](QWidget* control, const std::vector<platform::DialogAnswer>& answers, const std::function<void()>& how) {
        testing_support::QuestionsOnScreen questions;
        for (const platform::DialogAnswer answer : answers)
            questions->answerMessage(answer);
        // A logic_error thrown by the action becomes a failure that names the control, and the
        // test goes on to compare the texts.
        try {
            how();
        } catch (const std::logic_error& asked) {
            ADD_FAILURE() << control->objectName().toStdString() << " asked " << asked.what();
        }
        // Events posted by the press are handled while this press's questions are still in place.
        QApplication::processEvents();
        return testing_support::messageTexts(*questions);
    };
    const auto clickVoltar = [voltar] { QTest::mouseClick(voltar, Qt::LeftButton, {}, voltar->rect().center()); };
    const QStringList leaving { u"Deseja sair sem salvar?"_s };

    EXPECT_EQ(press(voltar, { platform::DialogAnswer::No }, clickVoltar), leaving);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(press(voltar, { platform::DialogAnswer::Yes }, clickVoltar), leaving);
    EXPECT_FALSE(frame->isVisible());

    openCorrection(u"Central"_s);
    EXPECT_EQ(press(voltar, {}, clickVoltar), QStringList {});
    EXPECT_FALSE(frame->isVisible());
    // The key goes to the widget that has focus, as it would from a keyboard, and to the window
    // itself if none has.
    EXPECT_EQ(press(&window, {}, [this] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape); }),
        QStringList {});
    EXPECT_FALSE(window.isVisible()) << "Esc left the window open";
    // The 7 that was typed and abandoned never reached the stock.
    EXPECT_EQ(balance(db(), principal, item), dec("10"));
}

} // namespace
