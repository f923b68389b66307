// The structure tab and the price-list import of the quotation lines frame, on both engines.
#include "FaultInjection.h"
#include "Frame_ItemCotacaoTestSupport.h"
#include "QuotationTestValues.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using quotation_testing::dec;
using platform::Decimal;
using platform::DialogAnswer;
using sales_test::Frame_ItemCotacaoTest;

namespace {

// Gives the tests an assembly, CONJUNTO, with two priced components, then drives the quotation
// frame through its widgets and checks the outcome both on screen and in the database. Some tests
// start from a confirmed assembly line and go on to the structure tab; others store a price list
// with its item prices and bring it in through the import or the product search. Replies to the
// frame's questions are queued before the click that raises them.
class Frame_ItemCotacaoStructureTest : public Frame_ItemCotacaoTest {
protected:
    // The assembly's own price of 99 is far from the sum of its parts, 2 × 3.5 + 0.5 × 10 = 12, so
    // a 12 on a line can only have come from the structure.
    Frame_ItemCotacaoStructureTest()
    {
        m_parent = item(u"CONJUNTO"_s, "99");
        m_a = item(u"ARRUELA"_s, "3.5");
        m_b = item(u"BUCHA"_s, "10");
        (void)addStructure(m_parent, m_a, "2");
        (void)addStructure(m_parent, m_b, "0.5");
    }

    void structureTab() { testing_support::find<QTabWidget>(m_frame, u"SSTab_Itens"_s)->setCurrentIndex(2); }
    // Reads the components not flagged as deleted, across the whole table and not for one line.
    // The order by id lets two results be compared directly, and a row replaced by an equal one
    // still shows up as a different id.
    std::vector<qint64> liveComponents()
    {
        std::vector<qint64> ids;
        auto rows = db().select(u"SELECT ID_ORCAMENTO_ITEM_ESTRUTURA FROM ORCAMENTO_ITENS_ESTRUTURA WHERE EXCLUIDO = ? "
                                u"ORDER BY ID_ORCAMENTO_ITEM_ESTRUTURA"_s,
            { false });
        while (rows.next())
            ids.push_back(rows.int64(u"ID_ORCAMENTO_ITEM_ESTRUTURA"_s));
        return ids;
    }
    // A line of 10 units of the assembly at 5 %, its structure brought in on confirm.
    qint64 assemblyLine()
    {
        open(m_orcamento);
        click(u"cmd_AdicionarItem"_s);
        pick(u"cbo_Produtos"_s, u"CONJUNTO"_s);
        type(u"txt_PercentualDesconto"_s, u"5"_s);
        enter(u"txt_Quantidade"_s, u"10"_s);
        // The reply has to be waiting before the click, because the structure question comes up
        // while the confirm is being handled.
        m_dialogs->answerMessage(DialogAnswer::Yes);
        click(u"cmd_SalvarItemCotacao"_s);
        // The line just stored has the highest id; with no row at all the result is 0.
        return db().scalar(u"SELECT MAX(ID_ORCAMENTO_ITEM) FROM ORCAMENTO_ITENS"_s).toLongLong();
    }
    // An empresa of 0 stands for the fixture's own company; another id puts the list under that
    // company.
    qint64 priceList(qint64 empresa = 0)
    {
        return db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s,
            { { u"ID_EMPRESA"_s, empresa ? empresa : m_empresa }, { u"Nome_Lista"_s, u"TABELA 2024"_s }, { u"EXCLUIDO"_s, false } });
    }
    // The value is decimal text with a point. ICMS is fixed at 18, which the import test later
    // expects to see on the line.
    void price(qint64 lista, qint64 idItem, const char* value)
    {
        (void)db().insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
            { { u"ID_LISTA_PRECO"_s, lista }, { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, idItem },
                { u"Valor_Unitario"_s, QVariant::fromValue(dec(value)) }, { u"Aliq_ICMS"_s, QVariant::fromValue(dec("18")) },
                { u"EXCLUIDO"_s, false } });
    }
    void importFirstList()
    {
        click(u"cmd_ImportarItens"_s);
        doubleClickRow(u"listview_ListaPrecos"_s, 0);
    }

    qint64 m_parent = 0;
    qint64 m_a = 0;
    qint64 m_b = 0;
};

TEST_F(Frame_ItemCotacaoStructureTest, ConfirmingAnAssemblyBringsItsPricedStructure)
{
    const qint64 line = assemblyLine();
    const auto& messages = m_dialogs->messages();
    // Checked before indexing from the end, since size() - 2 would wrap around on a shorter list.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 1].text, u"Deseja trazer a estrutura do Item : CONJUNTO ?"_s);
    EXPECT_EQ(messages[messages.size() - 1].title, u"IMPORTANDO ESTRUTURA..."_s);
    // The success message precedes the question: the line is saved first and its structure is
    // brought in afterwards.
    EXPECT_EQ(messages[messages.size() - 2].text, u"Salvo com Sucesso"_s);
    ASSERT_EQ(rows(u"ListEstrutura"_s), 2);
    // Component totals are per single assembly, 2 × 3.5 = 7 and 0.5 × 10 = 5; the line's quantity
    // of 10 plays no part here.
    EXPECT_EQ(cell(u"ListEstrutura"_s, 0, 8), u"7,00"_s);
    EXPECT_EQ(cell(u"ListEstrutura"_s, 1, 8), u"5,00"_s);
    EXPECT_EQ(cell(u"ListEstrutura"_s, 1, 6), u"0,5"_s);
    EXPECT_EQ(text(u"txt_subtotal_Estrutura"_s), u"12,00"_s);
    // The structure total replaces the 99 of the product. The 5 % discount then gives 12 × 0.95 =
    // 11.4 per unit, and 10 units make 114.
    EXPECT_EQ(text(u"txt_vl_Unitario_Original"_s), u"12,0000"_s);
    EXPECT_EQ(text(u"txt_vl_total"_s), u"114,00"_s);
    EXPECT_EQ(stored(u"SELECT VALOR_TT_ESTRUTURA FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { line }), dec("12"));
    EXPECT_EQ(stored(u"SELECT Valor_Unitario FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { line }), dec("11.4"));
    EXPECT_EQ(stored(u"SELECT Valor_SubTotal FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { line }), dec("114"));

    // A line that has components is not asked again.
    const size_t asked = messages.size();
    click(u"cmd_SalvarItemCotacao"_s);
    // The one extra message leaves room for the save notice but not for a second question.
    EXPECT_EQ(m_dialogs->messages().size(), asked + 1);
}

TEST_F(Frame_ItemCotacaoStructureTest, LoadingTwiceLeavesOneSetAndAFailedLoadChangesNothing)
{
    const qint64 line = assemblyLine();
    structureTab();
    // The confirm has already brought the structure in, so these are the second and third loads;
    // components that piled up would give six rows instead of two.
    for (int time = 0; time < 2; ++time) {
        m_dialogs->answerMessage(DialogAnswer::Yes);
        click(u"cmd_Load_Estrutura"_s);
    }
    const auto before = liveComponents();
    EXPECT_EQ(before.size(), 2u);
    EXPECT_EQ(rows(u"ListEstrutura"_s), 2);

    // Just the insert of BUCHA is made to fail, so ARRUELA's can still go through and the load can
    // break halfway.
    testing_support::failWritesOf(db(), u"ORCAMENTO_ITENS_ESTRUTURA"_s, u"INSERT"_s, u"NEW.ID_ITEM = %1"_s.arg(m_b));
    // This discount is typed but not confirmed. Had the failed load kept it, the line would read
    // 12 × 0.5 × 10 = 60 with a discount of 50, not 114 and 5.
    type(u"txt_PercentualDesconto"_s, u"50"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_Load_Estrutura"_s);
    testing_support::stopFailingWritesOf(db(), u"ORCAMENTO_ITENS_ESTRUTURA"_s);
    EXPECT_TRUE(lastMessage().startsWith(u"A estrutura não foi trazida."_s)) << lastMessage().toStdString();
    // Equal ids show that the earlier components are still the live ones, not copies put back
    // after the failure.
    EXPECT_EQ(liveComponents(), before);
    EXPECT_EQ(stored(u"SELECT Valor_SubTotal FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { line }), dec("114"));
    EXPECT_EQ(stored(u"SELECT Aliq_Desconto FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { line }), dec("5"));
}

TEST_F(Frame_ItemCotacaoStructureTest, AComponentByHandMarksTheStructureAndDeletingTheOnlyOneZeroesIt)
{
    open(m_orcamento);
    const qint64 line = confirmLine(u"1"_s, u"0"_s, u"2"_s);
    structureTab();
    click(u"cmd_excluir_Item_estrutura"_s); // nothing selected: nothing asked
    const size_t asked = m_dialogs->messages().size();
    click(u"cmd_AddEstruturaOrcamento"_s);
    pick(u"cbo_Descr_Item_Estrutura"_s, u"ARRUELA"_s);
    EXPECT_EQ(text(u"txt_vl_Unitario_Estrutura"_s), u"3,5000"_s);
    enter(u"txt_Qtde_Estrutura"_s, u"2"_s);
    EXPECT_EQ(text(u"txt_Valor_Total_Item_Estrutura"_s), u"7,00"_s);
    click(u"cmd_Salvar_Item_Estrutura"_s);
    EXPECT_EQ(m_dialogs->messages().size(), asked);
    EXPECT_FALSE(testing_support::find<QGroupBox>(m_frame, u"Frame_EstruturaOrcamento"_s)->isVisible());
    ASSERT_EQ(rows(u"ListEstrutura"_s), 1);
    EXPECT_EQ(text(u"txt_subtotal_Estrutura"_s), u"7,00"_s);
    // The hand-made structure overrides the typed price of 1: the unit becomes 7, and 2 units make
    // 14.
    EXPECT_EQ(text(u"txt_vl_total"_s), u"14,00"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE ESTRUTURA_PERSONALIZADA = ?"_s, { true }), 1);

    clickRow(u"ListEstrutura"_s, 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_excluir_Item_estrutura"_s);
    EXPECT_EQ(lastMessage(), u"Item: ARRUELA\r\n\r\nAtenção!! Deseja realmente Excluir esse Item de Estrutura?"_s);
    EXPECT_EQ(rows(u"ListEstrutura"_s), 0);
    EXPECT_EQ(text(u"txt_subtotal_Estrutura"_s), u"0,00"_s);
    EXPECT_EQ(text(u"txt_vl_Unitario_Original"_s), u"0,0000"_s);
    EXPECT_EQ(stored(u"SELECT VALOR_TT_ESTRUTURA FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { line }), Decimal());
    // Deleting the last component clears the structure total and the price box, yet the stored
    // subtotal remains the 14 written when the component was added.
    EXPECT_EQ(stored(u"SELECT Valor_SubTotal FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { line }), dec("14"));
}

TEST_F(Frame_ItemCotacaoStructureTest, ImportingNeedsASavedHeader)
{
    // The list has a valid item, so an empty list cannot be why nothing is imported.
    price(priceList(), m_a, "1");
    open(0);
    importFirstList();
    EXPECT_EQ(lastMessage(), u"Salve Primeiramente o Orçamento."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 0);
}

TEST_F(Frame_ItemCotacaoStructureTest, ImportingTwiceGivesEveryItemTwicePricedFromTheList)
{
    const qint64 lista = priceList();
    // BUCHA is priced first although ARRUELA was created first, so the row checks below can tell
    // list order from item order. Both prices also differ from those of the products.
    price(lista, m_b, "12.5");
    price(lista, m_a, "3.25");
    (void)priceList(db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, 1 } }));
    open(m_orcamento);
    for (int time = 0; time < 2; ++time) {
        click(u"cmd_ImportarItens"_s);
        // The second list belongs to another company and must not be offered here.
        EXPECT_EQ(rows(u"listview_ListaPrecos"_s), 1);
        EXPECT_EQ(cell(u"listview_ListaPrecos"_s, 0, 4), u"2"_s);
        m_dialogs->answerMessage(DialogAnswer::Yes);
        doubleClickRow(u"listview_ListaPrecos"_s, 0);
        EXPECT_FALSE(testing_support::find<QGroupBox>(m_frame, u"frame_Lista_Precos"_s)->isVisible());
    }
    // Two imports of two items append four lines without merging, so row 2 opens the second batch
    // with BUCHA again.
    ASSERT_EQ(rows(u"lstv_Orcamento_Itens"_s), 4);
    EXPECT_EQ(cell(u"lstv_Orcamento_Itens"_s, 0, 1), u"BUCHA"_s);
    EXPECT_EQ(cell(u"lstv_Orcamento_Itens"_s, 0, 8), u"Em Aberto"_s);
    EXPECT_EQ(cell(u"lstv_Orcamento_Itens"_s, 2, 1), u"BUCHA"_s);

    doubleClickRow(u"lstv_Orcamento_Itens"_s, 0);
    EXPECT_EQ(text(u"txt_vl_Unitario_Original"_s), u"12,50"_s);
    EXPECT_EQ(text(u"txt_ICMS"_s), u"18"_s);
    // The imported price is used for the total: 3 × 12.5 = 37.5, where the product's own price of
    // 10 would give 30.
    enter(u"txt_Quantidade"_s, u"3"_s);
    EXPECT_EQ(text(u"txt_vl_total"_s), u"37,50"_s);
}

TEST_F(Frame_ItemCotacaoStructureTest, AListNamingAMissingItemImportsNothing)
{
    const qint64 lista = priceList();
    // The valid item comes before the missing one, so finding no rows afterwards means it was not
    // left behind either.
    price(lista, m_a, "1");
    price(lista, 987654, "2");
    open(m_orcamento);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    importFirstList();
    EXPECT_EQ(lastMessage(), u"Item 987654 da Lista de Preço não encontrado no cadastro. Nada foi importado."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 0);
    EXPECT_EQ(rows(u"lstv_Orcamento_Itens"_s), 0);
}

TEST_F(Frame_ItemCotacaoStructureTest, TheProductSearchHandsTheListPriceToTheLine)
{
    const qint64 lista = priceList();
    price(lista, m_b, "12.345");
    price(lista, m_a, "3.25");
    open(m_orcamento);
    click(u"cmd_AdicionarItem"_s);
    click(u"cmd_abrir_lista_precos"_s);
    EXPECT_EQ(rows(u"lstv_Produtos_Lista_Preco"_s), 0);
    pick(u"cbo_Nome_lista"_s, u"TABELA 2024"_s);
    EXPECT_EQ(rows(u"lstv_Produtos_Lista_Preco"_s), 2);
    // Lower-case keys have to find BUCHA, so the filter ignores case.
    testing_support::typeKeys(testing_support::find<QLineEdit>(m_frame, u"txt_PesquisaItem"_s), u"buc"_s);
    ASSERT_EQ(rows(u"lstv_Produtos_Lista_Preco"_s), 1);
    EXPECT_EQ(cell(u"lstv_Produtos_Lista_Preco"_s, 0, 5), u"R$ 12,35"_s);
    doubleClickRow(u"lstv_Produtos_Lista_Preco"_s, 0);
    EXPECT_FALSE(testing_support::find<QGroupBox>(m_frame, u"frm_Lista_Precos"_s)->isVisible());
    EXPECT_EQ(text(u"cbo_Produtos"_s), u"BUCHA"_s);
    // The list column shows the price rounded to 12,35, but the line receives the full 12,345. Two
    // units therefore make 24,69; the rounded price would give 24,70.
    EXPECT_EQ(text(u"txt_vl_Unitario_Original"_s), u"12,345"_s);
    enter(u"txt_Quantidade"_s, u"2"_s);
    EXPECT_EQ(text(u"txt_vl_total"_s), u"24,69"_s);
}

} // namespace
