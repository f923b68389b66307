// The item half of the invoice window, driven inside the real window as a user would: the
// workflow checks of a new item and the taxes seen in the boxes as they are left.
#include "InvoiceItemWindowFixture.h"
#include "ScreenCheck.h"

#include "invoicing/ui/Form_FATURAMENTO.h"
#include "invoicing/ui/InvoiceItemFrame.h"
#include "platform/widgets/ComboBox.h"

#include <QApplication>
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

class InvoiceItemFrameTest : public InvoiceItemWindowTest {
protected:

    void pressSave() { press(u"cmd_SalvarItem"_s); }
};

TEST_F(InvoiceItemFrameTest, ANewItemNeedsASavedHeader)
{
    // The company has no invoice yet: the window opens on an empty, unsaved header.
    db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET ID_EMPRESA = ?"_s, { InvoiceMoneyData::kOtherCompany });
    find<QTabWidget>(window(), u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kItemsTab);
    press(u"cmd_AdicionarItens"_s);
    EXPECT_EQ(errors(), QStringList { u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s });
    EXPECT_TRUE(frame()->isHidden());
}

TEST_F(InvoiceItemFrameTest, OpeningANewItemLocksTheOtherTabsAndClearsTheFrame)
{
    openNewItem();
    ASSERT_FALSE(frame()->isHidden());
    auto* tabs = find<QTabWidget>(window(), u"SSTab1"_s);
    EXPECT_FALSE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kHeaderTab));
    EXPECT_FALSE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kNotesTab));
    EXPECT_EQ(text(u"txt_ValorFreteItem"_s), u"0,00"_s);
    EXPECT_EQ(text(u"cbo_mod_BC_ICMS"_s), u"3 - Valor Operacional"_s);
    EXPECT_EQ(text(u"txt_Qtde"_s), QString());

    click(window(), u"cmd_FecharAdicionarItem"_s);
    EXPECT_TRUE(frame()->isHidden());
    EXPECT_TRUE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kHeaderTab));
}

// On the smallest screen the editor scrolls inside the window, its groups captioned in words,
// and every box, its own buttons and the window's item buttons can be reached.
TEST_F(InvoiceItemFrameTest, TheEditorIsUsableOnTheSmallScreenAndCaptionedInWords)
{
    window();
    m_host->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    openNewItem();
    QApplication::processEvents();
    testing_support::checkScreen(window(), u"Form_FATURAMENTO-item"_s);
    EXPECT_TRUE(testing_support::showsNoInternalNames(window()));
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

TEST_F(InvoiceItemFrameTest, ASaveWithoutProductShowsOnlyTheProductMessage)
{
    openNewItem();
    auto* save = find<QPushButton>(window(), u"cmd_SalvarItem"_s);
    save->setEnabled(true);
    click(window(), u"cmd_SalvarItem"_s);
    EXPECT_EQ(errors(), QStringList { u"Produto Não Encontrado. Selecione um Item previamente Cadastrado."_s });
    EXPECT_FALSE(frame()->isHidden());
}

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

    EXPECT_EQ(text(u"txt_ValorTotal"_s), u"125,00"_s);
    EXPECT_EQ(text(u"txt_BaseCalcICMSItem"_s), u"125"_s);
    EXPECT_EQ(text(u"txt_BC_PIS_Item"_s), u"102,5"_s);
    EXPECT_EQ(text(u"txt_vl_BC_COFINS_Item"_s), u"102,5"_s);
    EXPECT_EQ(text(u"txt_ValICMSItem"_s), u"22,50"_s);

    // Leaving a box again, and the program's own writes, change nothing more.
    const QString icms = text(u"txt_ValICMSItem"_s);
    for (int run = 0; run < 5; ++run)
        enter(u"txt_ValorUnitario"_s, u"12,50"_s);
    EXPECT_EQ(text(u"txt_ValICMSItem"_s), icms);
    EXPECT_EQ(text(u"txt_BC_PIS_Item"_s), u"102,5"_s);
}

TEST_F(InvoiceItemFrameTest, PickingAProductByCodeOrDescriptionFillsTheOther)
{
    openNewItem();
    choose(u"cbo_Produtos_Codigo"_s, u"P-1"_s);
    EXPECT_EQ(text(u"cbo_Produtos"_s), u"Produto P-1"_s);
    EXPECT_EQ(find<QLabel>(window(), u"lbl_ID_Item"_s)->text(), u"/ ID Item: "_s + QString::number(m_product));
    EXPECT_TRUE(find<QLabel>(window(), u"lbl_Quant_Estoque"_s)->text().startsWith(u"Estoque / Depósito: "_s));

    click(window(), u"cmd_FecharAdicionarItem"_s);
    openNewItem();
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    EXPECT_EQ(text(u"cbo_Produtos_Codigo"_s), u"P-1"_s);
}

TEST_F(InvoiceItemFrameTest, LeavingAnUnknownNcmWarns)
{
    openNewItem();
    typeInCombo(u"cbo_NCM"_s, u"99999999"_s);
    leave(u"cbo_NCM"_s);
    ASSERT_FALSE(m_dialogs->messages().empty());
    EXPECT_EQ(m_dialogs->messages().back().text, u"NCM Não encontrado. Verifique."_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"ATENÇÃO"_s);
}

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

TEST_F(InvoiceItemFrameTest, TheTenRequiredCombosAreCheckedInOrder)
{
    const QStringList combos { u"cbo_CFOP_Item"_s, u"cbo_NCM"_s, u"cbo_CRT"_s, u"cbo_OrigemMP"_s, u"cbo_CST_ICMS"_s,
        u"cbo_mod_BC_ICMS"_s, u"cbo_CST_IPI"_s, u"cbo_CELI"_s, u"cbo_CST_PIS"_s, u"cbo_CST_COFINS"_s };
    openNewItem();
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    for (const QString& name : combos)
        typeInCombo(name, QString());
    QStringList failed;
    for (const QString& name : combos) {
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
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS"_s).toLongLong(), 0);
}

} // namespace
