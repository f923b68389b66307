/*
 * Checks the rate simulation window from the outside: choices, typed values and button clicks go
 * in, and the texts of the boxes, the situation and the dialogs come out. SimulationWindow
 * prepares states, state pairs and NCM rows in its own session before showing the window, and its
 * helpers act on controls by name. Single tests cover where the rates come from, rounding, the ST
 * tick and a failing lookup, while a table of cases runs the calculation rule through the same
 * controls. The frame test instead opens the window through the registry, since the border belongs
 * to the MDI subwindow.
 */
#include "Form_AliquotasEstadoTestSupport.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "fiscal/ui/Form_Aliquotas_Simulacao.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using fiscal::Form_Aliquotas_Simulacao;

// Both codes are added by the fixture. The second has an IPI rate of 0 and no exception row.
const QString kSimulatedNcm = u"99887766"_s;
const QString kNcmSemIpi = u"99887755"_s;
const QString kNotice = u"Alíquotas por NCM detectadas."_s;

// The rate boxes from left to right, and the result boxes in the order IPI, BC, ICMS, BC ST,
// ST, FECP, Difal, total.
const QStringList kSimulationRateBoxes = { u"txt_ICMS_Interno"_s, u"txt_aliq_Interstadual"_s, u"txt_ICMS_Red_BC"_s, u"txt_Diferencial_Aliq_Inter"_s,
    u"txt_ICMS_Diferimento"_s, u"txt_ICMS_Aplicavel_SN"_s, u"txt_FECP"_s, u"txt_ICMS_ST"_s, u"txt_ICMS_ST_Red_BC"_s, u"txt_ICMS_MVA"_s,
    u"txt_ICMS_MVA_AJUSTADA"_s, u"txt_ICMS_MVA_AJUSTADA_4"_s };
const QStringList kResultBoxes = { u"txt_TT_Valor_IPI"_s, u"txt_TT_Valor_BC"_s, u"txt_TT_Valor_ICMS"_s, u"txt_TT_Valor_BCST"_s,
    u"txt_TT_Valor_ICMS_ST"_s, u"txt_TT_Valor_FECP"_s, u"txt_TT_Valor_Difal"_s, u"txt_TT_Valor_NFe"_s };

// Takes a decimal comma, as in "20,5". The text must be a valid number, because the parse result
// is dereferenced without a check.
QVariant dec(const QString& text)
{
    return QVariant::fromValue(*platform::parseNumber(text));
}

// The destination RJ carries the rates of the worked examples; SP sells to it at 12 %. The
// NCM kSimulatedNcm (IPI 10 %) has a live exception with ST for RJ, with rates of its own.
class SimulationWindow : public ::testing::Test {
protected:
    // The window member is already constructed when this body runs, so show() comes last: the rows
    // must be in place before the window appears with its lists.
    SimulationWindow()
    {
        setState(u"RJ"_s, u"18"_s, u"Convencional"_s);
        setState(u"SP"_s, u"17"_s, u"Convenio 52/17"_s);
        setPair(u"SP"_s, u"RJ"_s, u"12"_s);
        setPair(u"RJ"_s, u"SP"_s, u"7"_s);
        const qint64 ncm = addNcm(kSimulatedNcm, u"10"_s);
        addNcm(kNcmSemIpi, u"0"_s);
        // Each rate here differs from the one RJ or the SP to RJ pair carries (20,5 against 18,
        // 1,5 against 2, 4 against 12), so a box's text tells which row it came from.
        db().insert(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s,
            { { u"ID_NCM"_s, ncm }, { u"ID_ESTADO"_s, stateId(u"RJ"_s) }, { u"ICMS_INTERNO"_s, dec(u"20,5"_s) },
                { u"ICMS_RED_BC"_s, dec(u"1"_s) }, { u"ICMS_DIFERIMENTO"_s, dec(u"2"_s) }, { u"ICMS_APLICAVEL_SN"_s, dec(u"3"_s) },
                { u"ICMS_MVA"_s, dec(u"33,3"_s) }, { u"ICMS_MVA_AJUSTADA"_s, dec(u"44"_s) }, { u"ICMS_MVA_AJUSTADA_4"_s, dec(u"55"_s) },
                { u"ICMS_ST"_s, dec(u"6"_s) }, { u"ICMS_ST_RED_BC"_s, dec(u"7"_s) }, { u"FECP"_s, dec(u"1,5"_s) },
                { u"ICMS_INTER_ESTADUAL"_s, dec(u"4"_s) }, { u"ST"_s, true }, { u"EXCLUIDO"_s, false } });
        window.show();
    }

    platform::Database& db() { return run.db(); }

    qint64 stateId(const QString& uf) { return db().scalar(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, { uf }).toLongLong(); }

    // Rewrites the rates of an existing state row; an unknown UF matches nothing and leaves the
    // table as it was. Both adjusted MVAs become 50, so amounts alone can't tell which of the two
    // was used.
    void setState(const QString& uf, const QString& interno, const QString& tipo)
    {
        db().execute(u"UPDATE ESTADOS SET ICMS_INTERNO = ?, ICMS_RED_BC = 0, ICMS_DIFERIMENTO = 0, ICMS_APLICAVEL_SN = 0, "
                     "ICMS_MVA = 40, ICMS_MVA_AJUSTADA = 50, ICMS_MVA_AJUSTADA_4 = 50, ICMS_ST = 0, ICMS_ST_RED_BC = 0, FECP = 2, "
                     "TIPO_CALC_ST = ? WHERE UF = ?"_s,
            { dec(interno), tipo, uf });
    }

    // The direction counts: SP to RJ and RJ to SP are separate rows, set to 12 and 7 by the
    // fixture.
    void setPair(const QString& from, const QString& to, const QString& rate)
    {
        db().execute(u"UPDATE ESTADOS_ALIQ_DESTINO SET ICMS_INTER_ESTADUAL = ? WHERE ID_ESTADO_ORIGEM = ? AND ID_ESTADO_DESTINO = ?"_s,
            { dec(rate), stateId(from), stateId(to) });
    }

    // Returns the new row's id, which the exception row needs to refer to the NCM.
    qint64 addNcm(const QString& code, const QString& ipi)
    {
        return db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, code }, { u"ALIQUOTA_IPI"_s, dec(ipi) }, { u"EXCLUIDO"_s, false } });
    }

    template <typename T> T* find(const QString& name) { return testing_support::find<T>(window, name); }
    void pick(const QString& comboName, const QString& text) { testing_support::pick(find<platform::ComboBox>(comboName), text); }

    // Looks for a combo box first and types into its inner edit; otherwise the name is taken as a
    // plain line edit. Selecting and deleting first makes an empty text clear the box, which tests
    // use to remove a chosen NCM or state.
    void typeInto(const QString& name, const QString& text)
    {
        auto* combo = window.findChild<platform::ComboBox*>(name);
        QLineEdit* box = combo ? combo->lineEdit() : find<QLineEdit>(name);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // A click on the button beside its caption.
    void choose(const QString& optionName)
    {
        auto* option = find<QRadioButton>(optionName);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
        EXPECT_TRUE(option->isChecked()) << optionName.toStdString();
    }

    // A click on the box beside the caption.
    void tickSt()
    {
        auto* box = find<QCheckBox>(u"chk_CFOP_ST"_s);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
    }

    void simulate() { QTest::mouseClick(find<QPushButton>(u"cmd_Simuilar"_s), Qt::LeftButton); }

    QString text(const QString& name) { return find<QLineEdit>(name)->text(); }
    bool stTicked() { return find<QCheckBox>(u"chk_CFOP_ST"_s)->isChecked(); }
    QString situation() { return find<QPlainTextEdit>(u"txt_Resultado"_s)->toPlainText(); }

    QStringList texts(const QStringList& names)
    {
        QStringList shown;
        for (const QString& name : names)
            shown << text(name);
        return shown;
    }

    // Counts messages whose text is exactly the notice, so other dialogs don't add to it. The cast
    // turns count_if's signed result into the unsigned type the tests compare with.
    std::size_t notices()
    {
        return static_cast<std::size_t>(
            std::count_if(dialogs->messages().begin(), dialogs->messages().end(), [](const auto& m) { return m.text == kNotice; }));
    }

    // Members are destroyed in reverse order, so the window goes before the dialogs and the
    // session it works with. Keep the session first and the window last.
    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    Form_Aliquotas_Simulacao window;
};

using SimulationFrame = fiscal_test::FiscalWindowTest;

// In the main window the simulation keeps a fixed dialog border: a close button, neither
// minimise nor maximise, and the size it opened at; the registers keep the sizable frame.
TEST_F(SimulationFrame, HasAFixedDialogBorderWithoutMinimiseOrMaximise)
{
    QWidget* window = openFromMenu(u"Form_Aliquotas_Simulacao"_s);
    ASSERT_NE(window, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    const Qt::WindowFlags flags = frame->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // Equal minimum and maximum sizes are what pins the frame; the resize below must then be
    // clamped back to the opened size.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    const QSize opened = frame->size();
    frame->resize(opened + QSize(80, 60));
    EXPECT_EQ(frame->size(), opened);
    expectFitsMainWindow(window);

    // Opened through the same registry and area, because a second openFromMenu would replace the
    // main window and destroy the frame under test.
    QWidget* ncm = m_registry->open(u"Form_NCM"_s, frame->mdiArea());
    ASSERT_NE(ncm, nullptr);
    auto* ncmFrame = qobject_cast<QMdiSubWindow*>(ncm->parentWidget());
    EXPECT_TRUE(ncmFrame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_NE(ncmFrame->minimumSize(), ncmFrame->maximumSize());
}

TEST_F(SimulationWindow, OpensWithTheDefaultsOfASale)
{
    EXPECT_EQ(window.windowTitle(), u"Simulação de Aliquotas"_s);
    EXPECT_TRUE(find<QRadioButton>(u"Opt_Cliente_Consumidor_Final_N"_s)->isChecked());
    EXPECT_TRUE(find<QRadioButton>(u"Opt_Cliente_Contribuinte_ICMS_S"_s)->isChecked());
    EXPECT_TRUE(find<QRadioButton>(u"Opt_Emitente_SN_N"_s)->isChecked());
    EXPECT_TRUE(find<QRadioButton>(u"Opt_Origem_Interna_S"_s)->isChecked());
    EXPECT_FALSE(stTicked());
    // The IPI box starts with one space, not empty, so the comparison has to include it.
    EXPECT_EQ(text(u"txt_Aliq_IPI"_s), u" "_s);
    auto* destino = find<platform::ComboBox>(u"cbo_Estado_Destino"_s);
    // One entry for each of the 27 states and no blank one; the empty choice is the combo's empty
    // text.
    EXPECT_EQ(destino->count(), 27);
    EXPECT_TRUE(destino->currentText().isEmpty());
    EXPECT_GE(find<platform::ComboBox>(u"cbo_NCM"_s)->findText(kSimulatedNcm), 0);
    EXPECT_LE(window.minimumSizeHint().width(), 1366);
    EXPECT_LE(window.minimumSizeHint().height(), 700);
}

TEST_F(SimulationWindow, EscClosesTheWindow)
{
    QTest::keyClick(find<QLineEdit>(u"txt_TT_Valor_Produto"_s), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The exception supplies the rates of the destination, but the interstate box keeps the pair's 12
// rather than the exception's 4. Running twice shows that the exception is applied again, with a
// new notice, and not just on the first click.
TEST_F(SimulationWindow, AnExceptionGivesItsRatesOnEveryRunButTheInterstateRateOfThePair)
{
    pick(u"cbo_Estado_Origem"_s, u"SP"_s);
    pick(u"cbo_Estado_Destino"_s, u"RJ"_s);
    pick(u"cbo_NCM"_s, kSimulatedNcm);
    EXPECT_TRUE(stTicked());
    EXPECT_EQ(text(u"txt_Aliq_IPI"_s), u"10"_s);

    simulate();
    // A fatal assertion, so that the indexing below never reaches into an empty list.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, kNotice);
    EXPECT_EQ(dialogs->messages()[0].title, u" "_s);
    EXPECT_EQ(dialogs->messages()[0].icon, platform::MessageIcon::Information);
    // The fourth value is derived: internal 20,5 minus interstate 12 gives 8,5.
    const QStringList exceptionRates
        = { u"20,5"_s, u"12"_s, u"1"_s, u"8,5"_s, u"2"_s, u"3"_s, u"1,5"_s, u"6"_s, u"7"_s, u"33,3"_s, u"44"_s, u"55"_s };
    EXPECT_EQ(texts(kSimulationRateBoxes), exceptionRates);

    simulate();
    EXPECT_EQ(notices(), 2u);
    EXPECT_EQ(texts(kSimulationRateBoxes), exceptionRates);

    // Without the NCM the destination's own rates come back.
    typeInto(u"cbo_NCM"_s, QString());
    simulate();
    EXPECT_EQ(notices(), 2u);
    // RJ's own row is back, and the difference is now 18 - 12 = 6. The notice count stays at 2
    // because no exception was applied.
    EXPECT_EQ(texts(kSimulationRateBoxes),
        (QStringList { u"18"_s, u"12"_s, u"0"_s, u"6"_s, u"0"_s, u"0"_s, u"2"_s, u"0"_s, u"0"_s, u"40"_s, u"50"_s, u"50"_s }));
}

TEST_F(SimulationWindow, AnEmptyOriginHasNoInterstateRateAndAnEmptyDestinationNoRates)
{
    pick(u"cbo_Estado_Destino"_s, u"RJ"_s);
    simulate();
    EXPECT_EQ(text(u"txt_aliq_Interstadual"_s), u"0"_s);
    EXPECT_EQ(text(u"txt_ICMS_Interno"_s), u"18"_s);
    // With no origin the interstate rate counts as 0, so the difference is the whole internal
    // rate: 18 - 0 = 18.
    EXPECT_EQ(text(u"txt_Diferencial_Aliq_Inter"_s), u"18"_s);

    pick(u"cbo_Estado_Origem"_s, u"SP"_s);
    typeInto(u"cbo_Estado_Destino"_s, QString());
    simulate();
    // Even the interstate rate is 0, although SP is now the origin: without a destination there is
    // no pair to look up.
    EXPECT_EQ(texts(kSimulationRateBoxes), QStringList(12, u"0"_s));
    EXPECT_TRUE(dialogs->messages().empty());
}

// The rate boxes are output: a run overwrites the typed 99 with the database rates and calculates
// from those. The product value and the IPI rate are the typed numbers that do count.
TEST_F(SimulationWindow, RatesTypedIntoTheRateBoxesChangeNothing)
{
    pick(u"cbo_Estado_Origem"_s, u"SP"_s);
    pick(u"cbo_Estado_Destino"_s, u"RJ"_s);
    choose(u"Opt_Cliente_Consumidor_Final_S"_s);
    tickSt();
    typeInto(u"txt_TT_Valor_Produto"_s, u"1000"_s);
    typeInto(u"txt_Aliq_IPI"_s, u"10"_s);
    for (const QString& box : kSimulationRateBoxes)
        typeInto(box, u"99"_s);

    simulate();
    EXPECT_EQ(text(u"txt_ICMS_Interno"_s), u"18"_s);
    EXPECT_EQ(text(u"txt_aliq_Interstadual"_s), u"12"_s);
    // IPI is 10 % of 1000 = 100, so the base is 1100 and ICMS at 12 % is 132. The internal 18 % of
    // 1100 is 198, less 132 leaves a Difal of 66. FECP at 2 % is 22, ST is 66 + 22 = 88 and the
    // total is 1100 + 88 = 1188.
    EXPECT_EQ(texts(kResultBoxes),
        (QStringList { u"100,00"_s, u"1.100,00"_s, u"132,00"_s, u"1.100,00"_s, u"88,00"_s, u"22,00"_s, u"66,00"_s, u"1.188,00"_s }));
}

// The formatted boxes are what the next run reads: 4,876 % runs once, then as 4,88 %.
TEST_F(SimulationWindow, TheValueBoxesAreRoundedToTwoPlacesForTheNextRun)
{
    pick(u"cbo_Estado_Origem"_s, u"SP"_s);
    pick(u"cbo_Estado_Destino"_s, u"RJ"_s);
    tickSt();
    typeInto(u"txt_TT_Valor_Produto"_s, u"1000"_s);
    typeInto(u"txt_Aliq_IPI"_s, u"4,876"_s);

    simulate();
    EXPECT_EQ(text(u"txt_Aliq_IPI"_s), u"4,88"_s);
    EXPECT_EQ(text(u"txt_TT_Valor_Produto"_s), u"1.000,00"_s);
    // The first run still uses the typed 4,876 %: 1000 gives 48,76, although the rate box is
    // rewritten as 4,88.
    EXPECT_EQ(text(u"txt_TT_Valor_IPI"_s), u"48,76"_s);

    simulate();
    EXPECT_EQ(text(u"txt_Aliq_IPI"_s), u"4,88"_s);
    // The second run reads the rewritten box, so 4,88 % of 1000 gives 48,80.
    EXPECT_EQ(text(u"txt_TT_Valor_IPI"_s), u"48,80"_s);
}

// The ST tick is decided at the moment an NCM is picked, using the destination selected by then.
// Changing the destination afterwards doesn't update it, so the NCM has to be picked again.
TEST_F(SimulationWindow, StComesFromTheExceptionOfTheDestinationChosenBeforeThePick)
{
    pick(u"cbo_NCM"_s, kSimulatedNcm);
    EXPECT_FALSE(stTicked());
    EXPECT_EQ(text(u"txt_Aliq_IPI"_s), u"10"_s);

    pick(u"cbo_Estado_Destino"_s, u"RJ"_s);
    EXPECT_FALSE(stTicked());
    pick(u"cbo_NCM"_s, kSimulatedNcm);
    EXPECT_TRUE(stTicked());

    // No exception for SP; an NCM without IPI keeps the rate shown.
    pick(u"cbo_Estado_Destino"_s, u"SP"_s);
    pick(u"cbo_NCM"_s, kNcmSemIpi);
    EXPECT_FALSE(stTicked());
    // The 10 is left over from the earlier pick, since a rate of 0 doesn't overwrite the box.
    EXPECT_EQ(text(u"txt_Aliq_IPI"_s), u"10"_s);

    // A typed code is not a pick.
    pick(u"cbo_Estado_Destino"_s, u"RJ"_s);
    typeInto(u"cbo_NCM"_s, kSimulatedNcm);
    EXPECT_FALSE(stTicked());
}

// The typed code must reach the database as a plain value. No dialog means the lookup neither
// failed nor found an exception, and the rates fall back to RJ's own row.
TEST_F(SimulationWindow, AnNcmTypedAsSqlFindsNothingAndTheTableStays)
{
    const qint64 before = db().scalar(u"SELECT COUNT(*) FROM NCM"_s).toLongLong();
    pick(u"cbo_Estado_Origem"_s, u"SP"_s);
    pick(u"cbo_Estado_Destino"_s, u"RJ"_s);
    typeInto(u"cbo_NCM"_s, u"'; DROP TABLE NCM; --"_s);

    simulate();
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(text(u"txt_ICMS_Interno"_s), u"18"_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NCM"_s).toLongLong(), before);
    EXPECT_EQ(text(u"txt_Aliq_IPI"_s), u" "_s);
}

// A lookup the database refuses: the user is told why, nothing is computed and the window
// goes on working.
TEST_F(SimulationWindow, AFailedLookupIsReportedAndTheWindowStaysUsable)
{
    pick(u"cbo_Estado_Origem"_s, u"SP"_s);
    pick(u"cbo_Estado_Destino"_s, u"RJ"_s);
    typeInto(u"cbo_NCM"_s, kSimulatedNcm);
    tickSt();
    typeInto(u"txt_TT_Valor_Produto"_s, u"1000"_s);
    // Renamed after the picks and the typing, so that the run itself is what meets the absent
    // table.
    db().executeUnprepared(u"ALTER TABLE NCM_EXCECOES_ESTADO RENAME TO NCM_EXCECOES_FORA"_s);

    simulate();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->messages()[0].text.startsWith(u"Não foi possível consultar as alíquotas."_s));
    EXPECT_EQ(dialogs->messages()[0].title, u"ERRO."_s);
    // Blank boxes, not 0,00, show that the calculation never filled them in.
    EXPECT_EQ(texts(kResultBoxes), QStringList(8, QString()));
    EXPECT_TRUE(situation().isEmpty());

    // Without an NCM the run succeeds although the table is still renamed, so the message count
    // stays at 1.
    typeInto(u"cbo_NCM"_s, QString());
    simulate();
    EXPECT_EQ(dialogs->messages().size(), 1u);
    // The untouched IPI box counts as 0 here. The ST base is 1000 x 1,50 = 1500, and 18 % of it
    // less ICMS of 120 leaves 150. FECP of 30 makes ST 180, for a total of 1180.
    EXPECT_EQ(text(u"txt_TT_Valor_NFe"_s), u"1.180,00"_s);
}

// The rule's cases once more, as a user enters them: product 1000, "% IPI" 10, SP to RJ
// (internal 18, interstate 12, FECP 2, MVAs 40 / 50 / 50).
struct WindowCase {
    const char* name;
    bool consumidorFinal;
    bool contribuinte;
    bool simples;
    bool origemInterna;
    bool st;
    const char16_t* origem;
    const char16_t* destino;
    const char16_t* tipoDestino;
    const char16_t* internoDestino;
    const char16_t* valorProduto;
    const char16_t* aliqIpi;
    // Expected texts in the order of kResultBoxes.
    QStringList shown;
    // The ending of the situation text; an empty one means that the situation box must be empty.
    const char16_t* situationEnd;
};

// Must stay above the table, which copies it while the file's globals are initialised in order.
const QStringList kNothing(8, QString());

// For Convenio 52/17 the ST base is (1100 - 132) / (1 - 0,20) = 1210, where 20 is internal 18 plus
// FECP 2; at 17 % it is 924 / 0,81 = 1140,74. For a customer who isn't a final consumer, BC leaves
// out IPI and the ST base is 1100 x 1,50 = 1650, or x 1,40 = 1540 with the original MVA. Imported
// and domestic goods differ here only in the situation text. A combination without a rule, such as
// the lower-case type, leaves blanks, while an empty product value gives 0,00.
const WindowCase kWindowCases[] = {
    { "Conventional", true, true, false, true, true, u"SP", u"RJ", u"Convencional", u"18", u"1000", u"10",
        { u"100,00"_s, u"1.100,00"_s, u"132,00"_s, u"1.100,00"_s, u"88,00"_s, u"22,00"_s, u"66,00"_s, u"1.188,00"_s },
        u"CALCULO CONVENCIONAL DE ST" },
    { "Convenio5217", true, true, false, true, true, u"SP", u"RJ", u"Convenio 52/17", u"18", u"1000", u"10",
        { u"100,00"_s, u"1.100,00"_s, u"132,00"_s, u"1.210,00"_s, u"110,00"_s, u"24,20"_s, u"85,80"_s, u"1.210,00"_s },
        u"DE ACORDO COM O CONVÊNIO 52/17" },
    { "Convenio5217At17", true, true, false, true, true, u"SP", u"RJ", u"Convenio 52/17", u"17", u"1000", u"5",
        { u"50,00"_s, u"1.050,00"_s, u"126,00"_s, u"1.140,74"_s, u"90,74"_s, u"22,81"_s, u"67,93"_s, u"1.140,74"_s },
        u"DE ACORDO COM O CONVÊNIO 52/17" },
    { "ImportedGoods", false, true, false, false, true, u"SP", u"RJ", u"Convencional", u"18", u"1000", u"10",
        { u"100,00"_s, u"1.000,00"_s, u"120,00"_s, u"1.650,00"_s, u"210,00"_s, u"33,00"_s, u"0,00"_s, u"1.310,00"_s },
        u"MVA AJUSTADA 4%." },
    { "DomesticGoods", false, true, false, true, true, u"SP", u"RJ", u"Convencional", u"18", u"1000", u"10",
        { u"100,00"_s, u"1.000,00"_s, u"120,00"_s, u"1.650,00"_s, u"210,00"_s, u"33,00"_s, u"0,00"_s, u"1.310,00"_s }, u"MVA AJUSTADA." },
    { "SameState", false, true, false, true, true, u"RJ", u"RJ", u"Convencional", u"18", u"1000", u"10",
        { u"100,00"_s, u"1.000,00"_s, u"180,00"_s, u"1.540,00"_s, u"128,00"_s, u"30,80"_s, u"0,00"_s, u"1.228,00"_s }, u"MVA ORIGINAL." },
    { "SimplesIssuer", false, true, true, true, true, u"SP", u"RJ", u"Convencional", u"18", u"1000", u"10",
        { u"100,00"_s, u"1.000,00"_s, u"180,00"_s, u"1.540,00"_s, u"128,00"_s, u"30,80"_s, u"0,00"_s, u"1.228,00"_s }, u"MVA ORIGINAL." },
    { "Cents", true, true, false, true, true, u"SP", u"RJ", u"Convencional", u"18", u"123,45", u"10",
        { u"12,35"_s, u"135,80"_s, u"16,30"_s, u"135,80"_s, u"10,86"_s, u"2,72"_s, u"8,14"_s, u"146,66"_s },
        u"CALCULO CONVENCIONAL DE ST" },
    { "EmptyProductValue", true, true, false, true, true, u"SP", u"RJ", u"Convencional", u"18", u"", u"10", QStringList(8, u"0,00"_s),
        u"CALCULO CONVENCIONAL DE ST" },
    { "NotContributor", true, false, false, true, true, u"SP", u"RJ", u"Convencional", u"18", u"1000", u"10", kNothing, u"" },
    { "StUnticked", false, true, false, true, false, u"SP", u"RJ", u"Convencional", u"18", u"1000", u"10", kNothing, u"" },
    { "FinalConsumerInTheSameState", true, true, false, true, true, u"RJ", u"RJ", u"Convencional", u"18", u"1000", u"10", kNothing, u"" },
    { "UnknownCalculationType", true, true, false, true, true, u"SP", u"RJ", u"convencional", u"18", u"1000", u"10", kNothing, u"" },
};

// Adds the case parameter to the same fixture, so each case starts with a session and window of
// its own.
class SimulationWindowCase : public SimulationWindow, public ::testing::WithParamInterface<WindowCase> { };

TEST_P(SimulationWindowCase, ShowsTheSituationAndItsAmounts)
{
    const WindowCase& c = GetParam();
    // Changes the destination after the window is already shown, so the case depends on the rates
    // being read later than that. For a sale within RJ this row is the origin's too.
    setState(QString::fromUtf16(c.destino), QString::fromUtf16(c.internoDestino), QString::fromUtf16(c.tipoDestino));
    choose(c.consumidorFinal ? u"Opt_Cliente_Consumidor_Final_S"_s : u"Opt_Cliente_Consumidor_Final_N"_s);
    choose(c.contribuinte ? u"Opt_Cliente_Contribuinte_ICMS_S"_s : u"Opt_Cliente_Contribuinte_ICMS_N"_s);
    choose(c.simples ? u"Opt_Emitente_SN_S"_s : u"Opt_Emitente_SN_N"_s);
    choose(c.origemInterna ? u"Opt_Origem_Interna_S"_s : u"Opt_Origem_Interna_N"_s);
    pick(u"cbo_Estado_Origem"_s, QString::fromUtf16(c.origem));
    pick(u"cbo_Estado_Destino"_s, QString::fromUtf16(c.destino));
    if (c.st)
        tickSt();
    typeInto(u"txt_TT_Valor_Produto"_s, QString::fromUtf16(c.valorProduto));
    typeInto(u"txt_Aliq_IPI"_s, QString::fromUtf16(c.aliqIpi));

    simulate();
    // The run must leave the tick as the user set it.
    EXPECT_EQ(stTicked(), c.st);
    EXPECT_EQ(texts(kResultBoxes), c.shown);
    const QString end = QString::fromUtf16(c.situationEnd);
    if (end.isEmpty())
        EXPECT_TRUE(situation().isEmpty()) << situation().toStdString();
    else
        EXPECT_TRUE(situation().endsWith(end)) << situation().toStdString();

    // A second run over the formatted boxes shows the same.
    simulate();
    // Typed "1000" now reads "1.000,00", so this also proves that the thousands separator is read
    // back correctly. In the Cents case the amounts must hold to the cent: 18 % of 135,80 less the
    // rounded 16,30 gives 8,14.
    EXPECT_EQ(texts(kResultBoxes), c.shown);
}

// Uses the case name as the test's suffix. GoogleTest needs these to be unique and made of letters
// and digits, so keep spaces and hyphens out of new names.
INSTANTIATE_TEST_SUITE_P(Rule, SimulationWindowCase, ::testing::ValuesIn(kWindowCases),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
