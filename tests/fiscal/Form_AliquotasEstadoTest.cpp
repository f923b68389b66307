// "Alíquotas por Estado" driven as a user would, on both engines, over the reference states
// and their pairs.
#include "Form_AliquotasEstadoTestSupport.h"
#include "ScreenCheck.h"

#include "fiscal/AliquotaEstadoRegister.h"
#include "fiscal/EstadoAliquotas.h"
#include "fiscal/ui/Form_AliquotasEstado.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// List columns count from 0. In the state list the rates follow the UF, with ICMS_INTERNO at 2,
// ICMS_RED_BC at 3 and ICMS_MVA at 9.
constexpr int kUfColumn = 1;
constexpr int kPairUfColumn = 3;
constexpr int kPairRateColumn = 4;

// The helpers fall into two groups. openState, openPair and setType act on the window with clicks
// and keys, while state and pair query the database afresh, so a test can compare what the screen
// shows with what is stored.
class Form_AliquotasEstadoTest : public fiscal_test::FiscalWindowTest {
protected:
    platform::ListView* states(QWidget& window) { return find<platform::ListView>(window, u"lstv_Aliquotas"_s); }
    platform::ListView* pairs(QWidget& window) { return find<platform::ListView>(window, u"lstv_Estados_Destino"_s); }

    // Double-clicks the state in the list, opening the state view.
    void openState(fiscal::Form_AliquotasEstado& window, const QString& uf)
    {
        const int row = rowWith(states(window), kUfColumn, uf);
        // A failed ASSERT leaves only this helper, not the calling test; it stops the double-click
        // from being sent to a row that was not found.
        ASSERT_GE(row, 0) << uf.toStdString();
        doubleClickRow(states(window), row);
        ASSERT_TRUE(find<QWidget>(window, u"Frame_Impostos"_s)->isVisible());
    }
    void openPair(QWidget& window, const QString& ufDestino)
    {
        const int row = rowWith(pairs(window), kPairUfColumn, ufDestino);
        ASSERT_GE(row, 0) << ufDestino.toStdString();
        doubleClickRow(pairs(window), row);
        ASSERT_TRUE(find<QWidget>(window, u"frame_aliq_interstadual"_s)->isVisible());
    }
    // Clears the editable combo by keyboard before typing, so the window sees the same edits a
    // user would make. An empty text just leaves the box empty, which is how the tests ask for a
    // null type.
    void setType(QWidget& window, const QString& text)
    {
        auto* combo = find<platform::ComboBox>(window, u"cbo_Tipo_Calc_ST"_s);
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        testing_support::typeKeys(combo->lineEdit(), text);
    }
    std::optional<platform::Row> state(const QString& uf)
    {
        return db().selectOne(u"SELECT * FROM ESTADOS WHERE UF = ?"_s, {uf});
    }
    // Direction matters: ESTADOS is joined once as origin and once as destination, so SP to RJ and
    // RJ to SP give different keys. count() simply returns the number the query selects, here a
    // key.
    qint64 pairId(const QString& from, const QString& to)
    {
        return count(u"SELECT A.ID_ESTADO_ALI_INTER FROM ESTADOS_ALIQ_DESTINO A JOIN ESTADOS O ON O.ID_ESTADO = A.ID_ESTADO_ORIGEM"
                     u" JOIN ESTADOS D ON D.ID_ESTADO = A.ID_ESTADO_DESTINO WHERE O.UF = ? AND D.UF = ?"_s,
                     {from, to});
    }
    std::optional<platform::Row> pair(const QString& from, const QString& to)
    {
        return db().selectOne(u"SELECT * FROM ESTADOS_ALIQ_DESTINO WHERE ID_ESTADO_ALI_INTER = ?"_s, {pairId(from, to)});
    }
};

TEST_F(Form_AliquotasEstadoTest, SavingAStateStoresItsBoxesAndReloadsThem)
{
    fiscal::Form_AliquotasEstado window;
    window.show();
    // The reference data holds 27 states, and the pair list of one state has the same length
    // because it includes the state itself.
    ASSERT_EQ(states(window)->rowCount(), 27);
    EXPECT_EQ(cell(states(window), 0, kUfColumn), u"AC"_s) << "listed by UF";
    openState(window, u"SP"_s);
    EXPECT_FALSE(states(window)->isVisible()) << "the state view covers the list";
    EXPECT_EQ(boxText(window, u"txt_UF_Origem"_s), u"SP"_s);
    EXPECT_TRUE(find<QLineEdit>(window, u"txt_UF_Origem"_s)->isReadOnly());

    type(window, u"txt_ICMS_Interno"_s, u"18"_s);
    // The dot groups thousands and the comma marks decimals, so this is 1234.5, stored as unscaled
    // 12345 with scale 1.
    type(window, u"txt_ICMS_Red_BC"_s, u"1.234,5"_s);
    // Four decimals are still accepted; the refusal test below uses five.
    type(window, u"txt_FECP"_s, u"0,0001"_s);
    type(window, u"txt_ICMS_MVA"_s, u"18,50"_s);
    // This box is emptied on purpose, while ICMS_DIFERIMENTO and ICMS_MVA_AJUSTADA_4 are never
    // touched; all three must end up as 0.
    type(window, u"txt_ICMS_ST"_s, u""_s);
    setType(window, u"Convenio 52/17"_s);
    click(window, u"cmd_SalvarUnidadeMedida"_s);

    // Comparing the whole list also proves that no second message appeared.
    EXPECT_EQ(messageTexts(), QStringList{u"Salvo com sucesso"_s});
    EXPECT_EQ(lastMessage().title, u"ATENÇÃO."_s);
    EXPECT_EQ(lastMessage().icon, platform::MessageIcon::Information);
    const auto row = state(u"SP"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal(u"ICMS_INTERNO"_s), Decimal::fromInt(18));
    EXPECT_EQ(row->decimal(u"ICMS_RED_BC"_s), Decimal::fromUnscaled(12345, 1));
    EXPECT_EQ(row->decimal(u"FECP"_s), Decimal::fromUnscaled(1, 4));
    EXPECT_EQ(row->decimal(u"ICMS_MVA"_s), Decimal::fromUnscaled(185, 1));
    for (const char16_t* column : {u"ICMS_ST", u"ICMS_DIFERIMENTO", u"ICMS_MVA_AJUSTADA_4"}) {
        EXPECT_FALSE(row->isNull(QString::fromUtf16(column))) << "an empty box stores 0, never null";
        EXPECT_EQ(row->decimal(QString::fromUtf16(column)), Decimal());
    }
    EXPECT_EQ(row->text(u"TIPO_CALC_ST"_s), u"Convenio 52/17"_s);

    // The boxes show what was read back, the exact value without fixed decimals.
    EXPECT_TRUE(find<QWidget>(window, u"Frame_Impostos"_s)->isVisible()) << "the state view stays open";
    // Boxes drop the thousands dot and trailing zeros: 1.234,5 comes back as 1234,5 and 18,50 as
    // 18,5. The list below shows the same values as 1.234,50 and 18,50.
    EXPECT_EQ(boxText(window, u"txt_ICMS_Interno"_s), u"18"_s);
    EXPECT_EQ(boxText(window, u"txt_ICMS_Red_BC"_s), u"1234,5"_s);
    EXPECT_EQ(boxText(window, u"txt_FECP"_s), u"0,0001"_s);
    EXPECT_EQ(boxText(window, u"txt_ICMS_MVA"_s), u"18,5"_s);
    EXPECT_EQ(boxText(window, u"txt_ICMS_ST"_s), u"0"_s);
    EXPECT_EQ(find<QComboBox>(window, u"cbo_Tipo_Calc_ST"_s)->currentText(), u"Convenio 52/17"_s);

    // The list keeps the old values until "VOLTAR", then lists "###,##0.00".
    const int sp = rowWith(states(window), kUfColumn, u"SP"_s);
    EXPECT_EQ(cell(states(window), sp, 2), u"0,00"_s);
    click(window, u"cmd_fechar_registro"_s);
    EXPECT_TRUE(states(window)->isVisible());
    EXPECT_EQ(cell(states(window), sp, 2), u"18,00"_s);
    EXPECT_EQ(cell(states(window), sp, 3), u"1.234,50"_s);
    EXPECT_EQ(cell(states(window), sp, 9), u"18,50"_s);
    EXPECT_EQ(boxText(window, u"txt_ICMS_Interno"_s), QString()) << "VOLTAR empties the boxes";
}

TEST_F(Form_AliquotasEstadoTest, AnEmptyTypeStoresNullAndATypedOneIsKeptAsTyped)
{
    // The type is set before the window opens, so the later null must come from the save and not
    // from a column that was null all along.
    db().execute(u"UPDATE ESTADOS SET TIPO_CALC_ST = ? WHERE UF = ?"_s, {u"Convencional"_s, u"MG"_s});
    fiscal::Form_AliquotasEstado window;
    window.show();
    openState(window, u"MG"_s);
    EXPECT_EQ(find<QComboBox>(window, u"cbo_Tipo_Calc_ST"_s)->currentText(), u"Convencional"_s);
    setType(window, QString());
    click(window, u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_TRUE(state(u"MG"_s)->isNull(u"TIPO_CALC_ST"_s));

    // This text is not among the offered entries and has an accent, lower case and brackets, so
    // any matching or tidying of the input would show.
    setType(window, u"convênio 52/17 (rever)"_s);
    click(window, u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(state(u"MG"_s)->text(u"TIPO_CALC_ST"_s), u"convênio 52/17 (rever)"_s);
    EXPECT_EQ(find<QComboBox>(window, u"cbo_Tipo_Calc_ST"_s)->currentText(), u"convênio 52/17 (rever)"_s);
    // Saving a free text must not alter the first two entries of the drop-down.
    const QStringList offered{find<QComboBox>(window, u"cbo_Tipo_Calc_ST"_s)->itemText(0),
                              find<QComboBox>(window, u"cbo_Tipo_Calc_ST"_s)->itemText(1)};
    EXPECT_EQ(offered, (QStringList{u"Convencional"_s, u"Convenio 52/17"_s}));
}

// Each box refuses a text that is no rate with a message naming it, and nothing is written.
TEST_F(Form_AliquotasEstadoTest, EveryStateBoxRefusesWhatIsNoRate)
{
    // A rate of 17 and a filled type give the row something to lose, so a partial write of the
    // refused input would be noticed.
    db().execute(u"UPDATE ESTADOS SET ICMS_INTERNO = ?, TIPO_CALC_ST = ? WHERE UF = ?"_s,
                 {QVariant::fromValue(Decimal::fromInt(17)), u"Convencional"_s, u"RJ"_s});
    const auto before = state(u"RJ"_s);
    fiscal::Form_AliquotasEstado window;
    window.show();
    openState(window, u"RJ"_s);
    // One text for each way to fail: two commas, letters, a dot that groups no thousands, a minus
    // sign, a number that reads as one hundred thousand, and five decimals.
    const QStringList refused{u"1,2,3"_s, u"abc"_s, u"18.5"_s, u"-1"_s, u"100.000"_s, u"1,23456"_s};
    for (const fiscal::EstadoRate& rate : fiscal::estadoRates()) {
        for (const QString& text : refused) {
            SCOPED_TRACE((rate.box + u" "_s + text).toStdString());
            // The good value is kept and typed back after each refusal. Because the message names
            // the first bad box, a leftover bad text would hide the result for the boxes that
            // follow.
            const QString stored = boxText(window, rate.box);
            type(window, rate.box, text);
            click(window, u"cmd_SalvarUnidadeMedida"_s);
            EXPECT_TRUE(lastMessage().text.contains(u'"' + rate.caption + u'"')) << lastMessage().text.toStdString();
            EXPECT_TRUE(lastMessage().text.contains(text));
            EXPECT_EQ(lastMessage().title, u"ERRO"_s);
            EXPECT_EQ(boxText(window, rate.box), text) << "the typed text stays for correction";
            type(window, rate.box, stored);
        }
    }
    // One success message anywhere in the run would mean that some refused text was saved.
    EXPECT_FALSE(messageTexts().contains(u"Salvo com sucesso"_s));
    const auto after = state(u"RJ"_s);
    for (const fiscal::EstadoRate& rate : fiscal::estadoRates())
        EXPECT_EQ(after->decimal(rate.column), before->decimal(rate.column)) << rate.column.toStdString();
    EXPECT_EQ(after->text(u"TIPO_CALC_ST"_s), u"Convencional"_s);
}

TEST_F(Form_AliquotasEstadoTest, APairIsSavedAloneAndAStateWithItselfShowsADash)
{
    // The opposite direction is read before anything is changed, to be compared after SP to RJ has
    // been saved.
    const auto rjToSp = pair(u"RJ"_s, u"SP"_s);
    ASSERT_TRUE(rjToSp);
    fiscal::Form_AliquotasEstado window;
    window.show();
    openState(window, u"SP"_s);
    ASSERT_EQ(pairs(window)->rowCount(), 27);
    EXPECT_EQ(cell(pairs(window), 0, kPairUfColumn), u"AC"_s) << "listed by destination UF";
    // The pair of SP with itself stores 0, as its box shows further down; only the list replaces
    // that with a dash.
    const int self = rowWith(pairs(window), kPairUfColumn, u"SP"_s);
    EXPECT_EQ(cell(pairs(window), self, kPairRateColumn), u" - "_s);
    EXPECT_EQ(cell(pairs(window), rowWith(pairs(window), kPairUfColumn, u"BA"_s), kPairRateColumn), u"7"_s);

    openPair(window, u"RJ"_s);
    EXPECT_FALSE(pairs(window)->isEnabled()) << "the pair cannot change while it is open";
    EXPECT_EQ(boxText(window, u"txt_aliq_UF_Orig"_s), u"SP"_s);
    EXPECT_EQ(boxText(window, u"txt_aliq_UF_Dest"_s), u"RJ"_s);
    EXPECT_EQ(boxText(window, u"txt_aliq_Interstadual"_s), u"12"_s);
    // The rate is preselected, so the first key typed replaces it.
    EXPECT_EQ(find<QLineEdit>(window, u"txt_aliq_Interstadual"_s)->selectedText(), u"12"_s);

    type(window, u"txt_aliq_Interstadual"_s, u"1,2,3"_s);
    click(window, u"cmd_salva_aliq_interestadual"_s);
    EXPECT_TRUE(lastMessage().text.contains(u"\"ALIQ. INTERSTADUAL\""_s));
    EXPECT_EQ(pair(u"SP"_s, u"RJ"_s)->decimal(u"ICMS_INTER_ESTADUAL"_s), Decimal::fromInt(12)) << "nothing written";
    // The user stamp is still null, so the refused save did not touch the row at all, not even
    // with an unchanged rate.
    EXPECT_TRUE(pair(u"SP"_s, u"RJ"_s)->isNull(u"USUARIO_ULT_ALT"_s));

    // The refusal above already left a message, so silence is checked by comparing the count
    // before and after the save.
    const int messagesBefore = int(m_dialogs->messages().size());
    type(window, u"txt_aliq_Interstadual"_s, u"12,5"_s);
    click(window, u"cmd_salva_aliq_interestadual"_s);
    EXPECT_EQ(int(m_dialogs->messages().size()), messagesBefore) << "the pair save says nothing";
    EXPECT_FALSE(find<QWidget>(window, u"frame_aliq_interstadual"_s)->isVisible());
    EXPECT_TRUE(pairs(window)->isEnabled());
    // The pair list is refreshed by the save itself, unlike the state list, which waits for the
    // state view to close.
    EXPECT_EQ(cell(pairs(window), rowWith(pairs(window), kPairUfColumn, u"RJ"_s), kPairRateColumn), u"12,5"_s);
    const auto spToRj = pair(u"SP"_s, u"RJ"_s);
    EXPECT_EQ(spToRj->decimal(u"ICMS_INTER_ESTADUAL"_s), Decimal::fromUnscaled(125, 1));
    // A pair save also records who changed the rate and when. The date must equal the session's
    // server date; for the time it is enough that one is stored.
    EXPECT_EQ(spToRj->text(u"USUARIO_ULT_ALT"_s), u"FISCAL"_s);
    EXPECT_EQ(spToRj->date(u"DATA_ULT_ALT"_s), m_session.session().DATA_SERVIDOR);
    EXPECT_FALSE(spToRj->isNull(u"HORA_ULT_ALT"_s));
    const auto after = pair(u"RJ"_s, u"SP"_s);
    EXPECT_EQ(after->decimal(u"ICMS_INTER_ESTADUAL"_s), rjToSp->decimal(u"ICMS_INTER_ESTADUAL"_s)) << "RJ to SP is another pair";
    EXPECT_TRUE(after->isNull(u"USUARIO_ULT_ALT"_s));

    // The state with itself still opens; an empty rate stores 0.
    openPair(window, u"SP"_s);
    EXPECT_EQ(boxText(window, u"txt_aliq_Interstadual"_s), u"0"_s);
    type(window, u"txt_aliq_Interstadual"_s, QString());
    click(window, u"cmd_salva_aliq_interestadual"_s);
    // The rate was 0 before this save too, so the null check on the next line is what shows that
    // an empty box was not stored as null.
    EXPECT_EQ(pair(u"SP"_s, u"SP"_s)->decimal(u"ICMS_INTER_ESTADUAL"_s), Decimal());
    EXPECT_FALSE(pair(u"SP"_s, u"SP"_s)->isNull(u"ICMS_INTER_ESTADUAL"_s));

    // "VOLTAR" of the pair over a typed rate asks first, then stores nothing.
    openPair(window, u"MG"_s);
    type(window, u"txt_aliq_Interstadual"_s, u"4"_s);
    // The answer is set before the click because the question comes up while the click is being
    // handled. After Yes, the typed 4 is dropped and the stored 12 remains.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    click(window, u"cmd_fecha_aliq_interestadual"_s);
    EXPECT_EQ(pair(u"SP"_s, u"MG"_s)->decimal(u"ICMS_INTER_ESTADUAL"_s), Decimal::fromInt(12));
    EXPECT_TRUE(pairs(window)->isEnabled());
}

TEST_F(Form_AliquotasEstadoTest, AStateWithoutPairsShowsAnEmptyPairListAndVoltarClosesBothFrames)
{
    const qint64 ac = count(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, {u"AC"_s});
    // Only pairs that start at AC are removed; those of other states towards AC stay, and the list
    // must not show them in their place.
    db().execute(u"DELETE FROM ESTADOS_ALIQ_DESTINO WHERE ID_ESTADO_ORIGEM = ?"_s, {ac});
    fiscal::Form_AliquotasEstado window;
    window.show();
    openState(window, u"AC"_s);
    EXPECT_EQ(pairs(window)->rowCount(), 0);
    click(window, u"cmd_fechar_registro"_s);

    openState(window, u"SP"_s);
    openPair(window, u"RJ"_s);
    // The state's own button is pressed while the pair entry is still open. Nothing was typed, so
    // no answer is prepared for a question.
    click(window, u"cmd_fechar_registro"_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_Impostos"_s)->isVisible());
    EXPECT_FALSE(find<QWidget>(window, u"frame_aliq_interstadual"_s)->isVisible());
    openState(window, u"MG"_s);
    // Opening a pair disables the list, so closing the state view from there has to enable it
    // again.
    EXPECT_TRUE(pairs(window)->isEnabled()) << "the pair list is usable again for the next state";
    EXPECT_FALSE(find<QWidget>(window, u"frame_aliq_interstadual"_s)->isVisible());
}

TEST_F(Form_AliquotasEstadoTest, TheWindowNeitherAddsNorDeletesAStateOrAPair)
{
    fiscal::Form_AliquotasEstado window;
    window.show();
    openState(window, u"SP"_s);
    openPair(window, u"RJ"_s);
    // The search reaches nested and hidden buttons too. Both views are open first, so buttons
    // created on opening would also be found.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // Name, tooltip and text are joined, so a button that carries only an icon is still
        // recognised by its name or tooltip.
        const QString name = button->objectName() + u' ' + button->toolTip() + u' ' + button->text();
        EXPECT_FALSE(name.contains(u"ADICIONAR"_s, Qt::CaseInsensitive) || name.contains(u"EXCLUIR"_s, Qt::CaseInsensitive)
                     || name.contains(u"Add"_s, Qt::CaseInsensitive))
            << name.toStdString();
    }
    // Both saves have to update existing rows. The pair total stays at 27 x 27 = 729, which
    // includes each state paired with itself.
    click(window, u"cmd_salva_aliq_interestadual"_s);
    click(window, u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ESTADOS"_s), 27);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ESTADOS_ALIQ_DESTINO"_s), 729);
}

TEST_F(Form_AliquotasEstadoTest, EscClosesTheWindowFromAnyViewWithoutSaving)
{
    // The window lives on the heap because WA_DeleteOnClose makes Qt delete it; QPointer turns
    // null when that happens, so the test can look at it afterwards.
    QPointer<fiscal::Form_AliquotasEstado> window = new fiscal::Form_AliquotasEstado;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    openState(*window, u"SP"_s);
    openPair(*window, u"RJ"_s);
    // A rate is left unsaved in each of the two views, so the checks at the end cover both the
    // state row and the pair row.
    type(*window, u"txt_ICMS_Interno"_s, u"25"_s);
    type(*window, u"txt_aliq_Interstadual"_s, u"4"_s);
    // The typed rates are left only when the user says so.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    // Esc goes to the innermost box, yet it has to close the whole window and not just the pair
    // entry.
    QTest::keyClick(find<QLineEdit>(*window, u"txt_aliq_Interstadual"_s), Qt::Key_Escape);
    ASSERT_FALSE(m_dialogs->messages().empty());
    EXPECT_EQ(m_dialogs->messages().back().text, u"Deseja sair sem salvar?"_s);
    QApplication::processEvents();
    // processEvents alone does not carry out a deferred delete posted at this level, so those
    // events are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A deleted window and a hidden one both count as closed; testing for null first keeps the
    // second half from using a dead pointer.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(state(u"SP"_s)->decimal(u"ICMS_INTERNO"_s), Decimal());
    EXPECT_EQ(pair(u"SP"_s, u"RJ"_s)->decimal(u"ICMS_INTER_ESTADUAL"_s), Decimal::fromInt(12));
}

// Opened from the menu registration in a 1366x768 main window, the state view and its pair
// entry show every control inside the window, without maximizing, pictured.
TEST_F(Form_AliquotasEstadoTest, TheStateViewFitsA1366x768MainWindow)
{
    auto* window = qobject_cast<fiscal::Form_AliquotasEstado*>(openFromMenu(u"Form_AliquotasEstado"_s));
    // The cast gives null when the menu opens nothing or another kind of window, and the test must
    // stop before using it.
    ASSERT_NE(window, nullptr);
    openState(*window, u"SP"_s);
    // The screen is checked once for each view, because the pair entry appears only after a pair
    // is opened.
    testing_support::checkScreen(window, u"Form_AliquotasEstado-estado"_s);
    openPair(*window, u"RJ"_s);
    testing_support::checkScreen(window, u"Form_AliquotasEstado-interestadual"_s);
    EXPECT_GE(expectFitsMainWindow(window), 17);
}

// Two workstations open the same state: the one that saves later is told, sees what the other
// stored, and its own next save goes through.
class StaleWindows : public Form_AliquotasEstadoTest {};

TEST_F(StaleWindows, ChangedMeanwhileTheStateWindowShowsTheRefusalThenWhatIsStored)
{
    QWidget* opened = openFromMenu(u"Form_AliquotasEstado"_s);
    auto* window = qobject_cast<fiscal::Form_AliquotasEstado*>(opened);
    ASSERT_NE(window, nullptr);
    // The window has to load PR before the other session saves, otherwise it would already hold
    // the new rate and there would be no conflict.
    openState(*window, u"PR"_s);

    // Another workstation saves PR's internal rate meanwhile.
    const auto other = m_session.openAnother();
    fiscal::AliquotaEstadoRegister theirs(*other);
    const qint64 pr = state(u"PR"_s)->int64(u"ID_ESTADO"_s);
    common::LoadedRecord loaded;
    // state() also fills in loaded, the record of what was read, and saveState takes it back. This
    // second session reads and saves in one go, so its own save is not stale.
    fiscal::EstadoAliquotas stored = theirs.state(pr, &loaded)->second;
    // Index 0 is the internal rate, the same value the window is about to change, so the two saves
    // compete for one column.
    stored.rates[0] = Decimal::fromInt(19);
    theirs.saveState(pr, stored, loaded);

    type(*window, u"txt_ICMS_Interno"_s, u"12,5"_s);
    click(*window, u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Este estado foi alterado em outra estação."_s});
    EXPECT_EQ(lastMessage().title, u"ATENÇÃO."_s);
    EXPECT_EQ(state(u"PR"_s)->decimal(u"ICMS_INTERNO"_s), Decimal::fromInt(19)) << "nothing written";
    EXPECT_TRUE(find<QWidget>(*window, u"Frame_Impostos"_s)->isVisible()) << "the state stays open";
    // The refusal reloads the state: the typed 12,5 gives way to the stored 19, and the window now
    // starts from the current record.
    EXPECT_EQ(boxText(*window, u"txt_ICMS_Interno"_s), u"19"_s) << "showing what is stored";

    // The rate must be typed again because the reload replaced it. This save is compared with the
    // reloaded record, so it succeeds and 12,5 overwrites 19.
    type(*window, u"txt_ICMS_Interno"_s, u"12,5"_s);
    click(*window, u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(messageTexts().last(), u"Salvo com sucesso"_s);
    EXPECT_EQ(state(u"PR"_s)->decimal(u"ICMS_INTERNO"_s), Decimal::fromUnscaled(125, 1));
}

} // namespace
