/*
 * Tests the window for tax exceptions per NCM and state, from filling in the frame to the rows in
 * NCM_EXCECOES_ESTADO. The fixture opens the window on a session of its own, and the tests then
 * click, pick and type, and check messages, list and table against each other. A pair of NCM and
 * state may have one live exception, and a successful save asks whether to replicate it to the
 * other states. That answer has to be given before the save is clicked. Rows written past the
 * window appear after loadList().
 */
#include "Form_Excecao_NCMTestData.h"
#include "StoredRow.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "fiscal/NcmExcecoesEstado.h"
#include "fiscal/ui/FiscalWindows.h"
#include "fiscal/ui/Form_Excecao_NCM.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace excecao_ncm_test;
using platform::DialogAnswer;
using platform::MessageIcon;

// The tests look this code up with ncmId() without adding it first, so it has to be among the NCM
// rows a new session starts with.
const QString kNcm = u"73181500"_s;
const QString kDuplicada = u"Para esse NCM e esse Estado já existe uma exceção cadastrada. Verifique."_s;

// The rate boxes in the order of fiscal::ncmExcecaoRateColumns().
const QStringList kExceptionRateBoxes {u"txt_ICMS_Interno"_s, u"txt_aliq_Interstadual"_s, u"txt_ICMS_Red_BC"_s, u"txt_Diferencial_Aliq_Inter"_s,
    u"txt_ICMS_Diferimento"_s, u"txt_ICMS_Aplicavel_SN"_s, u"txt_FECP"_s, u"txt_ICMS_ST"_s, u"txt_ICMS_ST_Red_BC"_s, u"txt_ICMS_MVA"_s,
    u"txt_ICMS_MVA_AJUSTADA"_s, u"txt_ICMS_MVA_AJUSTADA_4"_s};

using testing_support::find;

// A session with a user logged in, scripted dialogs and the window open on it.
class ExcecaoNcmWindow : public ::testing::Test {
protected:
    ExcecaoNcmWindow()
    {
        // Set before the window is built. The replication test expects this date and user as the
        // stamp on the rows.
        run.session().DATA_SERVIDOR = QDate(2026, 5, 4);
        run.session().login.USUARIO_LOGADO = u"ana"_s;
        run.session().login.ID_EMPRESA_LOGADA = 1;
        window = std::make_unique<fiscal::Form_Excecao_NCM>();
        window->show();
    }

    platform::Database& db() { return run.db(); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(window.get(), name); }
    platform::ComboBox* combo(const QString& name) { return find<platform::ComboBox>(window.get(), name); }
    platform::ListView* list() { return find<platform::ListView>(window.get(), u"lstv_NCM_Estados"_s); }
    bool frameOpen() { return find<QGroupBox>(window.get(), u"Frame_Impostos"_s)->isVisible(); }

    void click(const QString& button) { testing_support::click(window.get(), button); }
    void pick(const QString& comboName, const QString& text) { testing_support::pick(combo(comboName), text); }
    // Empties a plain box before typing but leaves the text of a combo as it is. A test that wants
    // to replace the text of a combo has to clear it first.
    void type(const QString& name, const QString& text)
    {
        QWidget* target = window->findChild<QWidget*>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        if (auto* asCombo = qobject_cast<QComboBox*>(target))
            target = asCombo->lineEdit();
        else
            static_cast<QLineEdit*>(target)->clear();
        QTest::keyClicks(target, text);
    }
    // Moves the focus on with Tab, as the user leaves a box.
    void leave(const QString& name)
    {
        QWidget* target = window->findChild<QWidget*>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // The focus moves reliably only within the active window, and the window does its work
        // when a box loses the focus. The last check makes sure that the Tab really left the box.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_FALSE(target->hasFocus());
    }
    // Identifies a row by NCM in column 2 and state in column 4, and returns -1 if the list does
    // not show the pair. Tests use the -1 to check that a row is gone.
    int rowOf(const QString& ncm, const QString& uf)
    {
        for (int row = 0; row < list()->rowCount(); ++row) {
            if (list()->listModel()->text(row, 2) == ncm && list()->listModel()->text(row, 4) == uf)
                return row;
        }
        return -1;
    }
    void clickRow(int row) { testing_support::clickRow(list(), row); }
    void doubleClickRow(int row) { testing_support::doubleClickRow(list(), row); }
    // A new exception of the NCM for the state with its internal rate, saved; the replication
    // question is answered as given.
    void addException(const QString& uf, const QString& interno, DialogAnswer replicate = DialogAnswer::No)
    {
        click(u"cmd_add_excecao"_s);
        pick(u"cbo_NCM"_s, kNcm);
        pick(u"cbo_UF_Destino"_s, uf);
        type(u"txt_ICMS_Interno"_s, interno);
        // Given before the save because the question comes up during that click. If the save were
        // refused, the answer would stay pending and go to the next question.
        dialogs->answerMessage(replicate);
        click(u"cmd_SalvarUnidadeMedida"_s);
    }
    const platform::MessageRequest& lastMessage()
    {
        EXPECT_FALSE(dialogs->messages().empty());
        return dialogs->messages().back();
    }
    QString stored(const QString& column, const QString& uf)
    {
        // The column name is put into the text because SQL has no placeholder for names, while the
        // values are bound. Only the live row of the pair is read, so deleted ones do not
        // interfere.
        return db().scalar(u"SELECT %1 FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ? AND ID_ESTADO = ? AND EXCLUIDO = ?"_s.arg(column),
                           {ncmId(db(), kNcm), stateId(db(), uf), false})
            .toString();
    }

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    // Declared last and therefore destroyed first, while the session and the dialogs it was opened
    // with still exist.
    std::unique_ptr<fiscal::Form_Excecao_NCM> window;
};

// Walks one pair through its whole life: a second exception is refused, so is an edit moved onto
// the pair, an edit within the pair is saved, and after a delete the pair is free again.
TEST_F(ExcecaoNcmWindow, ASecondLiveExceptionOfAPairIsRefusedAndSoIsAnEditMovedOntoIt)
{
    addException(u"SP"_s, u"18"_s);
    addException(u"RJ"_s, u"20"_s);
    ASSERT_EQ(liveExceptions(db(), ncmId(db(), kNcm)), 2);
    ASSERT_FALSE(frameOpen());

    // A new one for RJ: refused, nothing written, the frame keeps what was typed.
    click(u"cmd_add_excecao"_s);
    pick(u"cbo_NCM"_s, kNcm);
    pick(u"cbo_UF_Destino"_s, u"RJ"_s);
    type(u"txt_ICMS_Interno"_s, u"21"_s);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(lastMessage().text, kDuplicada);
    EXPECT_EQ(lastMessage().title, u"ERRO."_s);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Critical);
    EXPECT_TRUE(frameOpen());
    EXPECT_EQ(combo(u"cbo_NCM"_s)->currentText(), kNcm);
    EXPECT_EQ(box(u"txt_ICMS_Interno"_s)->text(), u"21"_s);
    EXPECT_EQ(liveExceptions(db(), ncmId(db(), kNcm), stateId(db(), u"RJ"_s)), 1);
    // Still the 20 of the first save, so the refused 21 did not overwrite the existing exception.
    EXPECT_EQ(stored(u"ICMS_INTERNO"_s, u"RJ"_s).toDouble(), 20);
    // The refused rate is still typed: leaving it is asked first.
    dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_fechar_registro"_s);

    // The SP exception moved onto RJ: refused the same way.
    doubleClickRow(rowOf(kNcm, u"SP"_s));
    ASSERT_TRUE(frameOpen());
    pick(u"cbo_UF_Destino"_s, u"RJ"_s);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(lastMessage().text, kDuplicada);
    // The SP exception is still live under its own state, so the refused move did not take it
    // away.
    EXPECT_EQ(liveExceptions(db(), ncmId(db(), kNcm), stateId(db(), u"SP"_s)), 1);
    // The state picked is still shown: leaving it is asked first.
    dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_fechar_registro"_s);

    // An edit that keeps its pair is saved.
    doubleClickRow(rowOf(kNcm, u"SP"_s));
    // The row must not count as a duplicate of itself. Its rate goes from 18 to 19 under the same
    // NCM and state.
    type(u"txt_ICMS_Interno"_s, u"19"_s);
    // An edit raises the replication question as well, not just a new exception.
    dialogs->answerMessage(DialogAnswer::No);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(stored(u"ICMS_INTERNO"_s, u"SP"_s).toDouble(), 19);

    // After its delete, the pair takes a new exception.
    clickRow(rowOf(kNcm, u"RJ"_s));
    dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_excluir_excecao"_s);
    EXPECT_EQ(lastMessage().text, u"Deseja realmente Excluir esse Registro?"_s);
    EXPECT_EQ(lastMessage().title, u"EXCLUINDO"_s);
    EXPECT_EQ(liveExceptions(db(), ncmId(db(), kNcm), stateId(db(), u"RJ"_s)), 0);
    EXPECT_EQ(rowOf(kNcm, u"RJ"_s), -1);
    // Works because a deleted row no longer counts for the pair. The new exception is stored with
    // 22 next to the old one, which is marked as deleted.
    addException(u"RJ"_s, u"22"_s);
    EXPECT_EQ(stored(u"ICMS_INTERNO"_s, u"RJ"_s).toDouble(), 22);
    EXPECT_GE(rowOf(kNcm, u"RJ"_s), 0);
    // Every answer given in advance was asked for. One left over would mean that an expected
    // question never came.
    EXPECT_EQ(dialogs->pendingAnswers(), 0u);
}

TEST_F(ExcecaoNcmWindow, LeavingARateBoxShowsTheExactDifference)
{
    struct Case {
        QString interno, interEstadual, shown;
    };
    // The difference is the internal rate less the interstate one: 18 - 12 = 6, 17,5 - 12 = 5,5
    // and 18 - 7,6 = 10,4. It is shown with a comma and without needless zeros.
    const Case cases[] = {{u"18"_s, u"12"_s, u"6"_s}, {u"17,5"_s, u"12"_s, u"5,5"_s}, {u"18"_s, u"7,6"_s, u"10,4"_s}};
    click(u"cmd_add_excecao"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        type(u"txt_ICMS_Interno"_s, c.interno);
        type(u"txt_aliq_Interstadual"_s, c.interEstadual);
        leave(u"txt_aliq_Interstadual"_s);
        EXPECT_EQ(box(u"txt_Diferencial_Aliq_Inter"_s)->text(), c.shown);
    }
    // With the interstate box empty, leaving the internal one changes nothing.
    box(u"txt_aliq_Interstadual"_s)->clear();
    type(u"txt_ICMS_Interno"_s, u"25"_s);
    leave(u"txt_ICMS_Interno"_s);
    EXPECT_EQ(box(u"txt_Diferencial_Aliq_Inter"_s)->text(), u"10,4"_s);
    EXPECT_TRUE(dialogs->messages().empty());
}

// Of the twelve boxes ten take the rates of the state and the interstate one is set to 0, which
// makes the eleven of the name. The box of the difference is the one left alone.
TEST_F(ExcecaoNcmWindow, PickingAStateFillsElevenBoxesFromItsRatesAndZeroInTheInterstateOne)
{
    // The fixture has opened the window before this update. Finding the new rates in the boxes
    // shows that they were not fixed when the window opened.
    db().execute(u"UPDATE ESTADOS SET ICMS_INTERNO = 20, ICMS_RED_BC = 1.5, ICMS_DIFERIMENTO = 2, ICMS_APLICAVEL_SN = 3, FECP = 4, "
                 u"ICMS_ST = 5, ICMS_ST_RED_BC = 6, ICMS_MVA = 7, ICMS_MVA_AJUSTADA = 8, ICMS_MVA_AJUSTADA_4 = 9.25 WHERE UF = ?"_s,
                 {u"RJ"_s});
    click(u"cmd_add_excecao"_s);
    // Both boxes get a value beforehand so that the outcome can be told apart: the 12 must turn
    // into 0, and the 99 must stay.
    type(u"txt_aliq_Interstadual"_s, u"12"_s);
    type(u"txt_Diferencial_Aliq_Inter"_s, u"99"_s);
    pick(u"cbo_UF_Destino"_s, u"RJ"_s);

    // Stands in the order of kExceptionRateBoxes, as the loop pairs the two by position. The
    // stored 1.5 and 9.25 appear as "1,5" and "9,25".
    const QStringList expected {u"20"_s, u"0"_s, u"1,5"_s, u"99"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9,25"_s};
    for (int i = 0; i < kExceptionRateBoxes.size(); ++i)
        EXPECT_EQ(box(kExceptionRateBoxes[i])->text(), expected[i]) << kExceptionRateBoxes[i].toStdString();
    EXPECT_FALSE(find<QCheckBox>(window.get(), u"chk_ST"_s)->isChecked());
}

// An unknown NCM is met twice: a warning when the box is left, then a refusal on save. The warning
// alone does not stop the user from going on to the state.
TEST_F(ExcecaoNcmWindow, AnUnknownNcmIsNamedOnLeavingTheBoxAndRefusedOnSave)
{
    click(u"cmd_add_excecao"_s);
    type(u"cbo_NCM"_s, u"99999999"_s);
    leave(u"cbo_NCM"_s);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(lastMessage().text, u"NCM Não encontrado. Verifique."_s);
    EXPECT_EQ(lastMessage().title, u"ATENÇÃO"_s);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Exclamation);

    pick(u"cbo_UF_Destino"_s, u"SP"_s);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(lastMessage().text, u"NCM Inválido. Reveja o NCM ou confirme se o mesmo já está cadastrado."_s);
    EXPECT_EQ(lastMessage().title, u"ERRO."_s);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Critical);
    EXPECT_TRUE(frameOpen());
    // An empty snapshot stands for an empty table, as this test has added no exception of its own.
    EXPECT_TRUE(tableSnapshot(db()).isEmpty());

    // A typed UF that was not picked is no state.
    combo(u"cbo_UF_Destino"_s)->clearEditText();
    pick(u"cbo_NCM"_s, kNcm);
    type(u"cbo_UF_Destino"_s, u"SP"_s);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(lastMessage().text, u"UF Destino Inválido."_s);
    EXPECT_TRUE(tableSnapshot(db()).isEmpty());
}

// The state's chooser takes only its entries and stores the key of the one it shows. A text typed
// over the state picked before that is no state chooses none: the save refuses it naming "UF
// DESTINO" rather than storing the state picked before or none, the box keeps the text and the
// rates that state filled stay as shown; emptied, the window's own refusal of no state stands; a
// state picked is stored.
class ChooserShowsWhatItStores : public ExcecaoNcmWindow {};

TEST_F(ChooserShowsWhatItStores, ATextTypedOverAPickedStateThatIsNoStateIsRefusedNamingUfDestino)
{
    click(u"cmd_add_excecao"_s);
    pick(u"cbo_NCM"_s, kNcm);
    pick(u"cbo_UF_Destino"_s, u"RJ"_s);
    // Whatever rate the pick of RJ brought in is kept here, so the check after the bad text needs
    // no fixed number.
    const QString interno = box(u"txt_ICMS_Interno"_s)->text();
    QLineEdit* typed = combo(u"cbo_UF_Destino"_s)->lineEdit();
    typed->setFocus();
    // Selecting everything lets the first key replace "RJ" at once. The text goes over to "XX"
    // without being empty in between, which would be the other case tested below.
    QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typed, u"XX"_s);
    leave(u"cbo_UF_Destino"_s);
    EXPECT_EQ(combo(u"cbo_UF_Destino"_s)->currentText(), u"XX"_s);
    // Leaving the box with a text that is no state must not refill or clear the rates.
    EXPECT_EQ(box(u"txt_ICMS_Interno"_s)->text(), interno);

    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(lastMessage().text, u"UF DESTINO: \"XX\" não está cadastrado. Escolha uma opção da lista."_s);
    EXPECT_TRUE(frameOpen());
    EXPECT_TRUE(tableSnapshot(db()).isEmpty());
    EXPECT_EQ(combo(u"cbo_UF_Destino"_s)->currentText(), u"XX"_s);

    // This time the text is deleted and not replaced, which leads to the general refusal without a
    // quoted text.
    typed->setFocus();
    QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(typed, Qt::Key_Delete);
    leave(u"cbo_UF_Destino"_s);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(lastMessage().text, u"UF Destino Inválido."_s);
    EXPECT_TRUE(tableSnapshot(db()).isEmpty());

    pick(u"cbo_UF_Destino"_s, u"SP"_s);
    dialogs->answerMessage(DialogAnswer::No); // no replication to the other states
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(liveExceptions(db(), ncmId(db(), kNcm), stateId(db(), u"SP"_s)), 1);
}

// An empty rate is stored as 0, but a rate that cannot be read or is out of range stops the save
// with the label of its box. The same frame stays open through three refusals until a valid text
// goes in.
TEST_F(ExcecaoNcmWindow, EmptyBoxesAreStoredAsZeroAndATextThatIsNoNumberIsNamed)
{
    click(u"cmd_add_excecao"_s);
    pick(u"cbo_NCM"_s, kNcm);
    pick(u"cbo_UF_Destino"_s, u"SP"_s);
    // Picking SP has filled the boxes, so they are emptied afterwards. Doing it before the pick
    // would leave the rates of the state in them.
    for (const QString& name : kExceptionRateBoxes)
        box(name)->clear();
    type(u"txt_FECP"_s, u"abc"_s);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_TRUE(lastMessage().text.contains(u"Fundo Estadual de Combate a Pobreza"_s)) << lastMessage().text.toStdString();
    EXPECT_EQ(lastMessage().title, u"ERRO."_s);
    EXPECT_TRUE(tableSnapshot(db()).isEmpty());
    EXPECT_TRUE(frameOpen());

    // Beyond what the column holds on both engines: named as well.
    type(u"txt_FECP"_s, u"100.000"_s);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_TRUE(lastMessage().text.contains(u"\"Fundo Estadual de Combate a Pobreza\""_s)) << lastMessage().text.toStdString();
    EXPECT_TRUE(tableSnapshot(db()).isEmpty());

    // A rate is never negative.
    type(u"txt_FECP"_s, u"-1"_s);
    click(u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(lastMessage().text, u"\"Fundo Estadual de Combate a Pobreza\": o valor não pode ser negativo."_s);
    EXPECT_TRUE(tableSnapshot(db()).isEmpty());

    // Read as 1234.5, with the point as the grouping mark and the comma as the decimal one. This
    // window accepts the form that the CFOP window refuses.
    type(u"txt_FECP"_s, u"1.234,5"_s);
    dialogs->answerMessage(DialogAnswer::No);
    click(u"cmd_SalvarUnidadeMedida"_s);
    ASSERT_FALSE(frameOpen());
    for (const QString& column : fiscal::ncmExcecaoRateColumns()) {
        const auto value = platform::Decimal::fromVariant(
            db().scalar(u"SELECT %1 FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ?"_s.arg(column), {ncmId(db(), kNcm)}));
        ASSERT_TRUE(value) << column.toStdString();
        // FECP alone has a value, and the other columns must hold a real 0. The check before it
        // fails on a value that cannot be read as a number.
        EXPECT_EQ(*value, column == u"FECP"_s ? dec("1234.5") : platform::Decimal()) << column.toStdString();
    }
    const int row = rowOf(kNcm, u"SP"_s);
    ASSERT_GE(row, 0);
    // The list shows two decimal places and groups thousands: a stored 0 appears as "0,00" and
    // 1234.5 as "1.234,50".
    EXPECT_EQ(list()->listModel()->text(row, 5), u"0,00"_s);    // ICMS INTER-UF
    EXPECT_EQ(list()->listModel()->text(row, 10), u"1.234,50"_s); // FECP
}

// A stored difference is not taken over when a row is opened. The frame works it out again from
// the two rates, here 18 - 12 = 6 in place of the stored 99.
TEST_F(ExcecaoNcmWindow, OpeningAnExceptionShowsItsRatesAndRecomputesTheDifference)
{
    const qint64 ncm = ncmId(db(), kNcm);
    // Stored by an older version: a difference that does not match, a rate left null.
    db().insert(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s,
                {{u"ID_NCM"_s, ncm}, {u"ID_ESTADO"_s, stateId(db(), u"BA"_s)}, {u"ICMS_INTERNO"_s, QVariant::fromValue(dec("18"))},
                 {u"ICMS_INTER_ESTADUAL"_s, QVariant::fromValue(dec("12"))}, {u"ICMS_RED_BC"_s, QVariant::fromValue(dec("4.5"))},
                 {u"DIFERENCIAL_ALIQUOTA_INTER"_s, QVariant::fromValue(dec("99"))}, {u"ST"_s, true}});
    // The window was open before the row was inserted, so the list has to be read again.
    window->loadList();
    const int row = rowOf(kNcm, u"BA"_s);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list()->listModel()->text(row, 6), u"18,00"_s); // ICMS INT
    EXPECT_EQ(list()->listModel()->text(row, 10), QString()) << "a null rate leaves its cell empty";

    doubleClickRow(row);
    ASSERT_TRUE(frameOpen());
    EXPECT_EQ(combo(u"cbo_NCM"_s)->currentText(), kNcm);
    EXPECT_EQ(combo(u"cbo_UF_Destino"_s)->currentText(), u"BA"_s);
    EXPECT_EQ(box(u"txt_ICMS_Interno"_s)->text(), u"18"_s);
    EXPECT_EQ(box(u"txt_ICMS_Red_BC"_s)->text(), u"4,5"_s);
    // The null rate gives an empty box, just as it gave an empty cell, and is not shown as 0.
    EXPECT_EQ(box(u"txt_FECP"_s)->text(), QString());
    EXPECT_EQ(box(u"txt_Diferencial_Aliq_Inter"_s)->text(), u"6"_s);
    EXPECT_TRUE(find<QCheckBox>(window.get(), u"chk_ST"_s)->isChecked());
    // While the frame is open the list is locked, so no other row can be chosen under the one
    // being edited.
    EXPECT_FALSE(list()->isEnabled());
}

TEST_F(ExcecaoNcmWindow, ReplicationAnsweredYesLeavesOneExceptionWithTheFrameValuesInEveryState)
{
    // An older exception of the NCM in MG is overwritten, not doubled.
    fiscal::NcmExcecao mg = numberedExcecao(ncmId(db(), kNcm), stateId(db(), u"MG"_s), 40);
    // Stamped with another user and a date in 2020. When the row later carries "ana" and 2026, it
    // is certain that the replication rewrote it.
    ASSERT_EQ(fiscal::NcmExcecoesEstado(db()).SALVAR_NCM_EXCECAO(0, mg, {QDate(2020, 1, 1), QTime(8, 0), u"bia"_s}).outcome,
              fiscal::NcmExcecaoOutcome::Saved);
    window->loadList();

    click(u"cmd_add_excecao"_s);
    pick(u"cbo_NCM"_s, kNcm);
    pick(u"cbo_UF_Destino"_s, u"RJ"_s);
    // Typed after the state was picked, because the pick fills the boxes and would replace the
    // typing. The fourth text is empty as that box is worked out by the window.
    const QStringList typed {u"17,5"_s, u"12"_s, u"1"_s, u""_s, u"2"_s, u"3"_s, u"2"_s, u"18"_s, u"4"_s, u"40"_s, u"50"_s, u"60"_s};
    for (int i = 0; i < kExceptionRateBoxes.size(); ++i)
        type(kExceptionRateBoxes[i], typed[i]);
    // Leaving this box sets the difference, 17,5 - 12 = 5,5, which is the fourth of the stored
    // values expected below.
    leave(u"txt_aliq_Interstadual"_s);
    find<QCheckBox>(window.get(), u"chk_ST"_s)->setChecked(true);
    dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_SalvarUnidadeMedida"_s);

    EXPECT_EQ(lastMessage().text, u"Deseja replicar esse NCM para todos os Estados?"_s);
    EXPECT_EQ(lastMessage().title, u"REPLICANDO"_s);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Question);
    EXPECT_EQ(lastMessage().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(lastMessage().defaultButton, 2);
    const qint64 ncm = ncmId(db(), kNcm);
    // One for each state, with RJ from the save itself and MG from the older row. If MG had been
    // added again, there would be 28.
    EXPECT_EQ(liveExceptions(db(), ncm), 27);
    const QStringList values {u"17.5"_s, u"12"_s, u"1"_s, u"5.5"_s, u"2"_s, u"3"_s, u"2"_s, u"18"_s, u"4"_s, u"40"_s, u"50"_s, u"60"_s};
    platform::Query rows = db().select(u"SELECT * FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ? AND EXCLUIDO = ?"_s, {ncm, false});
    // Collects the distinct states. 27 rows with 27 different states mean that none is missing and
    // none is doubled.
    QSet<qint64> states;
    while (rows.next()) {
        states.insert(rows.int64(u"ID_ESTADO"_s));
        // Values and columns are paired by position, so the list above must keep the order of
        // ncmExcecaoRateColumns().
        for (int i = 0; i < values.size(); ++i)
            EXPECT_EQ(rows.decimal(fiscal::ncmExcecaoRateColumns()[i]), dec(values[i].toLatin1().constData()));
        EXPECT_TRUE(rows.flag(u"ST"_s));
        EXPECT_EQ(rows.text(u"USUARIO_ULT_ALT"_s), u"ana"_s);
        EXPECT_EQ(rows.date(u"DATA_ULT_ALT"_s), QDate(2026, 5, 4));
    }
    EXPECT_EQ(states.size(), 27);
    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(list()->rowCount(), 27);
}

// Save and replication are two separate steps. The save of RJ is kept when the replication fails,
// and the replication is undone as a whole, including the states written before the failing one.
TEST_F(ExcecaoNcmWindow, AReplicationFailingAtTheFourteenthStateLeavesTheTableAsTheSaveLeftIt)
{
    const qint64 ncm = ncmId(db(), kNcm);
    fiscal::NcmExcecao mg = numberedExcecao(ncm, stateId(db(), u"MG"_s), 40);
    ASSERT_EQ(fiscal::NcmExcecoesEstado(db()).SALVAR_NCM_EXCECAO(0, mg, {QDate(2020, 1, 1), QTime(8, 0), u"bia"_s}).outcome,
              fiscal::NcmExcecaoOutcome::Saved);
    // Taken with the MG row in place and before the failure is set up, so it is the state to which
    // all but the new RJ row must return.
    const QStringList before = tableSnapshot(db());
    failWritesForState(db(), u"PA"_s);

    addException(u"RJ"_s, u"17"_s, DialogAnswer::Yes);

    // The single save stands; of the replication nothing.
    const QStringList after = tableSnapshot(db());
    ASSERT_EQ(after.size(), before.size() + 1);
    // The older rows come first in the snapshot and must be equal in every value. An MG row
    // overwritten by the failed replication would differ here.
    EXPECT_EQ(after.mid(0, before.size()), before);
    EXPECT_EQ(liveExceptions(db(), ncm), 2);
    EXPECT_EQ(stored(u"ICMS_INTERNO"_s, u"RJ"_s).toDouble(), 17);
    EXPECT_EQ(lastMessage().title, u"ERRO."_s);
    EXPECT_TRUE(lastMessage().text.startsWith(u"O NCM não foi replicado"_s)) << lastMessage().text.toStdString();
    // The frame closes in spite of the error, since the exception itself was saved. The list shows
    // the RJ row as well.
    EXPECT_FALSE(frameOpen());
    EXPECT_GE(rowOf(kNcm, u"RJ"_s), 0);
}

TEST_F(ExcecaoNcmWindow, AClickOnTheEmptyListSaysThereIsNothingToSelect)
{
    // The table starts without exceptions, so there is no row under this point. The click goes to
    // the viewport, which is the part of a list that receives the mouse.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(lastMessage().text, u"Nada a selcionar."_s);
    EXPECT_EQ(lastMessage().title, u"ERRO."_s);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Critical);
    // With nothing chosen, EXCLUIR asks nothing.
    click(u"cmd_excluir_excecao"_s);
    EXPECT_EQ(dialogs->messages().size(), 1u);
}

// The filters act as soon as a combo changes, without a search button, and both must hold for a
// row to be listed. Clearing one leaves the other in force.
TEST_F(ExcecaoNcmWindow, TheStateAndNcmFiltersCombine)
{
    const qint64 parafuso = ncmId(db(), kNcm);
    const qint64 outro = ncmId(db(), u"73182100"_s);
    ASSERT_GT(outro, 0);
    fiscal::NcmExcecoesEstado exceptions(db());
    const common::AuditStamp stamp {QDate(2026, 5, 4), QTime(8, 0), u"ana"_s};
    // Two NCMs share RJ and one of them also has SP. The counts therefore go from 3 to 2 with RJ,
    // to 1 with the NCM added, and back over 2 to 3 as the filters are cleared.
    for (const auto& [ncm, uf] : {std::pair {parafuso, u"SP"_s}, {parafuso, u"RJ"_s}, {outro, u"RJ"_s}})
        ASSERT_EQ(exceptions.SALVAR_NCM_EXCECAO(0, numberedExcecao(ncm, stateId(db(), uf)), stamp).outcome, fiscal::NcmExcecaoOutcome::Saved);
    window->loadList();
    EXPECT_EQ(list()->rowCount(), 3);

    pick(u"cbo_Estado_Pesquisa"_s, u"RJ"_s);
    EXPECT_EQ(list()->rowCount(), 2);
    pick(u"cbo_NCM_Pesquisa"_s, kNcm);
    ASSERT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(rowOf(kNcm, u"RJ"_s), 0);
    combo(u"cbo_NCM_Pesquisa"_s)->clearEditText();
    EXPECT_EQ(list()->rowCount(), 2);
    combo(u"cbo_Estado_Pesquisa"_s)->clearEditText();
    EXPECT_EQ(list()->rowCount(), 3);
}

TEST_F(ExcecaoNcmWindow, EscWithTheFrameOpenClosesTheWindowWithoutSaving)
{
    click(u"cmd_add_excecao"_s);
    pick(u"cbo_NCM"_s, kNcm);
    pick(u"cbo_UF_Destino"_s, u"SP"_s);
    // What was picked with the mouse is work: leaving it is asked first, and Yes stores nothing.
    dialogs->answerMessage(DialogAnswer::Yes);
    // The key goes to a box inside the frame, yet it is the whole window that closes and not just
    // the frame.
    QTest::keyClick(box(u"txt_ICMS_Interno"_s), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(tableSnapshot(db()).isEmpty());
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages().front().text, u"Deseja sair sem salvar?"_s);
}

// The menu entry "Exceções por Estados" opens the window by this name.
TEST_F(ExcecaoNcmWindow, IsRegisteredUnderTheNameItsMenuEntryOpens)
{
    desk::WindowRegistry registry;
    fiscal::registerFiscalWindows(registry);
    QMdiArea area;
    QWidget* opened = registry.open(u"Form_Excecao_NCM"_s, &area);
    // The cast gives null both when the name opens nothing and when it opens a window of another
    // type, so this one check covers both.
    ASSERT_NE(qobject_cast<fiscal::Form_Excecao_NCM*>(opened), nullptr);
    EXPECT_EQ(opened->windowTitle(), u"Exceções de Aliquota por NCM"_s);
}

// In the main window of a 1366×768 screen, with the frame open, every control shows.
TEST_F(ExcecaoNcmWindow, OpensUsableAt1366x768)
{
    // Drops the window of the fixture, as this test needs one that lives inside an MDI area.
    window.reset();
    QMdiArea area;
    area.resize(1366, 700);
    area.show();
    // Handed over to the sub window, which belongs to the area, so the area deletes it at the end
    // of the test.
    auto* form = new fiscal::Form_Excecao_NCM;
    QMdiSubWindow* frame = area.addSubWindow(form);
    frame->show();
    // Opens the frame as for a new exception. With the frame closed the controls listed below
    // would not be visible.
    form->add();
    // Lets pending layout and show events run, otherwise the sizes read next could be those from
    // before the frame opened.
    QApplication::processEvents();
    EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(frame->geometry()));
    EXPECT_GE(form->height(), form->minimumSizeHint().height());
    EXPECT_GE(form->width(), form->minimumSizeHint().width());
    QStringList controls = kExceptionRateBoxes;
    controls << u"cbo_NCM"_s << u"cbo_UF_Destino"_s << u"chk_ST"_s << u"cmd_SalvarUnidadeMedida"_s << u"cmd_fechar_registro"_s;
    for (const QString& name : controls) {
        auto* control = form->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_TRUE(control->isVisible()) << name.toStdString();
        // Being visible is not enough: a control squeezed by the layout is still visible, so its
        // height is compared with the least it needs.
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name.toStdString();
        // The position of a control is relative to its parent. It is converted to the coordinates
        // of the form before the two rectangles are compared.
        const QRect inForm(control->mapTo(form, QPoint(0, 0)), control->size());
        EXPECT_TRUE(form->rect().contains(inForm)) << name.toStdString();
    }
}

// A stored exception whose rates keep three and four places, opened and confirmed unchanged,
// is written back column by column as it was.
class RoundTrip : public ExcecaoNcmWindow { };

TEST_F(RoundTrip, AnNcmExceptionConfirmedUnchangedIsStoredAsItWas)
{
    const qint64 ncm = ncmId(db(), kNcm);
    int state = 0;
    for (const char* places : { "0.125", "0.1256" }) {
        // Takes BA in the first turn and PE in the second, because a pair can hold just one live
        // exception.
        const QString uf = state++ == 0 ? u"BA"_s : u"PE"_s;
        // Every rate its own value of that many places; the difference is the internal rate
        // less the interstate one, as the window works it out.
        platform::ColumnValues values { { u"ID_NCM"_s, ncm }, { u"ID_ESTADO"_s, stateId(db(), uf) }, { u"ST"_s, true },
            { u"EXCLUIDO"_s, false } };
        const auto& columns = fiscal::ncmExcecaoRateColumns();
        const platform::Decimal fraction = dec(places);
        // With 0.125 the internal rate is 18.125, the interstate one 12.25 and the difference
        // 5.875. With 0.1256 they are 18.1256, 12.2512 and 5.8744.
        const platform::Decimal interno = platform::Decimal::fromInt(18) + fraction;
        const platform::Decimal interestadual = platform::Decimal::fromInt(12) + fraction + fraction;
        // Gives the columns 1, 2, 3 and so on plus the fraction, so two columns swapped on the way
        // would show up.
        for (int i = 0; i < fiscal::kNcmExcecaoRates; ++i)
            values.emplace_back(columns[i], QVariant::fromValue(platform::Decimal::fromInt(i + 1) + fraction));
        // Four other columns stand before the rates in values, so index 4 is the first rate, 5 the
        // second and 7 the fourth, which is the difference. It has to agree with the other two,
        // because opening the row works it out again and the save would otherwise change it.
        values[4].second = QVariant::fromValue(interno);
        values[5].second = QVariant::fromValue(interestadual);
        values[7].second = QVariant::fromValue(interno - interestadual);
        const qint64 id = db().insert(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s, values);
        // Reads the row from the table again at each call. One call before the edit and one after
        // give the two sides of the comparison.
        const auto stored = [&] { return testing_support::storedRow(db(), u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s, id); };
        const QStringList before = stored();
        // Empties the stamp so that the "ana" found at the end can only come from the save in this
        // turn.
        db().execute(u"UPDATE NCM_EXCECOES_ESTADO SET USUARIO_ULT_ALT = NULL WHERE ID_NCM_EXCECAO = ?"_s, { id });

        window->loadList();
        const int row = rowOf(kNcm, uf);
        ASSERT_GE(row, 0) << places;
        clickRow(row);
        doubleClickRow(row);
        ASSERT_TRUE(frameOpen());
        // The box must show all the places, "18,125" in the first turn. A rate shortened on screen
        // would be written back shortened.
        EXPECT_EQ(box(u"txt_ICMS_Interno"_s)->text().toStdString(), interno.toSql().replace(u'.', u',').toStdString());
        dialogs->answerMessage(DialogAnswer::No); // no replication to the other states
        click(u"cmd_SalvarUnidadeMedida"_s);
        // An empty text means no column changed. The next check is needed beside it, as a save
        // that wrote nothing at all would pass this one too.
        EXPECT_EQ(testing_support::rowChanges(before, stored()), "")
            << places << " " << testing_support::messageTexts(dialogs).join(u'|').toStdString();
        EXPECT_EQ(db().scalar(u"SELECT USUARIO_ULT_ALT FROM NCM_EXCECOES_ESTADO WHERE ID_NCM_EXCECAO = ?"_s, { id }).toString(), u"ana"_s)
            << "the confirmation wrote the row";
    }
}

} // namespace
