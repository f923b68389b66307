// The item half of the invoice window, driven inside the real window as a user would: the
// workflow checks of a new item and the taxes seen in the boxes as they are left.
#include "InvoiceItemWindowFixture.h"
#include "ScreenCheck.h"

#include "invoicing/ui/Form_FATURAMENTO.h"
#include "invoicing/ui/InvoiceItemFrame.h"
#include "nfe_text/NfeItemRecords.h"
#include "nfe_text/NfeRun.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimeZone>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using testing_support::click;
using testing_support::find;

namespace {

// Each test drives the fixture's real window: it opens a new item, fills boxes and combos by
// control name, then reads back the widget texts, the recorded dialogs or the stored rows. Data
// the window must see when it opens, such as the invoice, the company or a CEST row, is written
// before openNewItem(). Amounts are typed and compared as Brazilian text, with a comma for
// decimals and a point for thousands.
class InvoiceItemFrameTest : public InvoiceItemWindowTest {
protected:

    // A question raised during the save needs its reply queued with m_dialogs->answerMessage()
    // before this is called, because the save runs within the press.
    void pressSave() { press(u"cmd_SalvarItem"_s); }
};

// The UPDATE has no WHERE, so it moves every stored invoice to the other company, and it has to
// run before the first window() call loads a header.
TEST_F(InvoiceItemFrameTest, ANewItemNeedsASavedHeader)
{
    // The company has no invoice yet: the window opens on an empty, unsaved header.
    db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET ID_EMPRESA = ?"_s, { InvoiceMoneyData::kOtherCompany });
    find<QTabWidget>(window(), u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kItemsTab);
    press(u"cmd_AdicionarItens"_s);
    EXPECT_EQ(errors(), QStringList { u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s });
    EXPECT_TRUE(frame()->isHidden());
}

// Locking is checked both ways: the header and notes tabs are disabled while the item is open, and
// closing the item gives the header tab back.
TEST_F(InvoiceItemFrameTest, OpeningANewItemLocksTheOtherTabsAndClearsTheFrame)
{
    openNewItem();
    ASSERT_FALSE(frame()->isHidden());
    auto* tabs = find<QTabWidget>(window(), u"SSTab1"_s);
    EXPECT_FALSE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kHeaderTab));
    EXPECT_FALSE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kNotesTab));
    // Cleared does not mean blank everywhere: the freight starts at a formatted zero and the ICMS
    // base modality at a preset entry, while the quantity is empty. Tests that save rely on that
    // preset and do not fill cbo_mod_BC_ICMS.
    EXPECT_EQ(text(u"txt_ValorFreteItem"_s), u"0,00"_s);
    EXPECT_EQ(text(u"cbo_mod_BC_ICMS"_s), u"3 - Valor Operacional"_s);
    EXPECT_EQ(text(u"txt_Qtde"_s), QString());

    // No reply is queued here because nothing has been picked; closing with a product picked asks
    // a question first.
    click(window(), u"cmd_FecharAdicionarItem"_s);
    EXPECT_TRUE(frame()->isHidden());
    EXPECT_TRUE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kHeaderTab));
}

// On the smallest screen the editor scrolls inside the window, its groups captioned in words,
// and every box, its own buttons and the window's item buttons can be reached.
TEST_F(InvoiceItemFrameTest, TheEditorIsUsableOnTheSmallScreenAndCaptionedInWords)
{
    // The result is dropped: the call is there so that the window exists before m_host is resized.
    window();
    m_host->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    openNewItem();
    // Pending resize and layout events are delivered first, so that the checks below measure final
    // positions.
    QApplication::processEvents();
    testing_support::checkScreen(window(), u"Form_FATURAMENTO-item"_s);
    EXPECT_TRUE(testing_support::showsNoInternalNames(window()));
    // Control names are plain ASCII and are read as Latin-1, but the captions hold accented
    // letters and must be decoded as UTF-8.
    const std::pair<const char*, const char*> captions[] = { { "cbo_CFOP_Item", "CFOP" }, { "cbo_CST_ICMS", "CST ICMS" },
        { "txt_ValICMSItem", "Valor ICMS" }, { "txt_Qtde", "Quantidade" }, { "txt_vl_IPI_Item", "Valor IPI" },
        { "cbo_CST_COFINS", "CST COFINS" }, { "txt_N_DI", "Número da DI" }, { "cmd_Avaliar_ICMS", "AVALIAR TRIBUTAÇÃO ST" } };
    for (const auto& [name, caption] : captions) {
        auto* control = find<QWidget>(window(), QString::fromLatin1(name));
        EXPECT_TRUE(testing_support::usableOnScreen(control));
        EXPECT_EQ(testing_support::labelOf(control), QString::fromUtf8(caption)) << name;
    }
    for (const char* name : { "txt_DrawBack_Concessorio", "txt_InfAdProd", "cmd_SalvarItem", "cmd_FecharAdicionarItem" })
        EXPECT_TRUE(testing_support::usableOnScreen(window(), QString::fromLatin1(name)));
}

// The product check comes before the others: the error list holds exactly one entry although the
// rest of the item is unfilled too.
TEST_F(InvoiceItemFrameTest, ASaveWithoutProductShowsOnlyTheProductMessage)
{
    openNewItem();
    auto* save = find<QPushButton>(window(), u"cmd_SalvarItem"_s);
    // A disabled button ignores clicks, so it is enabled by hand to make sure that the click
    // reaches the save.
    save->setEnabled(true);
    click(window(), u"cmd_SalvarItem"_s);
    EXPECT_EQ(errors(), QStringList { u"Produto Não Encontrado. Selecione um Item previamente Cadastrado."_s });
    EXPECT_FALSE(frame()->isHidden());
}

// Rates and extra amounts go in first and the unit price last, so leaving the price box has every
// input ready for the whole calculation.
TEST_F(InvoiceItemFrameTest, LeavingTheValueBoxesShowsTheBasesOfTheWholeChain)
{
    openNewItem();
    enter(u"txt_ICMS"_s, u"18"_s);
    enter(u"txt_PISItem"_s, u"1,65"_s);
    enter(u"txt_COFINSItem"_s, u"7,6"_s);
    enter(u"txt_ValorDesconto_Item"_s, u"5,00"_s);
    enter(u"txt_OutrosItem"_s, u"2,00"_s);
    enter(u"txt_ValorFreteItem"_s, u"3,00"_s);
    enter(u"txt_Qtde"_s, u"10"_s);
    enter(u"txt_ValorUnitario"_s, u"12,50"_s);

    // 10 x 12,50 = 125,00. Discount, other costs and freight cancel out (-5 + 2 + 3 = 0), so the
    // ICMS base equals the total. The calculated base boxes show no padded decimals, hence "125"
    // beside "125,00".
    EXPECT_EQ(text(u"txt_ValorTotal"_s), u"125,00"_s);
    EXPECT_EQ(text(u"txt_BaseCalcICMSItem"_s), u"125"_s);
    // The PIS and COFINS bases leave out the ICMS: 18% of 125 is 22,50, and 125 - 22,50 = 102,50.
    EXPECT_EQ(text(u"txt_BC_PIS_Item"_s), u"102,5"_s);
    EXPECT_EQ(text(u"txt_vl_BC_COFINS_Item"_s), u"102,5"_s);
    EXPECT_EQ(text(u"txt_ValICMSItem"_s), u"22,50"_s);

    // Leaving a box again, and the program's own writes, change nothing more.
    const QString icms = text(u"txt_ValICMSItem"_s);
    // Repeating the leave would expose a calculation that feeds on its own output, for example one
    // taking the 22,50 off a base already reduced to 102,5.
    for (int run = 0; run < 5; ++run)
        enter(u"txt_ValorUnitario"_s, u"12,50"_s);
    EXPECT_EQ(text(u"txt_ValICMSItem"_s), icms);
    EXPECT_EQ(text(u"txt_BC_PIS_Item"_s), u"102,5"_s);
}

// The scale box says what the file writes: ticked, the item is made at a scale that is not
// relevant, and the NF-e's I05c carries "N".
TEST_F(InvoiceItemFrameTest, TickingEscalaIrrelevanteWritesNInTheNfe)
{
    db().insert(u"CEST"_s, u"ID_CEST"_s, { { u"CEST"_s, u"2803800"_s }, { u"Descricao"_s, u"Parafusos"_s }, { u"EXCLUIDO"_s, false } });
    openNewItem();
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    choose(u"cbo_CEST"_s, u"2803800"_s);
    typeInCombo(u"cbo_CFOP_Item"_s, u"5102"_s);
    // The required combos only have to be non-empty for the save, so "X" is enough where the value
    // does not matter to this test.
    for (const QString& name : { u"cbo_NCM"_s, u"cbo_CRT"_s, u"cbo_OrigemMP"_s, u"cbo_CST_IPI"_s, u"cbo_CELI"_s, u"cbo_CST_PIS"_s,
             u"cbo_CST_COFINS"_s })
        typeInCombo(name, u"X"_s);
    // A situation the file writes a group for: its item's records are written.
    typeInCombo(u"cbo_CST_ICMS"_s, u"00 - Tributada integralmente"_s);
    enter(u"txt_Qtde"_s, u"2"_s);
    enter(u"txt_ValorUnitario"_s, u"10,00"_s);
    auto* scale = find<QCheckBox>(window(), u"chk_I05d_Escala_Relevante"_s);
    ASSERT_TRUE(scale->isVisibleTo(window()));
    // The control's name says relevant, but its caption and the stored column say irrelevant: a
    // tick means irrelevant and sets Escala_Irrelevante to true.
    EXPECT_EQ(scale->text(), u"Escala Irrelevante?"_s);
    // The click is aimed near the left edge, at the indicator, because a check box reacts only
    // over its indicator and label, and the centre of a wide one can miss both.
    QTest::mouseClick(scale, Qt::LeftButton, {}, QPoint(8, scale->height() / 2));
    ASSERT_TRUE(scale->isChecked());
    m_dialogs->answerMessage(platform::DialogAnswer::Yes); // no warehouse
    pressSave();
    ASSERT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    const auto stored = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS"_s);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->flag(u"Escala_Irrelevante"_s));

    const auto invoice = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
    const auto partner = db().selectOne(u"SELECT * FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, { m_customer });
    ASSERT_TRUE(invoice && partner);
    // The run is built from the rows just read back, so the line checked below comes from what the
    // save stored and not from the widgets. The customer's row serves for both partner arguments.
    nfe_text::NfeRun run(db(), nfe_text::NfeLayout::Current, nfe_text::NfeTxtSettings {}, QTimeZone::systemTimeZone(), *invoice,
        *partner, *partner);
    nfe_text::writeItemRecords(run);
    EXPECT_TRUE(run.lines().contains(u"I05c|2803800|N|||"_s)) << run.lines().join(u'\n').toStdString();
}

// The regime is linked to the company's ENTIDADE row and that company is made the logged-in one,
// both before the item opens, since the presets are read from the untouched frame.
TEST_F(InvoiceItemFrameTest, ANewItemStartsUnderTheCompanysRegimeWithPercentualModalities)
{
    const QString regime = data().regime(3);
    const qint64 company = data().customer(u"Empresa Emitente"_s);
    db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, company, { { u"ID_CRT"_s, 3 } });
    m_session.session().login.ID_ENTIDADE_EMPRESA_LOGADA = company;
    openNewItem();
    EXPECT_EQ(text(u"cbo_CRT"_s), regime);
    EXPECT_EQ(text(u"cbo_modalidade_pis"_s), u"Percentual"_s);
    EXPECT_EQ(text(u"cbo_modalidade_cofins"_s), u"Percentual"_s);
}

// A stored item opened again and tabbed through, with nothing typed, shows what was saved:
// a final consumer's ICMS base keeps the IPI (1.000,00 + 100,00) and its ICMS.
TEST_F(InvoiceItemFrameTest, AReopenedItemTabbedThroughKeepsItsTaxes)
{
    // Set on the stored invoice before the window loads it; the ASSERT below confirms that the
    // header picked it up, as the expected base depends on it.
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice, { { u"CONSUMIDOR_FINAL"_s, u"1 - Consumidor Final"_s } });
    openNewItem();
    ASSERT_EQ(text(u"cbo_consumidor_final"_s), u"1 - Consumidor Final"_s);
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    typeInCombo(u"cbo_CFOP_Item"_s, u"5102"_s);
    for (const QString& name : { u"cbo_NCM"_s, u"cbo_CRT"_s, u"cbo_OrigemMP"_s, u"cbo_CST_ICMS"_s, u"cbo_CST_IPI"_s, u"cbo_CELI"_s,
             u"cbo_CST_PIS"_s, u"cbo_CST_COFINS"_s })
        typeInCombo(name, u"X"_s);
    enter(u"txt_IPI"_s, u"10"_s);
    enter(u"txt_ICMS"_s, u"12"_s);
    enter(u"txt_Qtde"_s, u"1"_s);
    enter(u"txt_ValorUnitario"_s, u"1.000,00"_s);
    // IPI is 10% of 1.000,00 = 100,00, so the base is 1.100,00 and 12% of it is 132,00. Without
    // the IPI in the base the tax would be 120,00.
    EXPECT_EQ(text(u"txt_BaseCalcICMSItem"_s), u"1100"_s);
    EXPECT_EQ(text(u"txt_ValICMSItem"_s), u"132,00"_s);
    m_dialogs->answerMessage(platform::DialogAnswer::Yes); // no warehouse
    pressSave();
    ASSERT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();

    doubleClickItem(0);
    ASSERT_FALSE(frame()->isHidden());
    // A loaded base is shown with thousands point and two decimals, unlike the "1100" seen after a
    // calculation.
    EXPECT_EQ(text(u"txt_BaseCalcICMSItem"_s), u"1.100,00"_s);
    for (const QString& name : { u"txt_BC_IPI_Item"_s, u"txt_BaseCalcICMSItem"_s, u"txt_ICMSSubs"_s, u"txt_BC_PIS_Item"_s }) {
        leave(name);
        // Compared as numbers because leaving a box may rewrite "1.100,00" as "1100"; only the
        // value has to stay. The checks repeat after each box so that a failure names the one that
        // changed a tax.
        EXPECT_EQ(platform::parseNumber(text(u"txt_BaseCalcICMSItem"_s)), platform::parseNumber(u"1100"_s)) << name.toStdString();
        EXPECT_EQ(text(u"txt_ValICMSItem"_s), u"132,00"_s) << name.toStdString();
        EXPECT_EQ(text(u"txt_vl_IPI_Item"_s), u"100,00"_s) << name.toStdString();
    }
}

TEST_F(InvoiceItemFrameTest, PickingAProductByCodeOrDescriptionFillsTheOther)
{
    openNewItem();
    choose(u"cbo_Produtos_Codigo"_s, u"P-1"_s);
    EXPECT_EQ(text(u"cbo_Produtos"_s), u"Produto P-1"_s);
    EXPECT_EQ(find<QLabel>(window(), u"lbl_ID_Item"_s)->text(), u"/ ID Item: "_s + QString::number(m_product));
    // Only the prefix is compared, which keeps the test independent of the stock figure.
    EXPECT_TRUE(find<QLabel>(window(), u"lbl_Quant_Estoque"_s)->text().startsWith(u"Estoque / Depósito: "_s));

    // The item is closed and a new one opened, so the code found below can come only from choosing
    // the description.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes); // leaving the product picked
    click(window(), u"cmd_FecharAdicionarItem"_s);
    openNewItem();
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    EXPECT_EQ(text(u"cbo_Produtos_Codigo"_s), u"P-1"_s);
}

// The check is tied to leaving the combo, so typing alone is not enough and leave() must follow.
TEST_F(InvoiceItemFrameTest, LeavingAnUnknownNcmWarns)
{
    openNewItem();
    typeInCombo(u"cbo_NCM"_s, u"99999999"_s);
    leave(u"cbo_NCM"_s);
    ASSERT_FALSE(m_dialogs->messages().empty());
    EXPECT_EQ(m_dialogs->messages().back().text, u"NCM Não encontrado. Verifique."_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"ATENÇÃO"_s);
}

// The product is chosen first because a save without one stops before this question. Answering No
// ends the save with no error and no row, and the frame stays open with the user's input.
TEST_F(InvoiceItemFrameTest, NoToTheWarehouseQuestionWritesNothing)
{
    openNewItem();
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    m_dialogs->answerMessage(platform::DialogAnswer::No);
    pressSave();
    ASSERT_FALSE(m_dialogs->messages().empty());
    EXPECT_EQ(m_dialogs->messages().back().text, u"Não ha Depósito Selecionado para Baixas de Estoque/Pedido. Confirma?"_s);
    EXPECT_EQ(m_dialogs->messages().back().defaultButton, 1);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS"_s).toLongLong(), 0);
    EXPECT_FALSE(frame()->isHidden());
}

// Every combo starts blank, and each round saves, notes the newest error and fills just the combo
// expected to have caused it. Round one reports the CFOP; with "X" in it, round two reports the
// NCM, and so on. The combos and the expected messages must therefore stay in the same order.
TEST_F(InvoiceItemFrameTest, TheTenRequiredCombosAreCheckedInOrder)
{
    const QStringList combos { u"cbo_CFOP_Item"_s, u"cbo_NCM"_s, u"cbo_CRT"_s, u"cbo_OrigemMP"_s, u"cbo_CST_ICMS"_s,
        u"cbo_mod_BC_ICMS"_s, u"cbo_CST_IPI"_s, u"cbo_CELI"_s, u"cbo_CST_PIS"_s, u"cbo_CST_COFINS"_s };
    openNewItem();
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    // Blanking also removes values that the new item or the chosen product filled in, such as the
    // preset ICMS base modality, which would otherwise never be reported.
    for (const QString& name : combos)
        typeInCombo(name, QString());
    QStringList failed;
    for (const QString& name : combos) {
        // One reply per round, since each save asks the warehouse question again.
        m_dialogs->answerMessage(platform::DialogAnswer::Yes);
        pressSave();
        failed << errors().last();
        typeInCombo(name, u"X"_s);
    }
    const QStringList expected { u"CFOP Não Encontrado. Selecione um CFOP previamente Cadastrado."_s,
        u"NCM Não Encontrado. Selecione um NCM previamente Cadastrado."_s,
        u"Regime (CRT) Não Encontrado. Selecione um Regime previamente Cadastrado."_s,
        u"Origem Não Encontrado. Selecione uma Origem previamente Cadastrado."_s,
        u"CST ICMS Não Encontrado. Selecione um CST previamente Cadastrado."_s,
        u"Modalidade da BC ICMS Não Encontrado. Selecione uma Modalidade previamente Cadastrado."_s,
        u"CST IPI Não Encontrado. Selecione um CST previamente Cadastrado."_s,
        u"CELI Não Encontrado. Selecione uma CELI previamente Cadastrado."_s,
        u"CST PIS Não Encontrado. Selecione um CST previamente Cadastrado."_s,
        u"CST COFINS Não Encontrado. Selecione um CST previamente Cadastrado."_s };
    EXPECT_EQ(failed, expected);
    // The last combo is filled after the tenth save and no further save follows, so every attempt
    // was refused and the table must still be empty.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS"_s).toLongLong(), 0);
}

} // namespace
