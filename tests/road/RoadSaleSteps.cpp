// The steps of the sales road (see RoadSaleTest.cpp), shared with the tests that walk on from
// them: a customer and an item registered, a quotation and its sales order, the invoice of the
// order's line from its warehouse, its receivable titles.
#include "OutsideFileCheck.h"
#include "RoadFixture.h"
#include "RoadSale.h"

#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;

namespace road_sale {

// Each step first runs the one before it: raiseTheTitles calls invoiceTheOrder, then come
// startTheInvoice, quoteAndOrder and registerSaleParties, so a test calls just the furthest step
// it needs. The ids read back from the database travel in the SaleRoad passed by reference, and
// later steps pick rows and filter queries by them. A fatal assertion returns only from the
// function it stands in, so after the nested call a step asks HasFatalFailure and stops. Controls
// are driven by name or label, then the stored rows are read to check what the screen did. From
// startTheInvoice on, the invoice window stays open and is found again as the active subwindow.
const QString kCustomer = u"COMERCIO TRELVOK DE MAQUINAS LTDA"_s;
const QString kItem = u"BUCHA ZYRAM 25MM"_s;

QString joined(const QStringList& texts) { return texts.join(u" | "_s); }

// The fallback is an amount no check here expects. Zero would let unreadable text pass wherever 0
// is the expected value.
platform::Decimal dec(const QString& text) { return platform::Decimal::fromSql(text).value_or(platform::Decimal::fromInt(-999999)); }
// For expected amounts written as literals with a decimal point, such as dec("43.20"). Text read
// from a screen has a decimal comma and must be converted first.
platform::Decimal dec(const char* text) { return dec(QString::fromLatin1(text)); }

// Unlike dec, a value that does not convert becomes a default-built Decimal, the same start value
// the titles' sum uses, not -999999.
platform::Decimal decimalOf(const QVariant& value) { return platform::Decimal::fromVariant(value).value_or(platform::Decimal()); }

QString artifact(const QString& name)
{
    // The path hangs on the working directory of the process, so the files land under the build
    // folder only when the tests run from there.
    const QString folder = QDir::current().filePath(u"test-artifacts/road"_s);
    // mkpath creates missing parents and succeeds when the folder is already there, so the call
    // can be repeated for each name. The file itself is not created.
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

QStringList fileLines(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty list as a file without lines, so the
    // caller has to assert on the lines it expects.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = testing_support::checkedOutsideFileLines(file.readAll());
    // In Qt a null QString equals an empty one, so this drops the empty lines. A line of spaces
    // would stay.
    lines.removeAll(QString());
    return lines;
}

QList<QStringList> records(const QStringList& lines, const QString& kind)
{
    QList<QStringList> found;
    // The bar is part of the match: kind "N" takes "N|..." but not "N02|...". The kind stays as
    // field 0 after the split, so "Q02|01|240" gives "01" at index 1, and empty fields keep their
    // places.
    for (const QString& line : lines)
        if (line.startsWith(kind + u'|'))
            found << line.split(u'|');
    return found;
}

} // namespace road_sale

using namespace road_sale;

void Road::registerSaleParties(SaleRoad& road)
{
    // The program's folder, where the runs propose their files, is the road's artifacts folder.
    m_run.session().CAMINHO_APLICACAO = QFileInfo(artifact(u"x"_s)).absolutePath();
    // The customer's main address in the company's own state: the sale is one inside the state.
    road.customer = registerPartner({ .name = kCustomer, .cnpj = u"04252011000110"_s, .cep = u"13010111"_s,
        .uf = u"SP"_s, .city = u"Campinas"_s, .cityCode = u"3509502"_s, .street = u"RUA BARAO DE JAGUARA"_s, .number = u"415"_s,
        .district = u"CENTRO"_s });
    ASSERT_GT(road.customer, 0);
    // HasFailure also sees non-fatal failures. gtest's ASSERT macros need a function returning
    // void, and registerPartner returns an id, so a failure inside it may be a non-fatal one that
    // HasFatalFailure would miss.
    ASSERT_FALSE(HasFailure()) << joined(messages()).toStdString();

    QWidget* item = open(u"form_ITEM"_s);
    ASSERT_TRUE(clickOn(item, u"cmd_NovoRegistro"_s));
    ASSERT_TRUE(typeInto(item, u"txt_DescricaoComercial"_s, kItem));
    ASSERT_TRUE(typeInto(item, u"txt_DesenhoComercial"_s, u"BZ-25"_s));
    ASSERT_TRUE(pickFrom(item, u"cbo_FinalidadeProduto"_s, u"VENDA"_s));
    ASSERT_TRUE(pickLabelled(item, u"Un.Medida"_s, u"UN"_s));
    ASSERT_TRUE(typeIntoCombo(item, u"cbo_NCM"_s, u"73181500"_s));
    ASSERT_TRUE(leave(item, u"cbo_NCM"_s));
    // The price and the ICMS rate of a sale inside SP, the demo state's internal rate, as the
    // README tells: the rate travels from here to the invoice.
    ASSERT_TRUE(showTab(item, u"SST_CadProduto"_s, u"Comercial / Tributos"_s));
    // The screens take amounts with a decimal comma; the same price is checked as dec("40") once
    // it reaches the quotation's line.
    ASSERT_TRUE(typeIntoLabelled(item, u"Valor de Venda"_s, u"40,00"_s));
    ASSERT_TRUE(typeIntoLabelled(item, u"% ICMS"_s, u"18"_s));
    ASSERT_TRUE(clickOn(item, u"cmd_SalvarProduto"_s));
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso"_s);
    // The screen does not hand back the new id, so it is looked up by the description just typed,
    // leaving out rows flagged EXCLUIDO. An id of 0 or less counts as not saved.
    road.item = number(u"SELECT ID_ITEM FROM ITEM WHERE DESCRI_EXT_ITEM = ? AND EXCLUIDO = ?"_s, { kItem, false });
    ASSERT_GT(road.item, 0) << joined(messages()).toStdString();
    closeWindow(item);
}

void Road::quoteAndOrder(SaleRoad& road)
{
    registerSaleParties(road);
    if (::testing::Test::HasFatalFailure())
        return;
    QWidget* quotations = open(u"Form_Orcamento"_s);
    ASSERT_TRUE(clickOn(quotations, u"cmd_NovoRegistro"_s));
    ASSERT_TRUE(choosePartner(quotations, u"cmd_Busca_entidade"_s, kCustomer));
    ASSERT_TRUE(pickFrom(quotations, u"cbo_FormaPgtoPadrao"_s, u"30/60 DIAS"_s));
    ASSERT_TRUE(clickOn(quotations, u"cmd_SalvarOrcamento"_s));
    // Only one value is read, so this relies on the customer having a single live quotation; the
    // customer was registered earlier in the same run.
    road.quotation = number(u"SELECT ID_ORCAMENTO FROM ORCAMENTO WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"_s, { road.customer, false });
    ASSERT_GT(road.quotation, 0) << joined(messages()).toStdString();

    ASSERT_TRUE(clickOn(quotations, u"cmd_AdicionarItem"_s));
    ASSERT_TRUE(pickFrom(quotations, u"cbo_Produtos"_s, kItem));
    // Nothing in this step types the rate: the 18 must come from picking the item, whose own
    // record got it in registerSaleParties.
    EXPECT_EQ(usable<QLineEdit>(quotations, u"txt_ICMS"_s)->text(), u"18"_s) << "the item's rate";
    ASSERT_TRUE(typeIntoLabelled(quotations, u"Quantidade"_s, u"10"_s));
    ASSERT_TRUE(typeIntoLabelled(quotations, u"Valor Unit.Orig."_s, u"40,00"_s));
    ASSERT_TRUE(pickLabelled(quotations, u"Status"_s, u"Aprovado"_s));
    checkScreen(quotations, u"Form_Orcamento-item"_s);
    ASSERT_TRUE(clickOn(quotations, u"cmd_SalvarItemCotacao"_s));
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso"_s) << joined(messages()).toStdString();
    const auto line = db().selectOne(u"SELECT ID_ITEM, Quantidade, Valor_Unitario, ALIQ_ICMS, Status FROM ORCAMENTO_ITENS "
                                     "WHERE ID_ORCAMENTO = ? AND EXCLUIDO = ?"_s,
        { road.quotation, false });
    ASSERT_TRUE(line) << joined(messages()).toStdString();
    EXPECT_EQ(line->int64(u"ID_ITEM"_s), road.item);
    EXPECT_EQ(line->decimal(u"Quantidade"_s), dec("10"));
    EXPECT_EQ(line->decimal(u"Valor_Unitario"_s), dec("40"));
    EXPECT_EQ(line->decimal(u"ALIQ_ICMS"_s), dec("18"));
    EXPECT_EQ(line->text(u"Status"_s), u"Aprovado"_s);
    ASSERT_TRUE(clickOn(quotations, u"cmd_FecharItem"_s));

    // Back on the list, the quotation's approved line becomes the sales order, its delivery
    // counted from today.
    ASSERT_TRUE(clickOn(quotations, u"cmd_fechar_registro"_s));
    auto* list = usable<platform::ListView>(quotations, u"lstv_Orcamentos"_s);
    ASSERT_NE(list, nullptr);
    // The list's first column holds the quotation's id as text. The row must be selected before
    // the export, and a negative row means the id is not listed.
    const int row = rowWith(list, 0, QString::number(road.quotation));
    ASSERT_GE(row, 0) << joined(column(list, 0)).toStdString();
    clickRow(list, row);
    // The answer is queued before the click because the dialog asks for it while the click is
    // still being handled.
    m_dialogs->answerInput(u"10/03/2026"_s);
    ASSERT_TRUE(clickOn(quotations, u"cmd_Exportar_PedVenda"_s));
    road.order = number(u"SELECT ID_PEDIDO_VENDA FROM PEDIDO_VENDA WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"_s, { road.customer, false });
    ASSERT_GT(road.order, 0) << joined(messages()).toStdString();
    const auto orderLine = db().selectOne(u"SELECT ID_PEDIDO_VENDA_ITEM, ID_ITEM, Quantidade, Valor_Unitario FROM PEDIDO_VENDA_ITENS "
                                          "WHERE ID_PEDIDO_VENDA = ? AND EXCLUIDO = ?"_s,
        { road.order, false });
    ASSERT_TRUE(orderLine);
    // Kept because the invoice's line must point back to this very row, and the delivered quantity
    // is later read from it.
    road.orderLine = orderLine->int64(u"ID_PEDIDO_VENDA_ITEM"_s);
    EXPECT_EQ(orderLine->int64(u"ID_ITEM"_s), road.item);
    EXPECT_EQ(orderLine->decimal(u"Quantidade"_s), dec("10"));
    EXPECT_EQ(number(u"SELECT N_Pedido_Venda FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { road.quotation }), road.order);
    closeWindow(quotations);
}

// "ADICIONAR - POR MODELO" beside "Modelos de Cabeçalho de NFe", "PESQUISAR CLIENTE", the
// payment terms and "Meio de Pagamento" picked, "CONFIRMAR".
void Road::startTheInvoice(SaleRoad& road)
{
    quoteAndOrder(road);
    if (::testing::Test::HasFatalFailure())
        return;
    QWidget* invoices = open(u"Form_FATURAMENTO"_s);
    ASSERT_TRUE(pickFrom(invoices, u"cbo_Modelo_NFe"_s, u"VENDA DENTRO DO ESTADO - DEMONSTRACAO"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_NovoRegistro_Modelo"_s));
    // The new invoice already has a row before its first save. No customer is chosen yet, so the
    // company is the only key to find it by, which relies on the company having one live invoice.
    road.invoice = number(u"SELECT ID_NOTA_FISCAL_SAIDA FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"_s, { m_company, false });
    ASSERT_GT(road.invoice, 0) << joined(messages()).toStdString();
    ASSERT_TRUE(choosePartner(invoices, u"cmd_Busca_entidade"_s, kCustomer));
    EXPECT_EQ(m_searchReopenedOn, road.customer) << "the search reopened on the quotation's customer, as the README warns";
    ASSERT_TRUE(pickFrom(invoices, u"cbo_FormaPgto"_s, u"30/60 DIAS"_s));
    // The model gives the means of payment; its pick writes the description the save requires.
    ASSERT_TRUE(pickFrom(invoices, u"cbo_Meio_Pagamento"_s, u"15 - Boleto Bancário"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_SalvarNF"_s));
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso!"_s) << joined(messages()).toStdString();
    EXPECT_EQ(number(u"SELECT ID_ENTIDADE_CLIENTE FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { road.invoice }), road.customer);
}

// Leaves one invoice line of six pieces, four still open on the order, and the invoice window open
// for raiseTheTitles. It stores nothing new in the SaleRoad.
void Road::invoiceTheOrder(SaleRoad& road)
{
    startTheInvoice(road);
    if (::testing::Test::HasFatalFailure())
        return;
    const qint64 warehouse = number(u"SELECT ID_ESTOQUE_DEPOSITO FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ? AND EXCLUIDO = ?"_s,
        { u"Principal"_s, false });
    ASSERT_GT(warehouse, 0);
    // activeSubWindow returns null when no subwindow is active; the guard turns that into a failed
    // assertion instead of a crash.
    QWidget* invoices = m_area->activeSubWindow() ? m_area->activeSubWindow()->widget() : nullptr;
    ASSERT_NE(invoices, nullptr);

    // Six of the ten ordered, as the README tells it: on "Itens", "ADICIONAR"; the order in
    // "Pedido Interno", its line in "Item", "Principal" in "Depósito", the quantity in
    // "Quantidade", "SALVAR ITEM".
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Itens"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_AdicionarItens"_s));
    ASSERT_TRUE(pickLabelled(invoices, u"Pedido Interno"_s, QString::number(road.order)));
    ASSERT_TRUE(pickLabelled(invoices, u"Item"_s, u"1"_s));
    EXPECT_EQ(usable<platform::ComboBox>(invoices, u"cbo_Pedido"_s)->currentText(), QString::number(road.order)) << "the order stays";
    EXPECT_EQ(usable<platform::ComboBox>(invoices, u"cbo_Produtos"_s)->currentText(), kItem) << "the line fills the entry";
    ASSERT_TRUE(pickLabelled(invoices, u"Depósito"_s, u"Principal"_s));
    ASSERT_TRUE(typeIntoLabelled(invoices, u"Quantidade"_s, u"6"_s));
    ASSERT_TRUE(leave(invoices, u"txt_Qtde"_s));
    ASSERT_TRUE(clickCaption(invoices, u"SALVAR ITEM"_s));
    // The LEFT JOIN keeps the item's row even when its ID_CFOP matches nothing, so a wrong CFOP
    // fails its own check below rather than making the whole line seem missing.
    const auto item = db().selectOne(u"SELECT I.ID_ITEM, I.QUANTIDADE, I.ID_ESTOQUE_DEPOSITO, I.ID_PEDIDO_VENDA_ITEM, C.CFOP, I.ID_CST_ICMS, "
                                     "I.VALOR_SUBTOTAL, I.ALIQ_ICMS, I.VALOR_ICMS FROM NOTA_FISCAL_SAIDA_ITENS I "
                                     "LEFT JOIN CFOP C ON C.ID_CFOP = I.ID_CFOP "
                                     "WHERE I.ID_NOTA_FISCAL_SAIDA = ? AND I.EXCLUIDO = ?"_s,
        { road.invoice, false });
    ASSERT_TRUE(item) << joined(messages()).toStdString();
    EXPECT_EQ(item->int64(u"ID_ITEM"_s), road.item);
    EXPECT_EQ(item->decimal(u"QUANTIDADE"_s), dec("6"));
    EXPECT_EQ(item->int64(u"ID_ESTOQUE_DEPOSITO"_s), warehouse);
    EXPECT_EQ(item->int64(u"ID_PEDIDO_VENDA_ITEM"_s), road.orderLine);
    EXPECT_EQ(item->text(u"CFOP"_s), u"5101"_s);
    EXPECT_GT(item->int64(u"ID_CST_ICMS"_s), 0);
    // The ICMS the README promises: the item's 18 % of the 240,00.
    EXPECT_EQ(item->decimal(u"VALOR_SUBTOTAL"_s), dec("240"));
    EXPECT_EQ(item->decimal(u"ALIQ_ICMS"_s), dec("18"));
    // 6 x 40,00 is 240,00, and 240 x 0.18 is exactly 43.20, so no rounding enters the comparison.
    EXPECT_EQ(item->decimal(u"VALOR_ICMS"_s), dec("43.20"));

    // The order keeps four to deliver; the warehouse gave the six away.
    const auto balance = db().selectOne(u"SELECT Quantidade, Quantidade_Entregue FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
        { road.orderLine });
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->decimal(u"Quantidade_Entregue"_s), dec("6"));
    // The order's line, picked again for a second item, proposes the four still open.
    ASSERT_TRUE(clickOn(invoices, u"cmd_AdicionarItens"_s));
    ASSERT_TRUE(pickLabelled(invoices, u"Pedido Interno"_s, QString::number(road.order)));
    ASSERT_TRUE(pickLabelled(invoices, u"Item"_s, u"1"_s));
    // The thousands points go first, then the comma becomes the decimal point: "1.234,00" turns
    // into "1234.00". In the reverse order "4,00" would end up as "400".
    EXPECT_EQ(dec(usable<QLineEdit>(invoices, u"txt_Qtde"_s)->text().remove(u'.').replace(u',', u'.')), dec("4"));
    checkScreen(invoices, u"Form_FATURAMENTO-item"_s);
    // The line picked is work: leaving the entry asks, and Sim drops it.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes); // "Deseja sair sem salvar?"
    ASSERT_TRUE(clickOn(invoices, u"cmd_FecharAdicionarItem"_s));
    EXPECT_EQ(lastMessage(), u"Deseja sair sem salvar?"_s);
    // Still one row: the second line was only picked, and dropping it must leave nothing stored.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s, { road.invoice, false }), 1);
    const auto stock = db().selectOne(u"SELECT QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ? AND EXCLUIDO = ?"_s,
        { warehouse, road.item, false });
    ASSERT_TRUE(stock) << joined(messages()).toStdString();
    // The item is new and no step brings stock in, so taking six from nothing leaves -6.
    EXPECT_EQ(stock->decimal(u"QUANTIDADE"_s), dec("-6"));
    // A single movement shows that the dropped second line did not touch the warehouse either.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s, { warehouse, road.item }), 1);
    // The total equals the goods' 240: the 43.20 of ICMS is not added on top.
    EXPECT_EQ(decimalOf(db().scalar(u"SELECT TT_VALOR_NOTA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { road.invoice })),
        dec("240"));
}

void Road::raiseTheTitles(SaleRoad& road)
{
    invoiceTheOrder(road);
    if (::testing::Test::HasFatalFailure())
        return;
    QWidget* invoices = m_area->activeSubWindow() ? m_area->activeSubWindow()->widget() : nullptr;
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Títulos"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_Gerar_Contas"_s));
    EXPECT_EQ(lastMessage(), u"Titulos Gerados com Exito"_s) << joined(messages()).toStdString();
    // Two instalments of the 30/60 days terms, due from the issue day, together the invoice's total.
    const QDate issued = db().scalar(u"SELECT DATA_EMISSAO FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { road.invoice }).toDate();
    // The order by due date matters, since the loop derives each expected date from the title's
    // position.
    auto titles = db().select(u"SELECT Titulo, Valor, Valor_Saldo, Data_Vencimento, ID_ENTIDADE FROM C_PAGAR_RECEBER "
                              "WHERE ID_NOTA_FISCAL_SAIDA = ? AND C_RECEBER = ? AND CANCELADA = ? AND EXCLUIDO = ? ORDER BY Data_Vencimento"_s,
        { road.invoice, true, false, false });
    platform::Decimal sum;
    int count = 0;
    while (titles.next()) {
        ++count;
        EXPECT_EQ(titles.int64(u"ID_ENTIDADE"_s), road.customer);
        // Nothing has been settled yet, so the open balance is still the full value.
        EXPECT_EQ(titles.decimal(u"Valor_Saldo"_s), titles.decimal(u"Valor"_s));
        // Calendar days, not months: an invoice issued on 10 January falls due on 9 February and,
        // outside leap years, on 11 March.
        EXPECT_EQ(titles.date(u"Data_Vencimento"_s), issued.addDays(30 * count));
        sum = sum + titles.decimal(u"Valor"_s);
    }
    // Without this count, a query that returned no titles would skip the loop and its checks
    // unnoticed.
    EXPECT_EQ(count, 2);
    // Comparing the sum rather than each instalment leaves open how the total is split between the
    // two.
    EXPECT_EQ(sum, decimalOf(db().scalar(u"SELECT TT_VALOR_NOTA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { road.invoice })));
}

} // namespace testing_support
