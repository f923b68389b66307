// The sales half of the document road as a clerk of the demo company walks it: a customer and
// an item, a quotation and its sales order, the invoice of the order's lines with their
// warehouse, its NF-e text, its receivable titles settled in part and in full, a bank slip
// and the bookkeeping file of the exits, each step checking the rows and files it wrote.
#include "OutsideFileCheck.h"
#include "RoadFixture.h"
#include "RoadSale.h"

#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "bookkeeping/ui/GerarTxtBlocoC.h"
#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportMenu.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;

using namespace road_sale;

namespace {

// Quotation: a new quotation for the customer, one approved line of the item, and the sales
// order exported from it.
TEST_F(Road, QuotesAndOrders)
{
    SaleRoad road;
    quoteAndOrder(road);
}

// Billing: an invoice from the demo model for the customer, its item picked from the order's
// line with a warehouse; the order's balance and the warehouse's stock follow.
TEST_F(Road, InvoicesTheOrderFromItsWarehouse)
{
    SaleRoad road;
    invoiceTheOrder(road);
}

// The shortcut the README warns about: on "Itens", "BAIXAR", the order in "Nº Pedido de
// Venda" and "+" add every open line at once, with the company's PIS and COFINS but without a
// warehouse, and say so: neither the stock nor the order's balance moves. The NF-e text bills
// the taxes, and the window closes afterwards.
TEST_F(Road, AddsEveryLineOfTheOrderWithoutAWarehouse)
{
    SaleRoad road;
    startTheInvoice(road);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* invoices = m_area->activeSubWindow()->widget();
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Itens"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_add_Itens_Pedido"_s));
    ASSERT_TRUE(pickFrom(invoices, u"cbo_busca_ped_venda"_s, QString::number(road.order)));
    ASSERT_TRUE(clickOn(invoices, u"cmd_add_todos_itens"_s));
    EXPECT_EQ(lastMessage(), u"Itens adicionados sem depósito: estoque e saldo do pedido não foram baixados."_s)
        << joined(messages()).toStdString();
    const auto item = db().selectOne(u"SELECT QUANTIDADE, ID_ESTOQUE_DEPOSITO, VALOR_ICMS, VALOR_BC_PIS, ALIQ_PIS, VALOR_PIS, ALIQ_COFINS, "
                                     "VALOR_COFINS "
                                     "FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s,
        { road.invoice, false });
    ASSERT_TRUE(item) << joined(messages()).toStdString();
    EXPECT_EQ(item->decimal(u"QUANTIDADE"_s), dec("10"));
    EXPECT_TRUE(item->isNull(u"ID_ESTOQUE_DEPOSITO"_s) || item->int64(u"ID_ESTOQUE_DEPOSITO"_s) == 0);
    // The demo company's rates, 1,65 % and 7,60 %, of the 400,00 sold less its ICMS.
    const platform::Decimal base = dec("400") - item->decimal(u"VALOR_ICMS"_s);
    const platform::Decimal pisValue = (base * dec("0.0165")).rounded(2);
    const platform::Decimal cofinsValue = (base * dec("0.076")).rounded(2);
    EXPECT_EQ(item->decimal(u"VALOR_BC_PIS"_s), base);
    EXPECT_EQ(item->decimal(u"ALIQ_PIS"_s), dec("1.65"));
    EXPECT_EQ(item->decimal(u"VALOR_PIS"_s), pisValue);
    EXPECT_EQ(item->decimal(u"ALIQ_COFINS"_s), dec("7.60"));
    EXPECT_EQ(item->decimal(u"VALOR_COFINS"_s), cofinsValue);
    EXPECT_FALSE(pisValue.isZero());
    EXPECT_EQ(decimalOf(db().scalar(u"SELECT Quantidade_Entregue FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
                  { road.orderLine })),
        dec("0"));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS WHERE ID_ITEM = ?"_s, { road.item }), 0);

    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(u"Desktop"_s);
    const QString path = artifact(u"nfe-todos-%1.txt"_s.arg(road.invoice));
    QFile::remove(path);
    m_dialogs->answerFile(path);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Observações | Cancelamento | Totais"_s));
    const bool clicked = clickOn(invoices, u"cmd_GerarNFe"_s);
    qputenv("HOME", realHome);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(lastMessage(), u"TXT GERADO COM EXITO"_s) << joined(messages()).toStdString();
    const QStringList lines = fileLines(path);
    const QList<QStringList> pis = records(lines, u"Q02"_s);
    const QList<QStringList> cofins = records(lines, u"S02"_s);
    ASSERT_EQ(pis.size(), 1) << lines.join(u'\n').toStdString();
    ASSERT_EQ(cofins.size(), 1);
    EXPECT_EQ(pis[0].value(1), u"01"_s);
    EXPECT_EQ(dec(pis[0].value(2)), base);
    EXPECT_EQ(dec(pis[0].value(3)), dec("1.65"));
    EXPECT_EQ(dec(pis[0].value(4)), pisValue);
    EXPECT_EQ(dec(cofins[0].value(3)), dec("7.60"));
    EXPECT_EQ(dec(cofins[0].value(4)), cofinsValue);

    // Nothing is in progress: the window goes without a refusal.
    const QPointer<QWidget> shown(invoices);
    closeWindow(invoices);
    EXPECT_TRUE(!shown || !shown->isVisible()) << joined(messages()).toStdString();
    EXPECT_FALSE(messages().contains(u"Antes de Sair, Salve a Alteração em Andamento."_s));
    EXPECT_EQ(m_dialogs->pendingAnswers(), 0u);
}


// The NF-e text of the invoice, written from its window: every item carries its CFOP and its
// ICMS, IPI, PIS and COFINS groups, and the totals are the sums of the items.
TEST_F(Road, WritesTheNfeTextWithEveryItemsTaxes)
{
    SaleRoad road;
    raiseTheTitles(road);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* invoices = m_area->activeSubWindow()->widget();
    // The copy the run leaves on the desktop goes to a desktop of the test's own.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(u"Desktop"_s);
    const QString path = artifact(u"nfe-%1.txt"_s.arg(road.invoice));
    QFile::remove(path);
    m_dialogs->answerMessage(DialogAnswer::No); // "Deseja recriar os Títulos?": the titles raised stay
    m_dialogs->answerFile(path);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Observações | Cancelamento | Totais"_s));
    const bool clicked = clickOn(invoices, u"cmd_GerarNFe"_s);
    qputenv("HOME", realHome);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(lastMessage(), u"TXT GERADO COM EXITO"_s) << joined(messages()).toStdString();

    const QStringList lines = fileLines(path);
    ASSERT_FALSE(lines.isEmpty()) << path.toStdString();
    // Each item: from its H record to the next one (or the totals).
    QList<QStringList> items;
    for (const QString& line : lines) {
        if (line.startsWith(u"H|"_s))
            items.append(QStringList());
        else if (line.startsWith(u"W|"_s))
            break;
        else if (!items.isEmpty())
            items.last() << line;
    }
    ASSERT_EQ(items.size(), 1);
    platform::Decimal products, icms, ipi, pis, cofins;
    for (const QStringList& item : items) {
        const QList<QStringList> product = records(item, u"I"_s);
        ASSERT_EQ(product.size(), 1);
        EXPECT_EQ(product[0].value(6), u"5101"_s) << "CFOP";
        products += dec(product[0].value(10));
        const auto group = [&item](const QString& head, const QString& detail) {
            return records(item, head).size() == 1
                && std::any_of(item.begin(), item.end(), [&detail](const QString& line) { return line.startsWith(detail); });
        };
        EXPECT_TRUE(group(u"N"_s, u"N0"_s)) << "ICMS";
        EXPECT_TRUE(group(u"O"_s, u"O"_s)) << "IPI";
        EXPECT_TRUE(group(u"Q"_s, u"Q0"_s)) << "PIS";
        EXPECT_TRUE(group(u"S"_s, u"S0"_s)) << "COFINS";
        for (const QStringList& r : records(item, u"N02"_s))
            icms += dec(r.value(6));
        for (const QStringList& r : records(item, u"O07"_s))
            ipi += dec(r.value(2));
        for (const QStringList& r : records(item, u"Q02"_s))
            pis += dec(r.value(4));
        for (const QStringList& r : records(item, u"S02"_s))
            cofins += dec(r.value(4));
    }
    const QList<QStringList> totals = records(lines, u"W02"_s);
    ASSERT_EQ(totals.size(), 1);
    const QStringList& w = totals[0];
    EXPECT_EQ(dec(w.value(9)), products);
    EXPECT_EQ(dec(w.value(2)), icms);
    EXPECT_EQ(dec(w.value(14)), ipi);
    EXPECT_EQ(dec(w.value(16)), pis);
    EXPECT_EQ(dec(w.value(17)), cofins);
    EXPECT_EQ(products, dec("240"));
    EXPECT_EQ(icms, dec("43.20"));
    EXPECT_EQ(dec(w.value(19)),
        decimalOf(db().scalar(u"SELECT TT_VALOR_NOTA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { road.invoice })));
    // The titles raised before stayed as they were.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s, { road.invoice, false }), 2);
}

// Finance: the first title of the invoice settled in part from its detail, then in full from
// the list; the title's balance and its settlement rows follow.
TEST_F(Road, SettlesATitleInPartThenInFull)
{
    SaleRoad road;
    raiseTheTitles(road);
    ASSERT_FALSE(HasFatalFailure());
    const auto title = db().selectOne(u"SELECT ID_C_PAGAR_RECEBER, Titulo, Valor FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? "
                                      "AND EXCLUIDO = ? ORDER BY Data_Vencimento"_s,
        { road.invoice, false });
    ASSERT_TRUE(title);
    const qint64 id = title->int64(u"ID_C_PAGAR_RECEBER"_s);
    const platform::Decimal value = title->decimal(u"Valor"_s);
    const auto stored = [&](const QString& column) {
        return decimalOf(db().scalar(u"SELECT "_s + column + u" FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { id }));
    };

    QWidget* finance = open(u"Form_Financeiro"_s);
    ASSERT_TRUE(typeInto(finance, u"txt_DataIinicial"_s, u"01/01/2026"_s));
    ASSERT_TRUE(typeInto(finance, u"txt_DataFinal"_s, QDate::currentDate().addYears(1).toString(u"dd/MM/yyyy"_s)));
    ASSERT_TRUE(clickOn(finance, u"cmd_PESQUISAR"_s));
    auto* list = usable<platform::ListView>(finance, u"lstv_Financeiro"_s);
    ASSERT_NE(list, nullptr);
    const int row = rowWith(list, 5, title->text(u"Titulo"_s));
    ASSERT_GE(row, 0) << joined(column(list, 5)).toStdString();
    doubleClickRow(list, row);
    ASSERT_TRUE(clickOn(finance, u"cmd_BaixarTitulo"_s));
    checkScreen(finance, u"Form_Financeiro-baixa"_s);
    ASSERT_TRUE(typeInto(finance, u"txt_Valor"_s, u"50,00"_s));
    ASSERT_TRUE(clickOn(finance, u"cmd_SalvarMovimento"_s));
    EXPECT_EQ(stored(u"Valor_Pago"_s), dec("50")) << joined(messages()).toStdString();
    EXPECT_EQ(stored(u"Valor_Saldo"_s), value - dec("50"));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ? AND EXCLUIDO = ?"_s, { id, false }), 1);

    ASSERT_TRUE(clickOn(finance, u"cmd_FecharFrame"_s));
    const int again = rowWith(list, 5, title->text(u"Titulo"_s));
    ASSERT_GE(again, 0);
    clickRow(list, again);
    m_dialogs->answerMessage(DialogAnswer::Yes); // "Deseja realmente Baixar por completo esse Título?"
    ASSERT_TRUE(clickOn(finance, u"cmd_BAIXAR"_s));
    EXPECT_EQ(stored(u"Valor_Pago"_s), value) << joined(messages()).toStdString();
    EXPECT_TRUE(stored(u"Valor_Saldo"_s).isZero());
    auto movements = db().select(u"SELECT Valor_Baixa FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ? AND EXCLUIDO = ? "
                                 "ORDER BY ID_C_PAGAR_RECEBER_MOV"_s,
        { id, false });
    QList<platform::Decimal> amounts;
    while (movements.next())
        amounts << movements.decimal(u"Valor_Baixa"_s);
    EXPECT_EQ(amounts, (QList<platform::Decimal> { dec("50"), value - dec("50") }));
    EXPECT_EQ(m_dialogs->pendingAnswers(), 0u);
}

// Bookkeeping: the exits file of the month holding the invoice, from its menu entry; its C100
// and C170 records are the invoice's.
TEST_F(Road, WritesTheExitsBookkeepingFile)
{
    SaleRoad road;
    invoiceTheOrder(road);
    ASSERT_FALSE(HasFatalFailure());
    const auto invoice = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { road.invoice });
    ASSERT_TRUE(invoice);
    const QDate day = invoice->date(u"DATA_SAIDA"_s);
    ASSERT_TRUE(day.isValid());
    const QDate first(day.year(), day.month(), 1);

    desk::WindowRegistry windows;
    desk::SearchWindowRegistry searches;
    shell::MDI mdi(windows, searches);
    auto* menu = new shell::ReportMenu(&mdi);
    menu->setExportRoutine(u"GERAR_TXT_BLOCO_C_SAIDAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_SAIDAS);
    menu->setExportRoutine(u"GERAR_TXT_BLOCO_C_ENTRADAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_ENTRADAS);
    auto* entry = mdi.findChild<QAction*>(u"Mnu_Exportar_Bloco_C_Saida"_s);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    const QString path = artifact(u"sped-saidas-%1.txt"_s.arg(road.invoice));
    QFile::remove(path);
    m_dialogs->answerInput(first.toString(u"dd/MM/yyyy"_s));
    m_dialogs->answerInput(first.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
    m_dialogs->answerFile(path);
    entry->trigger();
    QApplication::processEvents();
    EXPECT_EQ(lastMessage(), u"TXT BLOCO C (C100) GERADO COM EXITO"_s) << joined(messages()).toStdString();

    const QStringList lines = fileLines(path);
    QList<QStringList> documents, items;
    for (const QString& line : lines) {
        if (line.startsWith(u"|C100|"_s))
            documents << line.split(u'|');
        else if (line.startsWith(u"|C170|"_s))
            items << line.split(u'|');
    }
    ASSERT_EQ(documents.size(), 1) << lines.join(u'\n').toStdString();
    const QStringList& c100 = documents[0];
    const auto amount = [](const QString& field) { return dec(QString(field).replace(u',', u'.')); };
    EXPECT_EQ(c100.value(2), u"1"_s) << "an exit";
    EXPECT_EQ(c100.value(8), invoice->text(u"NUMERO_NFe"_s));
    EXPECT_EQ(amount(c100.value(12)), invoice->decimal(u"TT_VALOR_NOTA"_s));
    EXPECT_EQ(amount(c100.value(16)), dec("240"));
    EXPECT_EQ(amount(c100.value(22)), invoice->decimal(u"TT_VALOR_ICMS"_s));
    ASSERT_EQ(items.size(), 1);
    const QStringList& c170 = items[0];
    EXPECT_EQ(c170.value(4), kItem);
    EXPECT_EQ(amount(c170.value(5)), dec("6"));
    EXPECT_EQ(c170.value(6), u"UN"_s);
    EXPECT_EQ(amount(c170.value(7)), dec("240"));
    EXPECT_EQ(c170.value(11), u"5101"_s);
    EXPECT_EQ(amount(c170.value(15)), amount(c100.value(22)));
}

// Banking, as the README's step 4 tells it: in "Financeiro > Emissão de Boletos", ADICIONAR;
// the customer in "Sacado / Cliente", the demo's bank, account and agreement in "Banco",
// "Conta Apelido" and "Convênio Número", the title in "Documento", "Valor" and
// "Dt.Vencimento"; CONFIRMAR; the slip's row, then GERAR BOLETO writes the slip file.
TEST_F(Road, IssuesTheSlipOfATitleAndItsFile)
{
    SaleRoad road;
    raiseTheTitles(road);
    ASSERT_FALSE(HasFatalFailure());
    const auto title = db().selectOne(u"SELECT Titulo, Valor, Data_Vencimento FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? "
                                      "AND EXCLUIDO = ? ORDER BY Data_Vencimento"_s,
        { road.invoice, false });
    ASSERT_TRUE(title);

    QWidget* slips = openFromMenu({ u"Financeiro"_s, u"Emissão de Boletos"_s });
    ASSERT_NE(slips, nullptr);
    ASSERT_TRUE(clickCaption(slips, u"ADICIONAR"_s));
    ASSERT_TRUE(pickLabelled(slips, u"Sacado / Cliente"_s, kCustomer));
    ASSERT_TRUE(pickLabelled(slips, u"Banco"_s, u"BANCO DO BRASIL S.A. - DEMONSTRACAO"_s));
    EXPECT_EQ(usable<platform::ComboBox>(slips, u"cbo_CodBanco"_s)->currentText(), u"001"_s) << "the bank's code fills in";
    ASSERT_TRUE(pickLabelled(slips, u"Conta Apelido"_s, u"CONTA DE DEMONSTRACAO"_s));
    ASSERT_TRUE(pickLabelled(slips, u"Convênio Número"_s, u"1234567"_s));
    ASSERT_TRUE(typeIntoLabelled(slips, u"Documento"_s, title->text(u"Titulo"_s)));
    const QString value = platform::formatNumber(title->decimal(u"Valor"_s), u"###,##0.00"_s);
    ASSERT_TRUE(typeIntoLabelled(slips, u"Valor"_s, value));
    const QString due = title->date(u"Data_Vencimento"_s).toString(u"dd/MM/yyyy"_s);
    ASSERT_TRUE(typeIntoLabelled(slips, u"Dt.Vencimento"_s, due));
    ASSERT_TRUE(clickCaption(slips, u"CONFIRMAR"_s));
    const auto slip = db().selectOne(u"SELECT B.ID_BOLETO, B.NOSSO_NUMERO, B.VALOR, B.ID_ENTIDADE_SACADO, C.ConvenioNumero, C.USUARIO_CADASTRO "
                                     "FROM BOLETOS B JOIN BANCOS_CONTAS_CONVENIOS C ON C.ID_BANCO_CONTA_CONVENIO = B.ID_BANCO_CONTA_CONVENIO "
                                     "WHERE B.ID_EMPRESA = ? AND B.EXCLUIDO = ?"_s,
        { m_company, false });
    ASSERT_TRUE(slip) << joined(messages()).toStdString();
    EXPECT_EQ(slip->int64(u"ID_ENTIDADE_SACADO"_s), road.customer);
    EXPECT_EQ(slip->decimal(u"VALOR"_s), title->decimal(u"Valor"_s));
    EXPECT_EQ(slip->text(u"ConvenioNumero"_s), u"1234567"_s);
    EXPECT_EQ(slip->text(u"USUARIO_CADASTRO"_s), u"DEMONSTRACAO"_s) << "the demo's own agreement";

    auto* list = usable<platform::ListView>(slips, u"listview_Boletos"_s);
    ASSERT_NE(list, nullptr);
    const int row = rowWith(list, 0, QString::number(slip->int64(u"ID_BOLETO"_s)));
    ASSERT_GE(row, 0) << joined(column(list, 0)).toStdString();
    clickRow(list, row);
    const QString path = artifact(u"boleto-%1.txt"_s.arg(slip->int64(u"ID_BOLETO"_s)));
    QFile::remove(path);
    m_dialogs->answerFile(path);
    ASSERT_TRUE(clickCaption(slips, u"GERAR BOLETO"_s));
    // No guarantor was chosen: two red boxes titled "Erro." say so, as the README expects, and
    // the run writes the slip.
    EXPECT_EQ(messages().mid(messages().size() - 3),
        (QStringList { u"Sacado Avalista não encontrado."_s, u"Endereço Principal do Sacado Avalista não encontrado."_s,
            u"BOLETO GERADO COM EXITO!"_s }))
        << joined(messages()).toStdString();
    const auto& told = m_dialogs->messages();
    for (size_t i = told.size() >= 3 ? told.size() - 3 : told.size(); i + 1 < told.size(); ++i) {
        EXPECT_EQ(told[i].title.trimmed(), u"Erro."_s) << told[i].text.toStdString();
        EXPECT_EQ(told[i].icon, platform::MessageIcon::Critical) << told[i].text.toStdString();
    }
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    const QStringList lines = fileLines(path);
    EXPECT_EQ(lines.value(0), u"INCLUIRBOLETO"_s);
    EXPECT_EQ(lines.value(lines.size() - 1), u"SALVARBOLETO"_s);
    for (const QString& expected : { u"SacadoNome="_s + kCustomer, u"SacadoEnderecoNumero=415"_s, u"CedenteContaCodigoBanco=001"_s,
             u"CedenteContaNumero=12345"_s, u"CedenteContaNumeroDV=5"_s, u"CedenteConvenioNumero=1234567"_s,
             u"TituloNossoNumero="_s + slip->text(u"NOSSO_NUMERO"_s), u"TituloNumeroDocumento="_s + title->text(u"Titulo"_s),
             u"TituloDataVencimento="_s + due })
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << lines.join(u'\n').toStdString();
    EXPECT_EQ(m_dialogs->pendingAnswers(), 0u);
}

// Reports: one of each menu the sales road feeds, run from the main menu for the period that
// holds the road's documents, lists the road's customer or item; a month before it says so. The
// item register and the warehouses' balances, without dates, each show their own stock figure.
TEST_F(Road, PrintsTheReportsOfTheSaleRoad)
{
    ASSERT_TRUE(m_run.installReportDefinitions());
    SaleRoad road;
    raiseTheTitles(road);
    ASSERT_FALSE(HasFailure());

    // Each report's period, as the README's step 7 tells: the month of the date it reads (the
    // quotation's, the order's, the invoice's issue), or for the titles' due dates the period
    // widened from the invoice's month to the month of the last title's due date.
    const auto month = [this](const QString& sql, qint64 id) {
        const QDate day = db().scalar(sql, { id }).toDate();
        EXPECT_TRUE(day.isValid()) << sql.toStdString();
        const QDate first(day.year(), day.month(), 1);
        return std::pair { first, first.addMonths(1).addDays(-1) };
    };
    const auto quoted = month(u"SELECT DATA_CADASTRO FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, road.quotation);
    const auto ordered = month(u"SELECT Data_Pedido FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ?"_s, road.order);
    const auto issued = month(u"SELECT DATA_EMISSAO FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, road.invoice);
    const auto lastDue = month(u"SELECT MAX(Data_Vencimento) FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, road.invoice);
    const std::pair titles { issued.first, lastDue.second };

    const struct {
        const char* entry;
        const QString& expected;
        std::pair<QDate, QDate> period;
    } reports[] = {
        { "Status_OR_Item", kItem, quoted }, // quotations
        { "pedidoscarteiracliente", kCustomer, ordered }, // sales orders
        { "total_nfe", kItem, issued }, // invoices
        { "produtosvendidos", kItem, issued }, // sales
        { "recebercliente", kCustomer, titles }, // receivables
        { "movimentofinanceiro", kCustomer, titles }, // finance
    };
    for (const auto& report : reports) {
        const ReportShown shown = printFromMenu(QString::fromLatin1(report.entry), report.period.first.toString(u"dd/MM/yyyy"_s),
            report.period.second.toString(u"dd/MM/yyyy"_s));
        EXPECT_TRUE(shown.lists(report.expected))
            << report.entry << " lists: " << shown.rows.join(u" / "_s).toStdString() << shown.notice.toStdString();
    }

    // The reports of registers and balances ask no dates. "Cadastro de Produtos" shows the item's
    // own "Estoque Atual", which the invoice's stock exit left at 0,00; the warehouses' balances
    // show the six the invoice took from "Principal".
    const ReportShown register_ = printFromMenu(u"relatoriocadastrodeprodutos"_s, QString(), QString());
    const auto itemRow = [](const ReportShown& shown) {
        const auto found = std::ranges::find_if(shown.cells, [](const QStringList& cells) { return cells.contains(kItem); });
        return found == shown.cells.end() ? QStringList() : *found;
    };
    EXPECT_EQ(itemRow(register_).value(4), u"0,00"_s) << "Estoque: " << joined(itemRow(register_)).toStdString();
    const ReportShown balances = printFromMenu(u"saldos_depositos"_s, QString(), QString());
    EXPECT_TRUE(itemRow(balances).contains(u"Principal"_s)) << joined(balances.rows).toStdString();
    EXPECT_TRUE(itemRow(balances).contains(u"-6,00"_s)) << joined(itemRow(balances)).toStdString();

    // The invoice's month alone holds none of its titles' due dates: the receivables say so.
    const ReportShown unwidened = printFromMenu(u"recebercliente"_s, issued.first.toString(u"dd/MM/yyyy"_s),
        issued.second.toString(u"dd/MM/yyyy"_s));
    EXPECT_TRUE(unwidened.rows.isEmpty()) << unwidened.rows.join(u" / "_s).toStdString();
    EXPECT_EQ(unwidened.notice, u"Nenhum registro encontrado para a seleção."_s);

    // A month before the road: no rows, and the preview says so.
    const QDate before = issued.first.addMonths(-2);
    const ReportShown empty
        = printFromMenu(u"produtosvendidos"_s, before.toString(u"dd/MM/yyyy"_s), before.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
    EXPECT_TRUE(empty.shown);
    EXPECT_TRUE(empty.rows.isEmpty()) << empty.rows.join(u" / "_s).toStdString();
    EXPECT_EQ(empty.notice, u"Nenhum registro encontrado para a seleção."_s);
    EXPECT_EQ(m_dialogs->pendingAnswers(), 0u);
}

} // namespace
} // namespace testing_support
