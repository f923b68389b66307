// The item half of the invoice window, driven inside the real window as a user would: the
// workflow checks of a new item and the taxes seen in the boxes as they are left.
#include "InvoiceMoneyWindowFixture.h"
#include "WindowDriver.h"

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

class InvoiceItemFrameTest : public InvoiceFrameTest {
protected:
    InvoiceItemFrameTest()
    {
        m_customer = data().customer();
        m_invoice = data().invoice(321, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        m_product = data().product(u"P-1"_s);
        m_window = new invoicing::Form_FATURAMENTO;
        host(m_window);
    }

    QGroupBox* frame() { return find<QGroupBox>(m_window, u"frame_AdicionarItens"_s); }
    QString text(const QString& name)
    {
        if (auto* combo = m_window->findChild<platform::ComboBox*>(name))
            return combo->currentText();
        return find<QLineEdit>(m_window, name)->text();
    }
    // Types into the box and leaves it, as a user tabbing on would.
    void enter(const QString& name, const QString& typed)
    {
        auto* box = find<QLineEdit>(m_window, name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        box->setText(typed);
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &left);
    }
    void choose(const QString& combo, const QString& entry) { testing_support::pick(find<platform::ComboBox>(m_window, combo), entry); }
    void leave(const QString& name)
    {
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(find<QWidget>(m_window, name), &left);
    }
    void pressSave()
    {
        find<QPushButton>(m_window, u"cmd_SalvarItem"_s)->setEnabled(true);
        click(m_window, u"cmd_SalvarItem"_s);
    }
    QStringList errors()
    {
        QStringList texts;
        for (const auto& message : m_dialogs->messages())
            // The customer of the fixture has no address: the header's own warning is not ours.
            if (message.title == u"ERRO"_s && !message.text.startsWith(u"Endereço"_s))
                texts << message.text;
        return texts;
    }
    void openNewItem()
    {
        m_window->showInvoice(m_invoice);
        find<QTabWidget>(m_window, u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kItemsTab);
        auto* add = find<QPushButton>(m_window, u"cmd_AdicionarItens"_s);
        add->setEnabled(true);
        click(m_window, u"cmd_AdicionarItens"_s);
    }

    qint64 m_customer = 0;
    qint64 m_invoice = 0;
    qint64 m_product = 0;
    invoicing::Form_FATURAMENTO* m_window = nullptr;
};

TEST_F(InvoiceItemFrameTest, ANewItemNeedsASavedHeader)
{
    auto* entry = m_window->findChild<invoicing::InvoiceItemFrame*>();
    ASSERT_NE(entry, nullptr);
    entry->setInvoice(0, 0);
    entry->cmd_AdicionarItens_Click();
    EXPECT_EQ(errors(), QStringList { u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s });
    EXPECT_TRUE(frame()->isHidden());
}

TEST_F(InvoiceItemFrameTest, OpeningANewItemLocksTheOtherTabsAndClearsTheFrame)
{
    openNewItem();
    ASSERT_FALSE(frame()->isHidden());
    auto* tabs = find<QTabWidget>(m_window, u"SSTab1"_s);
    EXPECT_FALSE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kHeaderTab));
    EXPECT_FALSE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kNotesTab));
    EXPECT_EQ(text(u"txt_ValorFreteItem"_s), u"0,00"_s);
    EXPECT_EQ(text(u"cbo_mod_BC_ICMS"_s), u"3 - Valor Operacional"_s);
    EXPECT_EQ(text(u"txt_Qtde"_s), QString());

    click(m_window, u"cmd_FecharAdicionarItem"_s);
    EXPECT_TRUE(frame()->isHidden());
    EXPECT_TRUE(tabs->isTabEnabled(invoicing::Form_FATURAMENTO::kHeaderTab));
}

TEST_F(InvoiceItemFrameTest, ASaveWithoutProductShowsOnlyTheProductMessage)
{
    openNewItem();
    auto* save = find<QPushButton>(m_window, u"cmd_SalvarItem"_s);
    save->setEnabled(true);
    click(m_window, u"cmd_SalvarItem"_s);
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
    EXPECT_EQ(find<QLabel>(m_window, u"lbl_ID_Item"_s)->text(), u"/ ID Item: "_s + QString::number(m_product));
    EXPECT_TRUE(find<QLabel>(m_window, u"lbl_Quant_Estoque"_s)->text().startsWith(u"Estoque / Depósito: "_s));

    click(m_window, u"cmd_FecharAdicionarItem"_s);
    openNewItem();
    choose(u"cbo_Produtos"_s, u"Produto P-1"_s);
    EXPECT_EQ(text(u"cbo_Produtos_Codigo"_s), u"P-1"_s);
}

TEST_F(InvoiceItemFrameTest, LeavingAnUnknownNcmWarns)
{
    openNewItem();
    find<platform::ComboBox>(m_window, u"cbo_NCM"_s)->setEditText(u"99999999"_s);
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
        find<platform::ComboBox>(m_window, name)->setEditText(QString());
    QStringList failed;
    for (const QString& name : combos) {
        m_dialogs->answerMessage(platform::DialogAnswer::Yes);
        pressSave();
        failed << errors().last();
        find<platform::ComboBox>(m_window, name)->setEditText(u"X"_s);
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

TEST_F(InvoiceItemFrameTest, AnOrderLinePickRunsTheWholeChainOnce)
{
    openNewItem();
    invoicing::OrderLineEntry line;
    line.idItem = m_product;
    line.valorUnitario = platform::Decimal::fromCents(1250);
    line.aliqIcms = platform::Decimal::fromInt(18);
    line.aliqIpi = platform::Decimal::fromInt(10);
    auto* entry = m_window->findChild<invoicing::InvoiceItemFrame*>();
    entry->takeOrderLine(line, u"10,0000"_s);
    EXPECT_EQ(text(u"cbo_Produtos"_s), u"Produto P-1"_s);
    EXPECT_EQ(text(u"txt_ValorTotal"_s), u"125,00"_s);
    EXPECT_EQ(text(u"txt_vl_IPI_Item"_s), u"12,50"_s);
    EXPECT_EQ(text(u"txt_ValICMSItem"_s), u"22,50"_s);

    // A second pick of the same line leaves every box as it was.
    const auto before = entry->taxBoxes();
    entry->takeOrderLine(line, u"10,0000"_s);
    EXPECT_EQ(entry->taxBoxes(), before);
}

} // namespace
