// The quotation lines frame driven as a user would, on both engines.
#include "FaultInjection.h"
#include "Frame_ItemCotacaoTestSupport.h"
#include "QuotationTestValues.h"
#include "WindowDriver.h"

#include "common/AuditStamp.h"
#include "common/SearchCallbackProtocol.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "sales/QuotationTotals.h"
#include "sales/ui/Form_ListaPrecos.h"
#include "sales/ui/Form_PedidoVendas.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using quotation_testing::dec;
using platform::Decimal;
using platform::DialogAnswer;
using sales_test::Frame_ItemCotacaoTest;

namespace {

// Template for reading one line by its id: arg() puts a column name, or a list of them, in place
// of %1, while the id is bound to the question mark.
const QString kLineValue = u"SELECT %1 FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s;

// Runs several sets of inputs through the same open line and checks the discounted unit price and
// the line total. Nothing is confirmed, so this covers the calculation on screen alone.
TEST_F(Frame_ItemCotacaoTest, PriceBoxesFollowTheOneLineRule)
{
    open(m_orcamento);
    EXPECT_FALSE(testing_support::find<QTabWidget>(m_frame, u"SSTab_Itens"_s)->isTabEnabled(1));
    click(u"cmd_AdicionarItem"_s);
    // Freight and other charges are added once per line, after the discount: 100 less 10 % is 90,
    // times 3 is 270, plus 5 and 1 is 276. In the second case 8,75 × 4 + 5 = 40. A full discount
    // leaves just the freight of 5, and a price that is not a number counts as zero.
    const struct {
        QString original, discount, quantity, freight, other, unit, total;
    } cases[] = {
        { u"100"_s, u"10"_s, u"3"_s, u"5"_s, u"1"_s, u"90"_s, u"276,00"_s },
        { u"10"_s, u"12,5"_s, u"4"_s, u"5"_s, {}, u"8,75"_s, u"40,00"_s },
        { u"10"_s, u"100"_s, u"4"_s, u"5"_s, {}, u"0"_s, u"5,00"_s },
        { u"abc"_s, u"10"_s, u"4"_s, {}, {}, u"0"_s, u"0,00"_s },
    };
    for (const auto& c : cases) {
        type(u"txt_vl_Unitario_Original"_s, c.original);
        type(u"txt_PercentualDesconto"_s, c.discount);
        type(u"txt_Quantidade"_s, c.quantity);
        // An empty value here clears what the previous case left in the box, which would otherwise
        // be added to the new total.
        type(u"txt_Vl_Outras"_s, c.other);
        enter(u"txt_vl_Frete"_s, c.freight);
        EXPECT_EQ(text(u"txt_vl_Unitario"_s), c.unit) << c.original.toStdString();
        EXPECT_EQ(text(u"txt_vl_total"_s), c.total) << c.original.toStdString();
    }
}

TEST_F(Frame_ItemCotacaoTest, TermIsWholeDaysAndClosingStoresTheTotalsOnce)
{
    open(m_orcamento);
    click(u"cmd_AdicionarItem"_s);
    // A fraction and a word are both refused with the same message, and the count below shows that
    // neither attempt left a row.
    for (const QString& term : { u"2,5"_s, u"abc"_s }) {
        type(u"txt_prazo_entrega_item"_s, term);
        click(u"cmd_SalvarItemCotacao"_s);
        EXPECT_EQ(lastMessage(), u"Digite apenas números no campo Prazo de Entrega (em dias)"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 0);
    // An empty term, unlike a wrong one, is accepted and reads back as zero.
    type(u"txt_prazo_entrega_item"_s, {});
    const qint64 first = confirmLine(u"100"_s, u"10"_s, u"3"_s, u"5"_s, u"1"_s);
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso"_s);
    EXPECT_EQ(stored(kLineValue.arg(u"Prazo_Entrega"_s), { first }), Decimal());
    (void)confirmLine(u"33,33"_s, u"10"_s, u"3"_s);
    (void)confirmLine(u"19,99"_s, u"10"_s, u"7"_s);
    // The unit price is not rounded to cents before multiplying: 19.99 less 10 % is 17.991, times
    // 7 is 125.937, shown as 125,94. A unit of 17.99 would give 125,93.
    EXPECT_EQ(text(u"txt_vl_total"_s), u"125,94"_s);
    // Confirming lines leaves the quotation header alone; its total is still zero until the line
    // frame is closed.
    EXPECT_EQ(stored(u"SELECT Valor_Total FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { m_orcamento }), Decimal());

    // Created just before the close, so the signals sent while lines were being added are not
    // counted and the single one expected belongs to the close.
    QSignalSpy editing(m_frame, &sales::Frame_ItemCotacao::editingChanged);
    click(u"cmd_FecharItem"_s);
    // The header gets the sum of the line totals, 276.00 + 89.99 + 125.94 = 491.93, and the
    // freight of 5 from the first line.
    EXPECT_EQ(stored(u"SELECT Valor_Total FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { m_orcamento }), dec("491.93"));
    EXPECT_EQ(stored(u"SELECT Valor_Frete FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { m_orcamento }), dec("5"));
    ASSERT_EQ(editing.count(), 1);
    EXPECT_FALSE(editing.first().first().toBool());
    EXPECT_FALSE(testing_support::find<QGroupBox>(m_frame, u"Frame_ItemCotacao"_s)->isVisible());
    // A lower bound, so further notifications do not break the test.
    EXPECT_GE(m_linesChanged->count(), 4);
    ASSERT_EQ(rows(u"lstv_Orcamento_Itens"_s), 3);
    EXPECT_EQ(cell(u"lstv_Orcamento_Itens"_s, 0, 6), u"276,00"_s);
    EXPECT_EQ(cell(u"lstv_Orcamento_Itens"_s, 0, 3), u"90,0000"_s);
    EXPECT_EQ(cell(u"lstv_Orcamento_Itens"_s, 2, 2), u"7,0000"_s);
}

TEST_F(Frame_ItemCotacaoTest, ConfirmingTwiceKeepsOneRowAndAddingStartsAnother)
{
    open(m_orcamento);
    const qint64 id = confirmLine(u"10"_s, u"0"_s, u"1"_s);
    // After a confirm the frame is still on the same line, so changing the quantity and confirming
    // again updates that row: 10 × 2 = 20.
    enter(u"txt_Quantidade"_s, u"2"_s);
    click(u"cmd_SalvarItemCotacao"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 1);
    EXPECT_EQ(stored(kLineValue.arg(u"Valor_SubTotal"_s), { id }), dec("20"));
    (void)confirmLine(u"1"_s, u"0"_s, u"1"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 2);
}

// A line another workstation saved while it was open here: the confirm is refused with the
// guard's message, the frame stays open showing the stored line, and its next confirm stores.
TEST_F(Frame_ItemCotacaoTest, ChangedMeanwhileTheLineShowsWhatIsStoredAndStaysOpen)
{
    open(m_orcamento);
    const qint64 id = confirmLine(u"10"_s, u"0"_s, u"1"_s);
    // Writes through a second connection, so the stored quantity becomes 7 while the open frame
    // still works from the 1 it saved.
    m_session.openAnother()->update(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, id, { { u"Quantidade"_s, 7 } });
    enter(u"txt_Quantidade"_s, u"2"_s);
    click(u"cmd_SalvarItemCotacao"_s);
    EXPECT_EQ(lastMessage(), u"Este item do Orçamento foi alterado em outra estação."_s);
    // The refused confirm must not overwrite the other station's 7 with the 2 typed here.
    EXPECT_EQ(stored(kLineValue.arg(u"Quantidade"_s), { id }), dec("7"));
    EXPECT_TRUE(testing_support::find<QGroupBox>(m_frame, u"Frame_ItemCotacao"_s)->isVisible());
    // Compares just the start, leaving open how many decimals the box shows.
    EXPECT_TRUE(text(u"txt_Quantidade"_s).startsWith(u"7"_s)) << text(u"txt_Quantidade"_s).toStdString();

    // The refusal also brought the frame up to date with the stored row, so this confirm no longer
    // conflicts and 3 replaces 7.
    enter(u"txt_Quantidade"_s, u"3"_s);
    click(u"cmd_SalvarItemCotacao"_s);
    EXPECT_EQ(stored(kLineValue.arg(u"Quantidade"_s), { id }), dec("3"));
}

TEST_F(Frame_ItemCotacaoTest, ChoosingAnItemShowsItsSalePrice)
{
    (void)item(u"ENGRENAGEM"_s, "12.5");
    open(m_orcamento);
    click(u"cmd_AdicionarItem"_s);
    pick(u"cbo_Produtos"_s, u"ENGRENAGEM"_s);
    EXPECT_EQ(text(u"txt_vl_Unitario_Original"_s), u"12,5000"_s);
    // Choosing a product fills in its original price only; the discounted price and the total stay
    // empty, because nothing has yet been entered to calculate them from.
    EXPECT_EQ(text(u"txt_vl_Unitario"_s), QString());
    EXPECT_EQ(text(u"txt_vl_total"_s), QString());
    EXPECT_EQ(text(u"cbo_Produtos_Codigo"_s), u"ENG-1"_s);
}

TEST_F(Frame_ItemCotacaoTest, TheSellerOfTheLastConfirmedLineCarriesOnlyWithinItsQuotation)
{
    (void)db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, u"Vendedor Beta"_s }, { u"Tipo_Funcionario"_s, true }, { u"Tipo_Fornecedor"_s, true },
            { u"Comissao"_s, QVariant::fromValue(dec("5")) } });
    // The second quotation exists from the start so that the frame can be switched to it later
    // without being rebuilt.
    const qint64 other = quotation();
    open(m_orcamento);
    click(u"cmd_AdicionarItem"_s);
    pick(u"cbo_Representante"_s, u"Vendedor Beta"_s);
    // The commission comes from the seller's own record, where it is 5.
    EXPECT_EQ(text(u"txt_comissao_item"_s), u"5"_s);
    click(u"cmd_SalvarItemCotacao"_s);
    click(u"cmd_AdicionarItem"_s);
    // A new line in the same quotation starts with the seller and commission of the line just
    // confirmed, without picking them again.
    EXPECT_EQ(text(u"cbo_Representante"_s), u"Vendedor Beta"_s);
    EXPECT_EQ(text(u"txt_comissao_item"_s), u"5"_s);
    click(u"cmd_FecharItem"_s);

    m_frame->setQuotation(other);
    click(u"cmd_AdicionarItem"_s);
    // The frame object is the same one, so an empty seller here shows that the remembered value
    // was dropped with the change of quotation.
    EXPECT_EQ(text(u"cbo_Representante"_s), QString());
    EXPECT_EQ(text(u"txt_comissao_item"_s), QString());
}

TEST_F(Frame_ItemCotacaoTest, DeletingAsksAboutTheSelectedLineAndUpdatesTheTotals)
{
    open(m_orcamento);
    (void)confirmLine(u"100"_s, u"10"_s, u"3"_s, u"5"_s, u"1"_s, u"D'Ávila'; DROP TABLE ORCAMENTO; --"_s);
    (void)confirmLine(u"10"_s, u"0"_s, u"2"_s, {}, {}, u"Peça especial"_s);
    click(u"cmd_FecharItem"_s);
    // The second line is selected so that the question has to name that one and not simply the
    // first.
    clickRow(u"lstv_Orcamento_Itens"_s, 1);
    m_dialogs->answerMessage(DialogAnswer::No);
    click(u"cmd_excluir_item"_s);
    EXPECT_EQ(lastMessage(), u"Item: Peça especial\r\n\r\nAtenção!! Deseja realmente Excluir esse Item do Orçamento?"_s);
    // Answering No leaves both lines in place.
    EXPECT_EQ(rows(u"lstv_Orcamento_Itens"_s), 2);
    clickRow(u"lstv_Orcamento_Itens"_s, 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_excluir_item"_s);
    // This description holds a quote and SQL text. It has to come back character for character,
    // and the reads of ORCAMENTO below would fail if it had been run as a statement.
    EXPECT_EQ(lastMessage(), u"Item: D'Ávila'; DROP TABLE ORCAMENTO; --\r\n\r\nAtenção!! Deseja realmente Excluir esse Item do Orçamento?"_s);
    ASSERT_EQ(rows(u"lstv_Orcamento_Itens"_s), 1);
    EXPECT_EQ(cell(u"lstv_Orcamento_Itens"_s, 0, 1), u"Peça especial"_s);
    // Deleting updates the header at once, without a close: 296 less the deleted 276 leaves 20,
    // and the freight drops to zero because that line carried it.
    EXPECT_EQ(stored(u"SELECT Valor_Total FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { m_orcamento }), dec("20"));
    EXPECT_EQ(stored(u"SELECT Valor_Frete FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { m_orcamento }), Decimal());
}

TEST_F(Frame_ItemCotacaoTest, ALineRepricedByTheGeneralDiscountShowsItsExactTotal)
{
    open(m_orcamento);
    // Chosen so that half of it falls exactly between two cents: 2469.13 × 0.5 = 1234.565, which
    // has to become 1234.57 in the list, in the box and in the database.
    const qint64 id = confirmLine(u"2.469,13"_s, u"0"_s, u"1"_s);
    click(u"cmd_FecharItem"_s);
    // The discount is written straight to the header, and the call after it reprices the lines
    // outside the frame.
    db().update(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, m_orcamento, { { u"Desconto_Geral"_s, QVariant::fromValue(dec("50")) } });
    (void)sales::ATUALIZAR_VALORES_COM_BASE_DESCONTO(db(), m_empresa, m_orcamento, common::AuditStamp::fromSession());
    // Sets the same quotation again so that the list is read anew after the repricing.
    m_frame->setQuotation(m_orcamento);
    EXPECT_EQ(cell(u"lstv_Orcamento_Itens"_s, 0, 6), u"1.234,57"_s);
    doubleClickRow(u"lstv_Orcamento_Itens"_s, 0);
    EXPECT_EQ(text(u"txt_vl_total"_s), u"1.234,57"_s);
    EXPECT_EQ(stored(kLineValue.arg(u"Valor_SubTotal"_s), { id }), dec("1234.57"));
    // While a line is open the list is disabled, so no other line can be chosen under it.
    EXPECT_FALSE(testing_support::find<platform::ListView>(m_frame, u"lstv_Orcamento_Itens"_s)->isEnabled());
}

TEST_F(Frame_ItemCotacaoTest, AddingBeforeTheHeaderIsSavedIsRefused)
{
    // An id of 0 stands for a quotation whose header has not been saved, so a line would have
    // nothing to belong to.
    open(0);
    click(u"cmd_AdicionarItem"_s);
    EXPECT_EQ(lastMessage(), u"Orçamento não Encontrado. Salve primeiramente o Cabeçalho"_s);
    EXPECT_FALSE(testing_support::find<QGroupBox>(m_frame, u"Frame_ItemCotacao"_s)->isVisible());
}

// A stored line of three and four places, opened and confirmed unchanged, is written back
// column by column as it was.
class RoundTrip : public Frame_ItemCotacaoTest {};

TEST_F(RoundTrip, AQuotationLineConfirmedUnchangedIsStoredAsItWas)
{
    // Creation date and user are included, so a confirm that stamped them again would be caught.
    // The columns are compared by position, and the index in a failure message counts along this
    // list.
    const QString columns = u"ID_ORCAMENTO, ID_ITEM, Quantidade, Valor_Unitario_Original, Aliq_Desconto, Valor_Unitario, Valor_Frete, "
                            u"Valor_Seguro, Valor_Outras, Valor_SubTotal, Prazo_Entrega, PrazoDiasUteis, ALIQ_ICMS, ALIQ_IPI, Altura, "
                            u"Largura, Profundidade, Peso_Acabado, Quant_Embalagens, Percentual_Rep, Destinada_Producao, Pedido_Gerado, "
                            u"OBS, EXCLUIDO, DATA_CADASTRO, USUARIO_CADASTRO"_s;
    open(m_orcamento);
    // One quantity with three decimals and one with four, so both a cut and a padded value would
    // show in the box or in the stored row.
    for (const char* quantity : { "2,125", "2,1256" }) {
        const qint64 id = confirmLine(u"10,1234"_s, u"2,125"_s, QString::fromLatin1(quantity));
        ASSERT_GT(id, 0) << lastMessage().toStdString();
        // Puts rates and measures with three and four decimals straight into the row. This has to
        // come before the snapshot, which is the state the confirm must preserve.
        db().update(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, id,
            { { u"ALIQ_ICMS"_s, QVariant::fromValue(dec("1.2345")) }, { u"ALIQ_IPI"_s, QVariant::fromValue(dec("0.125")) },
                { u"Altura"_s, QVariant::fromValue(dec("2.125")) }, { u"Peso_Acabado"_s, QVariant::fromValue(dec("1.2345")) },
                { u"Percentual_Rep"_s, QVariant::fromValue(dec("2.125")) } });
        const auto before = db().selectOne(kLineValue.arg(columns), { id });
        // Closing and setting the quotation again makes the frame read the row afresh; otherwise
        // it would still hold the line as it was before the direct update.
        click(u"cmd_FecharItem"_s);
        m_frame->setQuotation(m_orcamento);
        auto* lines = testing_support::find<platform::ListView>(m_frame, u"lstv_Orcamento_Itens"_s);
        int row = -1;
        // Looks the line up by key, because the second pass finds the line of the first one in the
        // list as well.
        for (int i = 0; i < lines->rowCount(); ++i)
            if (lines->key(i) == id)
                row = i;
        ASSERT_NE(row, -1) << quantity;
        clickRow(u"lstv_Orcamento_Itens"_s, row);
        doubleClickRow(u"lstv_Orcamento_Itens"_s, row);
        EXPECT_EQ(text(u"txt_Quantidade"_s), QString::fromLatin1(quantity)) << quantity;
        click(u"cmd_SalvarItemCotacao"_s);
        const auto after = db().selectOne(kLineValue.arg(columns), { id });
        // Comparing as text catches a lost decimal in any listed column, and the last message is
        // printed because a refused confirm would explain a difference.
        for (int i = 0; i < before->columnCount(); ++i)
            EXPECT_EQ(after->valueAt(i).toString(), before->valueAt(i).toString())
                << quantity << " column " << i << " " << lastMessage().toStdString();
        // Closes the line so that the next pass starts from the list again.
        click(u"cmd_FecharItem"_s);
    }
}

// The price list window: a stored item price of three and four places, opened and confirmed
// unchanged, is written back column by column as it was.
TEST_F(RoundTrip, APriceListItemConfirmedUnchangedIsStoredAsItWas)
{
    const qint64 produto = item(u"PARAFUSO M8"_s, "1");
    const qint64 lista = db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"Nome_Lista"_s, u"Tabela"_s }, { u"Data_Abertura"_s, QDate(2024, 3, 1) },
            { u"EXCLUIDO"_s, false } });
    const QString columns = u"ID_LISTA_PRECO, ID_EMPRESA, ID_ITEM, ID_ENTIDADE_VENDEDOR, ID_ENTIDADE, DATA_CADASTRO, USUARIO_CADASTRO, "
                            u"Valor_Unitario, Dt_Vigencia, Comissao, Aliq_IPI, Aliq_ICMS, Identificacao, OBS, EXCLUIDO"_s;
    // Each price gets a row of its own, inserted directly with rates of up to four decimals, so
    // the window's part is limited to opening and confirming it.
    for (const char* price : { "2.125", "12.3456" }) {
        const qint64 id = db().insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
            { { u"ID_LISTA_PRECO"_s, lista }, { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, produto }, { u"ID_ENTIDADE_VENDEDOR"_s, 0 },
                { u"DATA_CADASTRO"_s, QDate(2024, 3, 1) }, { u"USUARIO_CADASTRO"_s, u"demo"_s },
                { u"Valor_Unitario"_s, QVariant::fromValue(dec(price)) }, { u"Dt_Vigencia"_s, QDate(2024, 4, 30) },
                { u"Comissao"_s, QVariant::fromValue(dec("2.125")) }, { u"Aliq_IPI"_s, QVariant::fromValue(dec("1.2345")) },
                { u"Aliq_ICMS"_s, QVariant::fromValue(dec("0.125")) }, { u"Identificacao"_s, u"tab. B"_s }, { u"OBS"_s, u"zincado"_s },
                { u"EXCLUIDO"_s, false } });
        const QString sql = u"SELECT %1 FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s.arg(columns);
        const auto before = db().selectOne(sql, { id });
        // A new window for each pass reads its lists after the row has been inserted, and is
        // destroyed before the next row exists.
        sales::Form_ListaPrecos window;
        window.show();
        auto* lists = testing_support::find<platform::ListView>(&window, u"lstv_Listas"_s);
        // The list is found by its id in column 1, while the items further down carry theirs in
        // column 0. A negative result means no such row, hence the checks before clicking.
        const int listRow = testing_support::rowWith(lists, 1, QString::number(lista));
        ASSERT_GE(listRow, 0);
        testing_support::clickRow(lists, listRow);
        testing_support::doubleClickRow(lists, listRow);
        auto* items = testing_support::find<platform::ListView>(&window, u"lstv_ListaPrecos"_s);
        const int row = testing_support::rowWith(items, 0, QString::number(id));
        ASSERT_GE(row, 0) << price;
        testing_support::clickRow(items, row);
        testing_support::doubleClickRow(items, row);
        // The database text uses a point and the box a comma, so 12.3456 must appear as 12,3456
        // with no digit lost.
        EXPECT_EQ(testing_support::find<QLineEdit>(&window, u"txt_ValorUnitario"_s)->text(), QString::fromLatin1(price).replace(u'.', u','))
            << price;
        testing_support::click(&window, u"cmd_SalvarListaProduto"_s);
        const auto after = db().selectOne(sql, { id });
        for (int i = 0; i < before->columnCount(); ++i)
            EXPECT_EQ(after->valueAt(i).toString(), before->valueAt(i).toString()) << price << " column " << i << " " << lastMessage().toStdString();
        // Equal columns alone would also be the result of a confirm that did nothing. The row was
        // inserted without a change date, so finding one shows that it was really written.
        EXPECT_EQ(db().scalar(u"SELECT DATA_ULT_ALT FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s, { id }).toDate(),
            QDate(2024, 3, 15))
            << "the confirmation wrote the row";
        // Flags this row as deleted, so the next pass does not start with two live prices for the
        // same product in the same list.
        db().update(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s, id, { { u"EXCLUIDO"_s, true } });
    }
}

// The sales order window: a stored item of three and four places, opened and confirmed
// unchanged, is written back column by column as it was.
TEST_F(RoundTrip, ASalesOrderItemConfirmedUnchangedIsStoredAsItWas)
{
    // The order needs more records than a quotation line: a customer with payment terms, and a
    // product with unit, NCM and purpose. The product is therefore inserted here in full and not
    // through item().
    const qint64 formaPgto = db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, { { u"Descricao"_s, u"30 DIAS"_s } });
    const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, u"Cliente Alfa S/A"_s }, { u"CNPJ"_s, u"12345678000199"_s }, { u"Tipo_Cliente"_s, true },
            { u"ID_FORMA_PGTO"_s, formaPgto } });
    const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"PC"_s } });
    const qint64 ncm = db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"99887766"_s } });
    // The purpose may already be in the database, so it is looked up first and added only when
    // missing.
    QVariant purpose = db().scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, { u"VENDA"_s });
    if (purpose.isNull())
        purpose = db().insert(u"FINALIDADE_PRODUTO"_s, u"ID_FINALIDADE_PROD"_s, { { u"Finalidade_Produto"_s, u"VENDA"_s } });
    db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_EXT_ITEM"_s, u"PARAFUSO M8"_s }, { u"COD_EXT_ITEM"_s, u"P-M8"_s }, { u"ID_Unidade"_s, unit }, { u"ID_NCM"_s, ncm },
            { u"ID_FINALIDADE_PROD"_s, purpose } });
    sales::Form_PedidoVendas window;
    window.show();
    // Replaces the text and then sends the focus-out event by hand, so handlers that react to
    // leaving a box run even if the window never had the keyboard focus.
    const auto typeInto = [&window](const QString& name, const QString& value) {
        auto* box = testing_support::find<QLineEdit>(&window, name);
        box->clear();
        box->insert(value);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    };
    testing_support::click(&window, u"cmd_NovoRegistro"_s);
    // Stands in for the partner search: the window is named as the opener first, then the
    // customer's id is delivered as the search's result.
    common::searchProtocol(common::SearchKind::Partner).setOpenerTag(u"Form_PedidoVendas"_s);
    (void)common::searchProtocol(common::SearchKind::Partner).deliver(customer);
    // The order itself is saved before any item, since the items refer to it through
    // ID_PEDIDO_VENDA.
    testing_support::click(&window, u"cmd_SalvarPedidoVendas"_s);
    const QString columns = u"ID_PEDIDO_VENDA, ID_ITEM, ID_Unidade, Quantidade, Valor_Unitario, Valor_SubTotal, Quantidade_Entregue, "
                            u"Baixado_Manualmente, ALIQ_IPI, ALIQ_ICMS, Valor_Frete, Valor_Seguro, Valor_Outras, Percentual_Rep, "
                            u"Prazo_Entrega, OBS, EXCLUIDO, DATA_CADASTRO, USUARIO_CADASTRO"_s;
    const QString sql = u"SELECT %1 FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s.arg(columns);
    for (const char* quantity : { "2,125", "2,1256" }) {
        testing_support::pick(testing_support::find<platform::ComboBox>(&window, u"cbo_Produtos"_s), u"PARAFUSO M8"_s);
        typeInto(u"txt_Quantidade"_s, QString::fromLatin1(quantity));
        typeInto(u"txt_ValorUnitario"_s, u"10,1234"_s);
        typeInto(u"txt_vl_Frete"_s, u"1,5"_s);
        testing_support::click(&window, u"cmd_SalvarItem"_s);
        // Takes the newest item as the one just saved; if nothing was stored, the id is 0 and the
        // check below stops the test with the last message.
        const qint64 id = db().scalar(u"SELECT MAX(ID_PEDIDO_VENDA_ITEM) FROM PEDIDO_VENDA_ITENS"_s).toLongLong();
        ASSERT_GT(id, 0) << lastMessage().toStdString();
        // Adds rates and a delivered quantity with decimals directly to the row, ahead of the
        // snapshot, to see whether the confirm keeps values that were not typed into the window.
        db().update(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, id,
            { { u"ALIQ_ICMS"_s, QVariant::fromValue(dec("1.2345")) }, { u"ALIQ_IPI"_s, QVariant::fromValue(dec("0.125")) },
                { u"Quantidade_Entregue"_s, QVariant::fromValue(dec("1.125")) } });
        const auto before = db().selectOne(sql, { id });
        // Saving the item may already have set the change date, so it is cleared here; a date
        // found at the end can then come only from the second confirm. The column is not in the
        // compared list, so clearing it after the snapshot does no harm.
        db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET DATA_ULT_ALT = NULL WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { id });
        testing_support::click(&window, u"cmd_FecharAdicionarItem"_s);
        auto* items = testing_support::find<platform::ListView>(&window, u"LstV_PedidoVendasItens"_s);
        int row = -1;
        // Both passes add to the same order, so the item is searched by key and not taken from a
        // fixed row.
        for (int i = 0; i < items->rowCount(); ++i)
            if (items->key(i) == id)
                row = i;
        ASSERT_NE(row, -1) << quantity;
        testing_support::clickRow(items, row);
        testing_support::doubleClickRow(items, row);
        // Quantity and price must reappear with the decimals they were typed with; a shortened
        // value here would be written back by the confirm below.
        EXPECT_EQ(testing_support::find<QLineEdit>(&window, u"txt_Quantidade"_s)->text(), QString::fromLatin1(quantity)) << quantity;
        EXPECT_EQ(testing_support::find<QLineEdit>(&window, u"txt_ValorUnitario"_s)->text(), u"10,1234"_s);
        testing_support::click(&window, u"cmd_SalvarItem"_s);
        const auto after = db().selectOne(sql, { id });
        for (int i = 0; i < before->columnCount(); ++i)
            EXPECT_EQ(after->valueAt(i).toString(), before->valueAt(i).toString()) << quantity << " column " << i << " " << lastMessage().toStdString();
        EXPECT_EQ(db().scalar(u"SELECT DATA_ULT_ALT FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { id }).toDate(),
            QDate(2024, 3, 15))
            << "the confirmation wrote the row";
    }
}

} // namespace
