/*
 * Runs reports through the shared ReportLauncher and checks the run result, the preview content,
 * the recorded messages and the text of printed pages. The fixture gives the launcher a report
 * folder with copies of the definitions and a logged company, and listens to previewShown to keep
 * the previews in order. The selection tests insert rows that carry marker texts, with rows that
 * differ in a date, flag or company, then run a report and compare which markers reached the
 * preview. Rows must be inserted before the run, and a run must have returned Shown before its
 * content is read, because the content helpers look at the latest preview.
 */
#include "ReportPdfText.h"
#include "TestSession.h"

#include "platform/reports/ReportRenderer.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ScopedDialogs.h"
#include "shell/ReportCatalogue.h"
#include "shell/ui/ReportLauncher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

using platform::Decimal;
using platform::reports::ReportPreview;
using shell::ReportLauncher;
using desk::ReportRequest;
using desk::ReportRunResult;

namespace {

// Keeps the amount as a Decimal inside the QVariant, so 50.005 or 100.01 is not first rounded to a
// binary double. The text needs a form that fromSql accepts, with a dot as decimal separator,
// because the result is dereferenced directly.
QVariant money(const char* text)
{
    return QVariant::fromValue(*Decimal::fromSql(QString::fromLatin1(text)));
}

// Every text a report shows, rows, groups and subreports alike.
void collect(const std::vector<platform::reports::ReportRow>& rows, QStringList& out)
{
    for (const auto& row : rows) {
        out << row.texts << row.groupTexts;
        // A subreport is itself a list of rows, so the recursion reaches any depth and places a
        // row's nested texts right after its own, before those of the next row.
        for (const auto& sub : row.subreports)
            collect(sub, out);
    }
}

// GoogleTest builds a new fixture for each test, so the preview list starts empty each time. The
// launcher is a singleton that outlives the fixture, which is why TearDown has to undo what a test
// attached to it.
class ReportLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QFile::copy creates no directories, so the folder must exist before the loop below.
        QDir().mkpath(reports());
        // Tests delete and overwrite definitions, so they work on copies and leave the source
        // folder alone. QFile::copy does not replace an existing file, so a leftover of the same
        // name fails the set-up, and a fatal failure here skips the test body.
        for (const QFileInfo& file : QDir(QStringLiteral(QUINTARA_REPORTS_SOURCE)).entryInfoList({ QStringLiteral("*.rpt") }, QDir::Files))
            ASSERT_TRUE(QFile::copy(file.filePath(), QDir(reports()).filePath(file.fileName())));
        m_company = company(QStringLiteral("EMPRESA LOGADA LTDA"));
        // Owns the rows that reports limited to the logged company have to leave out.
        m_otherCompany = company(QStringLiteral("OUTRA EMPRESA SA"));
        m_session.session().login.ID_EMPRESA_LOGADA = m_company;
        // The connection has no context object and the lambda captures this, so Qt will not end it
        // when the fixture dies. The handle is kept for TearDown to do so. QPointer turns null if
        // a preview is destroyed before the test looks at it.
        m_connection = QObject::connect(&ReportLauncher::instance(), &ReportLauncher::previewShown,
            [this](ReportPreview* p) { m_previews << QPointer<ReportPreview>(p); });
    }

    void TearDown() override
    {
        // Comes first because a later previewShown would call a lambda whose fixture no longer
        // exists.
        QObject::disconnect(m_connection);
        // Drops the factory a test may have installed; otherwise a later test would print to a
        // path in a temporary folder that is already gone.
        ReportLauncher::instance().setPrinterFactory({});
        // Finds the windows by object name rather than through m_previews, so one that was never
        // announced by the signal goes too. They are collected as QPointer because deleting a
        // widget also deletes its children: an entry that dies that way becomes null, and deleting
        // null does nothing.
        QList<QPointer<QWidget>> previews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("form_Preview_Relat"))
                previews << w;
        qDeleteAll(previews);
    }

    platform::Database& db() { return m_session.db(); }
    QString reports() { return m_session.session().CAMINHO_RELATORIOS; }

    qint64 entity(const QString& name, bool client = true)
    {
        return db().insert(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
            { { QStringLiteral("RazaoSocial"), name }, { QStringLiteral("Tipo_Cliente"), client }, { QStringLiteral("EXCLUIDO"), false } });
    }
    // A company takes two rows: the name is stored in an ENTIDADE row, inserted as a non-client,
    // and the EMPRESAS row points to it. The id returned is that of the EMPRESAS row.
    qint64 company(const QString& name)
    {
        return db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"),
            { { QStringLiteral("ID_ENTIDADE"), entity(name, false) }, { QStringLiteral("EXCLUIDO"), false } });
    }
    // The same text goes into the code and both descriptions, so the marker can be found whichever
    // of these columns a report shows.
    qint64 item(const QString& text, bool deleted = false)
    {
        return db().insert(QStringLiteral("ITEM"), QStringLiteral("ID_ITEM"),
            { { QStringLiteral("COD_INT_ITEM"), text }, { QStringLiteral("DESCRI_INT_ITEM"), text },
                { QStringLiteral("DESCRI_EXT_ITEM"), text }, { QStringLiteral("EXCLUIDO"), deleted } });
    }

    ReportRunResult run(ReportRequest request) { return ReportLauncher::instance().run(request); }
    // Short form for reports that need just a key and perhaps a period. Without dates the request
    // carries null QDates, and the other fields keep the defaults of ReportRequest.
    ReportRunResult run(const char* key, QDate start = {}, QDate end = {})
    {
        ReportRequest r;
        r.key = QString::fromUtf8(key);
        r.startDate = start;
        r.endDate = end;
        return run(r);
    }

    // Null when no preview was shown or the latest one has been destroyed. After a run that fails
    // it still returns the preview of an earlier run, so callers assert the run result first.
    ReportPreview* last() { return m_previews.isEmpty() ? nullptr : m_previews.last().data(); }
    // Gathers the main rows first and then the trailing sections, each of which is again a list of
    // rows. Without a preview the list is empty.
    QStringList shown()
    {
        QStringList texts;
        if (ReportPreview* p = last()) {
            collect(p->content().rows, texts);
            for (const auto& t : p->content().trailing)
                collect(t, texts);
        }
        return texts;
    }
    // The markers among `all` the last report shows.
    QStringList shownOf(const QStringList& all)
    {
        // The comparison is on whole texts, so PAGAR is not found in a cell that reads
        // PAGAR-QUITADO. The result follows the order of `all` and names each marker once, however
        // often the report repeats it, so it says nothing about the report's own sorting or
        // duplicates.
        const QStringList texts = shown();
        QStringList found;
        for (const QString& m : all)
            if (texts.contains(m))
                found << m;
        return found;
    }

    testing_support::TestSession m_session;
    // Messages add up over a whole test, so tests with several runs compare counts, index by run
    // order or look at the last one.
    platform::ScopedDialogs m_dialogs;
    qint64 m_company = 0;
    qint64 m_otherCompany = 0;
    // In the order shown; entries are not removed, so the size is the number of previews announced
    // during the test.
    QList<QPointer<ReportPreview>> m_previews;
    QMetaObject::Connection m_connection;
};

// Every key of the catalogue opens its definition, reads its tables on this engine and shows
// a preview, also with nothing to list.
TEST_F(ReportLauncherTest, EveryKeyRunsAndShowsAPreview)
{
    for (const auto& entry : shell::ReportCatalogue::entries()) {
        ReportRequest r;
        r.key = entry.key;
        r.startDate = QDate(2024, 1, 1);
        r.endDate = QDate(2024, 12, 31);
        // One request shape serves the whole catalogue: period, id list, record id and document id
        // are filled in for every key, whichever of them its report uses.
        r.identifiers = QStringLiteral("1,2");
        r.recordId = 1;
        r.documentId = 1;
        // EXPECT rather than ASSERT, so one failing key does not hide the result of those after
        // it.
        EXPECT_EQ(run(r), ReportRunResult::Shown) << entry.key.toStdString();
    }
    // Shown alone is not enough: a report whose tables cannot be read still opens its preview and
    // only leaves a message. Any message therefore counts as a failure here.
    for (const auto& m : m_dialogs->messages())
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
    EXPECT_EQ(m_previews.size(), static_cast<qsizetype>(shell::ReportCatalogue::entries().size()));
}

TEST_F(ReportLauncherTest, InvoiceReportsListWhatTheirFormulaSelects)
{
    // The two CFOP rows differ in Gera_Receita, which separates the reports on revenue from those
    // that list every operation.
    const qint64 revenue = db().insert(QStringLiteral("CFOP"), QStringLiteral("ID_CFOP"),
        { { QStringLiteral("CFOP"), QStringLiteral("5101") }, { QStringLiteral("Gera_Receita"), true } });
    const qint64 noRevenue = db().insert(QStringLiteral("CFOP"), QStringLiteral("ID_CFOP"),
        { { QStringLiteral("CFOP"), QStringLiteral("5949") }, { QStringLiteral("Gera_Receita"), false } });
    const qint64 client = entity(QStringLiteral("CLIENTE FATURADO"));
    const qint64 product = item(QStringLiteral("PRODUTO"));
    const auto invoice = [&](qint64 company, QDate date, bool cancelled, int number) {
        return db().insert(QStringLiteral("NOTA_FISCAL_SAIDA"), QStringLiteral("ID_NOTA_FISCAL_SAIDA"),
            { { QStringLiteral("ID_EMPRESA"), company }, { QStringLiteral("DATA_EMISSAO"), date },
                { QStringLiteral("CANCELADA"), cancelled }, { QStringLiteral("NUMERO_NFe"), number },
                { QStringLiteral("ID_ENTIDADE_CLIENTE"), client }, { QStringLiteral("EXCLUIDO"), false } });
    };
    // The marker fills both the item code and the description of the line. The amounts test
    // exactness: 2 x 50.005 is 100.01, while a unit price rounded to 50.01 first would give
    // 100.02.
    const auto line = [&](qint64 nf, qint64 cfop, const QString& marker, bool deleted, qint64 order) {
        db().insert(QStringLiteral("NOTA_FISCAL_SAIDA_ITENS"), QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM"),
            { { QStringLiteral("ID_NOTA_FISCAL_SAIDA"), nf }, { QStringLiteral("ID_CFOP"), cfop }, { QStringLiteral("ID_ITEM"), product },
                { QStringLiteral("DESCRI_ITEM"), marker }, { QStringLiteral("COD_ITEM"), marker },
                { QStringLiteral("QUANTIDADE"), money("2") }, { QStringLiteral("VALOR_UNITARIO"), money("50.005") },
                { QStringLiteral("VALOR_SUBTOTAL"), money("100.01") }, { QStringLiteral("Percentual_Rep"), money("5") },
                { QStringLiteral("ID_PEDIDO_VENDA"), order }, { QStringLiteral("EXCLUIDO"), deleted } });
    };
    // Dated on the last day of the period used below, so a report that treats the end date as
    // exclusive loses FAT-OK.
    const qint64 ok = invoice(m_company, QDate(2024, 1, 31), false, 1001);
    // No order with id 9 is inserted in this test; the number only makes ID_PEDIDO_VENDA non-zero
    // for the first two lines.
    line(ok, revenue, QStringLiteral("FAT-OK"), false, 9);
    line(ok, revenue, QStringLiteral("FAT-LINHA-EXCLUIDA"), true, 9);
    line(ok, noRevenue, QStringLiteral("FAT-SEM-RECEITA"), false, 0);
    // Dated on the first day of the period, so the reports that include cancelled invoices also
    // prove that the start date is inclusive.
    line(invoice(m_company, QDate(2024, 1, 1), true, 1002), revenue, QStringLiteral("FAT-CANCELADA"), false, 0);
    line(invoice(m_otherCompany, QDate(2024, 1, 15), false, 1003), revenue, QStringLiteral("FAT-OUTRA-EMPRESA"), false, 0);
    // One day after the end of the period; FAT-ANTES below is one day before its start.
    line(invoice(m_company, QDate(2024, 2, 1), false, 1004), revenue, QStringLiteral("FAT-FORA-DO-PERIODO"), false, 0);
    line(invoice(m_company, QDate(2023, 12, 31), false, 1005), revenue, QStringLiteral("FAT-ANTES"), false, 0);

    const QStringList markers = { QStringLiteral("FAT-OK"), QStringLiteral("FAT-LINHA-EXCLUIDA"), QStringLiteral("FAT-SEM-RECEITA"),
        QStringLiteral("FAT-CANCELADA"), QStringLiteral("FAT-OUTRA-EMPRESA"), QStringLiteral("FAT-FORA-DO-PERIODO"),
        QStringLiteral("FAT-ANTES") };
    // Each report has its own selection, and the differences are part of the expectation: Comissao
    // keeps the deleted line, Margem_Contribuicao spans both companies, and the Faturamento_Geral
    // reports include cancelled invoices and operations without revenue. The expected lists must
    // keep the order of `markers`, because shownOf returns that order and the lists are compared
    // element by element.
    const std::vector<std::pair<const char*, QStringList>> cases = {
        { "Faturamento_por_data_emissao", { QStringLiteral("FAT-OK") } },
        { "Faturamento_por_cliente", { QStringLiteral("FAT-OK") } },
        { "Faturamento_Detalhado_Agrupado_Produto", { QStringLiteral("FAT-OK") } },
        { "Faturamento_Detalhado_Agrupado_CFOP_Cliente", { QStringLiteral("FAT-OK"), QStringLiteral("FAT-SEM-RECEITA") } },
        { "Faturamento_Detalhado_Agrupado_CFOP_Cliente_IMPOSTOS", { QStringLiteral("FAT-OK"), QStringLiteral("FAT-SEM-RECEITA") } },
        { "Faturamento_Detalhado_Agrupado_Produto_NFe", { QStringLiteral("FAT-OK"), QStringLiteral("FAT-SEM-RECEITA") } },
        { "Faturamento_Detalhado_Agrupado_Produto_Nfe_Canceladas", { QStringLiteral("FAT-CANCELADA") } },
        { "Faturamento_Geral", { QStringLiteral("FAT-OK"), QStringLiteral("FAT-SEM-RECEITA"), QStringLiteral("FAT-CANCELADA") } },
        { "Faturamento_Geral_Por_PedidoCliente",
            { QStringLiteral("FAT-OK"), QStringLiteral("FAT-SEM-RECEITA"), QStringLiteral("FAT-CANCELADA") } },
        { "Pedido_Vendas_Faturados", { QStringLiteral("FAT-OK") } },
        { "Comissao", { QStringLiteral("FAT-OK"), QStringLiteral("FAT-LINHA-EXCLUIDA") } },
        { "Margem_Contribuicao", { QStringLiteral("FAT-OK"), QStringLiteral("FAT-OUTRA-EMPRESA") } },
    };
    for (const auto& [key, expected] : cases) {
        // Has to be fatal: after a failed run, shownOf would read the preview of the previous key
        // and judge the wrong report.
        ASSERT_EQ(run(key, QDate(2024, 1, 1), QDate(2024, 1, 31)), ReportRunResult::Shown) << key;
        EXPECT_EQ(shownOf(markers), expected) << key;
    }
    // The summary lists the one client with its one selected line.
    ASSERT_EQ(run("Indicador_Faturamento_Clientes_Atendidos_Qtde", QDate(2024, 1, 1), QDate(2024, 1, 31)), ReportRunResult::Shown);
    // Guards the access to rows[0] on the next line.
    ASSERT_EQ(last()->content().rows.size(), 1u);
    EXPECT_EQ(last()->content().rows[0].texts.at(0), QStringLiteral("CLIENTE FATURADO"));

    // The printed page: company, title, period and the exact total.
    ASSERT_EQ(run("Faturamento_por_data_emissao", QDate(2024, 1, 1), QDate(2024, 1, 31)), ReportRunResult::Shown);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("faturamento.pdf"));
    ASSERT_TRUE(last()->renderer().writePdf(pdf));
    // The pages are joined, so a text is found on whichever page it was printed.
    const QString text = testing_support::pdfPageTexts(pdf).join(QLatin1Char('\n'));
    // The page uses Brazilian formats: day first in dates and a decimal comma. The total is in the
    // singular because FAT-OK is the one line this report selects, and the literals go through
    // fromUtf8 because of their accents.
    for (const char* expected : { "EMPRESA LOGADA LTDA", "Faturamento por Data de Emissão", "Período: 01/01/2024 a 31/01/2024", "FAT-OK",
             "100,01", "Total geral (1 registro)", "Página 1 de 1" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("FAT-CANCELADA")));
}

TEST_F(ReportLauncherTest, OpenOrdersAreQuantityLessDeliveredLessWrittenOff)
{
    const qint64 client = entity(QStringLiteral("CLIENTE PEDIDO"));
    const qint64 component = item(QStringLiteral("MATERIA-PRIMA"));
    const auto order = [&](qint64 company, bool cancelled) {
        return db().insert(QStringLiteral("PEDIDO_VENDA"), QStringLiteral("ID_PEDIDO_VENDA"),
            { { QStringLiteral("ID_EMPRESA"), company }, { QStringLiteral("ID_ENTIDADE"), client },
                { QStringLiteral("Data_Pedido"), QDate(2024, 1, 10) }, { QStringLiteral("CANCELADO"), cancelled },
                { QStringLiteral("ENCERRADO"), false }, { QStringLiteral("EXCLUIDO"), false } });
    };
    // Runs on across the orders, so no two lines share a NUM_ITEM.
    int number = 0;
    const auto line = [&](qint64 pv, const QString& marker, const char* qty, const char* delivered, const char* writtenOff) {
        const qint64 product = item(marker);
        // Gives every product a structure of one unit of the shared component, so the lines to be
        // rejected have one as well when the MRP report runs at the end.
        db().insert(QStringLiteral("ITEM_ESTRUTURA"), QStringLiteral("ID_ITEM_ESTRUTURA"),
            { { QStringLiteral("ID_ITEM"), product }, { QStringLiteral("ID_ITEM_PRODUTO"), component },
                { QStringLiteral("Quantidade"), money("1") }, { QStringLiteral("EXCLUIDO"), false } });
        db().insert(QStringLiteral("PEDIDO_VENDA_ITENS"), QStringLiteral("ID_PEDIDO_VENDA_ITEM"),
            { { QStringLiteral("ID_PEDIDO_VENDA"), pv }, { QStringLiteral("NUM_ITEM"), ++number }, { QStringLiteral("ID_ITEM"), product },
                { QStringLiteral("Quantidade"), money(qty) }, { QStringLiteral("Quantidade_Entregue"), money(delivered) },
                { QStringLiteral("Baixado_Manualmente"), money(writtenOff) }, { QStringLiteral("Prazo_Entrega"), QDate(2024, 1, 20) },
                { QStringLiteral("Valor_Unitario"), money("3") }, { QStringLiteral("EXCLUIDO"), false } });
    };
    const qint64 open = order(m_company, false);
    // Open quantity 10 - 3 - 2 = 5, the 5,00 looked for below. Leaving out the write-off would
    // give 7 and adding it would give 9.
    line(open, QStringLiteral("PV-ABERTO"), "10", "3", "2");
    line(open, QStringLiteral("PV-BAIXADO"), "10", "6", "4"); // 8 open if the written-off quantity were added
    // Here and in the next line the full quantity of 10 is open, so only the cancelled flag or the
    // other company can keep the marker out.
    line(order(m_company, true), QStringLiteral("PV-CANCELADO"), "10", "0", "0");
    line(order(m_otherCompany, false), QStringLiteral("PV-OUTRA-EMPRESA"), "10", "0", "0");
    const QStringList markers
        = { QStringLiteral("PV-ABERTO"), QStringLiteral("PV-BAIXADO"), QStringLiteral("PV-CANCELADO"), QStringLiteral("PV-OUTRA-EMPRESA") };

    for (const char* key : { "Pedido_Vendas_Clientes", "Pedido_Vendas_Produto", "Romaneio_Producao_Expedicao" }) {
        ASSERT_EQ(run(key, QDate(2024, 1, 1), QDate(2024, 1, 31)), ReportRunResult::Shown) << key;
        EXPECT_EQ(shownOf(markers), QStringList { QStringLiteral("PV-ABERTO") }) << key;
        EXPECT_TRUE(shown().contains(QStringLiteral("5,00"))) << key;
    }
    // This search report does not filter on the open quantity: PV-BAIXADO, with 10 - 6 - 4 = 0
    // left, is expected as well. Cancelled orders and those of the other company still stay out.
    ASSERT_EQ(run("Pedido_Vendas_Pesquisa_Pedido_Cliente", QDate(2024, 1, 1), QDate(2024, 1, 31)), ReportRunResult::Shown);
    // The extra parentheses keep the list together; the preprocessor would otherwise split the
    // macro arguments at the comma inside the braces.
    EXPECT_EQ(shownOf(markers), (QStringList { QStringLiteral("PV-ABERTO"), QStringLiteral("PV-BAIXADO") }));
    // Run without a period, so the request carries null dates and the open lines must be found all
    // the same.
    ASSERT_EQ(run("Pedido_Vendas_Status"), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(markers), QStringList { QStringLiteral("PV-ABERTO") });
    // Late: every delivery date of the fixture is in the past.
    ASSERT_EQ(run("Pedido_Vendas_Atrasados_Grupo_Cliente"), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(markers), QStringList { QStringLiteral("PV-ABERTO") });
    // The material need follows the same rule and the logged company.
    ASSERT_EQ(run("Pedido_Vendas_Produto_MRP"), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(markers), QStringList { QStringLiteral("PV-ABERTO") });
}

TEST_F(ReportLauncherTest, StockMovementsOfThePeriodIncludeBothEnds)
{
    const qint64 product = item(QStringLiteral("PRODUTO ESTOQUE"));
    const auto deposit = [&](qint64 company, bool deleted) {
        return db().insert(QStringLiteral("ESTOQUE_DEPOSITOS"), QStringLiteral("ID_ESTOQUE_DEPOSITO"),
            { { QStringLiteral("Nome_Deposito"), QStringLiteral("Principal") }, { QStringLiteral("ID_EMPRESA"), company },
                { QStringLiteral("EXCLUIDO"), deleted } });
    };
    // The movement row sets neither a company nor a deleted flag; both reach the report through
    // its deposit. The marker is stored as a number and later looked up as text.
    const auto move = [&](qint64 dep, QDate date, int marker) {
        db().insert(QStringLiteral("ESTOQUE_MOVIMENTOS"), QStringLiteral("ID_ESTOQUE_MOVIMENTO"),
            { { QStringLiteral("ID_ESTOQUE_DEPOSITO"), dep }, { QStringLiteral("ID_ITEM"), product },
                { QStringLiteral("DATA_LANCAMENTO"), date }, { QStringLiteral("NUM_NFe_Saida"), marker } });
    };
    const qint64 live = deposit(m_company, false);
    // 901 and 902 lie on the first and last day of the period, 903 and 904 one day outside it. 905
    // and 906 fall inside, but belong to a deleted deposit and to the other company.
    move(live, QDate(2023, 3, 4), 901);
    move(live, QDate(2023, 3, 31), 902);
    move(live, QDate(2023, 4, 1), 903);
    move(live, QDate(2023, 3, 3), 904);
    move(deposit(m_company, true), QDate(2023, 3, 10), 905);
    move(deposit(m_otherCompany, false), QDate(2023, 3, 10), 906);
    const QDate start(2023, 3, 4);
    const QDate end(2023, 3, 31);
    ReportRequest r;
    r.key = QStringLiteral("Estoque_Movimentos_BETA_2");
    r.startDate = start;
    r.endDate = end;
    ASSERT_EQ(run(r), ReportRunResult::Shown);
    EXPECT_EQ(shownOf({ QStringLiteral("901"), QStringLiteral("902"), QStringLiteral("903"), QStringLiteral("904"), QStringLiteral("905"),
                  QStringLiteral("906") }),
        (QStringList { QStringLiteral("901"), QStringLiteral("902") }));
    EXPECT_EQ(r.startDate, start);
    EXPECT_EQ(r.endDate, end);
}

TEST_F(ReportLauncherTest, TitlesFollowThePayablesFlag)
{
    const qint64 partner = entity(QStringLiteral("PARTICIPANTE"));
    // C_PAGAR and C_RECEBER are written as opposites, so a title is exactly one of the two. The
    // final value stays 100 while the balance varies, and a balance of 0 stands for a settled
    // title.
    const auto title = [&](const QString& marker, bool payable, const char* balance, qint64 company, bool cancelled = false) {
        db().insert(QStringLiteral("C_PAGAR_RECEBER"), QStringLiteral("ID_C_PAGAR_RECEBER"),
            { { QStringLiteral("ID_EMPRESA"), company }, { QStringLiteral("C_PAGAR"), payable }, { QStringLiteral("C_RECEBER"), !payable },
                { QStringLiteral("ID_ENTIDADE"), partner }, { QStringLiteral("Titulo"), marker },
                { QStringLiteral("Data_Vencimento"), QDate(2024, 1, 10) }, { QStringLiteral("Data_Lancamento"), QDate(2024, 1, 2) },
                { QStringLiteral("Valor_Final"), money("100") }, { QStringLiteral("Valor_Saldo"), money(balance) },
                { QStringLiteral("CANCELADA"), cancelled }, { QStringLiteral("EXCLUIDO"), false } });
    };
    title(QStringLiteral("PAGAR"), true, "100", m_company);
    title(QStringLiteral("RECEBER"), false, "100", m_company);
    title(QStringLiteral("PAGAR-QUITADO"), true, "0", m_company);
    title(QStringLiteral("PAGAR-OUTRA"), true, "100", m_otherCompany);
    title(QStringLiteral("PAGAR-CANCELADO"), true, "100", m_company, true);
    const QStringList markers = { QStringLiteral("PAGAR"), QStringLiteral("RECEBER"), QStringLiteral("PAGAR-QUITADO"),
        QStringLiteral("PAGAR-OUTRA"), QStringLiteral("PAGAR-CANCELADO") };
    const auto runFlag = [&](const char* key, bool payables) {
        ReportRequest r;
        r.key = QString::fromUtf8(key);
        r.startDate = QDate(2024, 1, 1);
        r.endDate = QDate(2024, 1, 31);
        r.payables = payables;
        return run(r);
    };
    ASSERT_EQ(runFlag("Movimentacao_Financeira_Atrasados", true), ReportRunResult::Shown);
    // The overdue report drops the settled title but keeps the cancelled one, unlike the report by
    // participant below, which drops both.
    EXPECT_EQ(shownOf(markers), (QStringList { QStringLiteral("PAGAR"), QStringLiteral("PAGAR-CANCELADO") }));
    ASSERT_EQ(runFlag("Movimentacao_Financeira_Atrasados", false), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(markers), QStringList { QStringLiteral("RECEBER") });
    ASSERT_EQ(runFlag("Movimentacao_Financeira_Agrupado_Participante", true), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(markers), QStringList { QStringLiteral("PAGAR") });
    // Grouped by due date, the report lists settled and cancelled titles too; only the receivable
    // and the other company's title are missing.
    ASSERT_EQ(runFlag("Movimentacao_Financeira_Agrupado_Data_Vencimento", true), ReportRunResult::Shown);
    EXPECT_EQ(
        shownOf(markers), (QStringList { QStringLiteral("PAGAR"), QStringLiteral("PAGAR-QUITADO"), QStringLiteral("PAGAR-CANCELADO") }));
    // The consolidated report spans both companies.
    ASSERT_EQ(runFlag("Movimentacao_Financeira_Consolidado", true), ReportRunResult::Shown);
    // Comparing sizes is enough, since shownOf returns each marker at most once and nothing else.
    // All five are expected, including the receivable, although the run asks for payables.
    EXPECT_EQ(shownOf(markers).size(), markers.size());
}

TEST_F(ReportLauncherTest, RecordReportsAboveZeroOrAll)
{
    const qint64 first = item(QStringLiteral("ITEM-UM"));
    item(QStringLiteral("ITEM-DOIS"));
    item(QStringLiteral("ITEM-EXCLUIDO"), true);
    const QStringList items = { QStringLiteral("ITEM-UM"), QStringLiteral("ITEM-DOIS"), QStringLiteral("ITEM-EXCLUIDO") };
    ReportRequest r;
    r.key = QStringLiteral("Etiqueta_Estoque");
    // The record id is left at its default, which must list every item that is not deleted.
    ASSERT_EQ(run(r), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(items), (QStringList { QStringLiteral("ITEM-UM"), QStringLiteral("ITEM-DOIS") }));
    // The id is handed over as a double, which holds whole numbers exactly up to 2^53.
    r.recordId = static_cast<double>(first);
    ASSERT_EQ(run(r), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(items), QStringList { QStringLiteral("ITEM-UM") });

    const auto op = [&](qint64 product) {
        return db().insert(QStringLiteral("ORDEM_PRODUCAO"), QStringLiteral("ID_OP"),
            { { QStringLiteral("ID_ITEM"), product }, { QStringLiteral("Quantidade_OP"), money("5") },
                { QStringLiteral("EXCLUIDO"), false } });
    };
    // Only the structure row ties COMPONENTE to the ordered item; the production order does not
    // name it. Finding its text in the last check therefore shows that the structure of that item
    // was read.
    const qint64 component = item(QStringLiteral("COMPONENTE"));
    db().insert(QStringLiteral("ITEM_ESTRUTURA"), QStringLiteral("ID_ITEM_ESTRUTURA"),
        { { QStringLiteral("ID_ITEM"), first }, { QStringLiteral("ID_ITEM_PRODUTO"), component },
            { QStringLiteral("Quantidade"), money("2") }, { QStringLiteral("EXCLUIDO"), false } });
    const qint64 op1 = op(first);
    // A second order for an item without a structure, so the run without an id has two rows to
    // list and the run with op1 has one to leave out.
    op(item(QStringLiteral("ITEM-OP-DOIS")));
    ReportRequest of;
    of.key = QStringLiteral("OF");
    ASSERT_EQ(run(of), ReportRunResult::Shown);
    EXPECT_EQ(last()->content().rows.size(), 2u);
    EXPECT_EQ(last()->content().subreports.size(), 2u);
    of.recordId = static_cast<double>(op1);
    ASSERT_EQ(run(of), ReportRunResult::Shown);
    ASSERT_EQ(last()->content().rows.size(), 1u);
    EXPECT_TRUE(shown().contains(QStringLiteral("COMPONENTE"))); // the structure subreport under the order
}

TEST_F(ReportLauncherTest, VoucherWithBothSubreports)
{
    const qint64 client = entity(QStringLiteral("CLIENTE VALE"));
    // Builds a complete voucher: the head, one item and one instalment in C_PAGAR_RECEBER, the
    // last two linked to it by ID_VALE. The product text is the marker.
    const auto voucher = [&](int number, const QString& product) {
        const qint64 id = db().insert(QStringLiteral("VALES"), QStringLiteral("ID_VALE"),
            { { QStringLiteral("ID_EMPRESA"), m_company }, { QStringLiteral("NUMERO_VALE"), number },
                { QStringLiteral("ID_ENTIDADE"), client }, { QStringLiteral("Data_Vale"), QDate(2024, 3, 1) },
                { QStringLiteral("EXCLUIDO"), false } });
        db().insert(QStringLiteral("VALES_ITENS"), QStringLiteral("ID_VALE_ITEM"),
            { { QStringLiteral("ID_VALE"), id }, { QStringLiteral("ID_EMPRESA"), m_company }, { QStringLiteral("ID_ITEM"), item(product) },
                { QStringLiteral("Quantidade"), money("1") }, { QStringLiteral("Valor_SubTotal"), money("10") },
                { QStringLiteral("EXCLUIDO"), false } });
        db().insert(QStringLiteral("C_PAGAR_RECEBER"), QStringLiteral("ID_C_PAGAR_RECEBER"),
            { { QStringLiteral("ID_EMPRESA"), m_company }, { QStringLiteral("ID_VALE"), id }, { QStringLiteral("Parcela_Atual"), 1 },
                { QStringLiteral("Valor_Final"), money("10") }, { QStringLiteral("EXCLUIDO"), false } });
        return id;
    };
    const qint64 v1 = voucher(501, QStringLiteral("PRODUTO-VALE-1"));
    voucher(502, QStringLiteral("PRODUTO-VALE-2"));
    const QStringList markers = { QStringLiteral("PRODUTO-VALE-1"), QStringLiteral("PRODUTO-VALE-2") };
    ReportRequest r;
    r.key = QStringLiteral("VALES");
    ASSERT_EQ(run(r), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(markers), markers);
    ASSERT_EQ(last()->content().rows.size(), 2u);
    EXPECT_EQ(last()->content().rows[0].subreports.size(), 2u);
    // Two vouchers with one instalment each exist, so a subreport not bound to its own voucher
    // would have 2 rows here.
    EXPECT_EQ(last()->content().rows[0].subreports[1].size(), 1u); // its instalment
    r.recordId = static_cast<double>(v1);
    ASSERT_EQ(run(r), ReportRunResult::Shown);
    EXPECT_EQ(shownOf(markers), QStringList { QStringLiteral("PRODUTO-VALE-1") });
}

TEST_F(ReportLauncherTest, IdentifierListSelectsThoseRequisitionsAndCannotCarrySql)
{
    QList<qint64> ids;
    for (const char* marker : { "REQ-A", "REQ-B", "REQ-C" })
        ids << db().insert(QStringLiteral("COMPRAS_REQUISICAO"), QStringLiteral("ID_REQUISICAO"),
            { { QStringLiteral("ID_EMPRESA"), m_company }, { QStringLiteral("ID_ITEM"), item(QString::fromUtf8(marker)) },
                { QStringLiteral("EXCLUIDO"), false } });
    ReportRequest r;
    r.key = QStringLiteral("Itens_Cotacao");
    // The ids are those of REQ-A and REQ-C; leaving out the one between them shows that the list
    // is not treated as a range. The leading 0 must be accepted and add nothing to the result.
    r.identifiers = QStringLiteral("0,%1,%2").arg(ids[0]).arg(ids[2]);
    ASSERT_EQ(run(r), ReportRunResult::Shown);
    EXPECT_EQ(shownOf({ QStringLiteral("REQ-A"), QStringLiteral("REQ-B"), QStringLiteral("REQ-C") }),
        (QStringList { QStringLiteral("REQ-A"), QStringLiteral("REQ-C") }));

    // The first run has already left a preview, so the check is that the count does not grow.
    const auto before = m_previews.size();
    // Pasted as text into a parenthesised id list, this value would close the list and add a
    // condition that is true for every row. The run has to end as Failed, with a message about the
    // list.
    r.identifiers = QStringLiteral("0) OR (1=1");
    EXPECT_EQ(run(r), ReportRunResult::Failed);
    EXPECT_EQ(m_previews.size(), before);
    // Fatal because back() on an empty container is undefined.
    ASSERT_FALSE(m_dialogs->messages().empty());
    EXPECT_EQ(m_dialogs->messages().back().title, QStringLiteral("Atenção. Entre em contato com suporte"));
    EXPECT_TRUE(m_dialogs->messages().back().text.startsWith(QStringLiteral("A lista de identificadores")));
}

// A key outside the catalogue, a definition that is missing and cannot be fetched, or one that
// is not a definition: the run fails with the message and no preview.
TEST_F(ReportLauncherTest, FailuresShowTheMessageAndNoPreview)
{
    QFile::remove(QDir(reports()).filePath(QStringLiteral("Termos_Fiscais.rpt")));
    QFile broken(QDir(reports()).filePath(QStringLiteral("Formas_de_Pagamento.rpt")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Built like a definition, with title, query and column, but the query is a DELETE instead of
    // a SELECT. The run must end as Failed.
    broken.write("<report title=\"x\"><query>DELETE FROM ITEM</query><column field=\"A\"/></report>");
    broken.close();
    // The first key differs from the Cotacao_Cambial run in the next test only in its lower case,
    // so it also pins that keys are case-sensitive. The order of the keys matters for the message
    // index used after the loop.
    for (const char* key : { "cotacao_cambial", "Termos_Fiscais", "Formas_de_Pagamento" }) {
        const auto messagesBefore = m_dialogs->messages().size();
        EXPECT_EQ(run(key), ReportRunResult::Failed) << key;
        // Exactly one message per failed run, counted against the total before it because messages
        // accumulate.
        ASSERT_EQ(m_dialogs->messages().size(), messagesBefore + 1) << key;
        const auto& message = m_dialogs->messages().back();
        EXPECT_EQ(message.title, QStringLiteral("Atenção. Entre em contato com suporte")) << key;
        EXPECT_EQ(message.icon, platform::MessageIcon::Critical);
        EXPECT_FALSE(message.text.isEmpty());
    }
    // Index 1 belongs to the second key of the loop, whose definition file was removed; the
    // message must name that file.
    EXPECT_TRUE(m_dialogs->messages()[1].text.contains(QStringLiteral("Termos_Fiscais.rpt")));
    EXPECT_TRUE(m_previews.isEmpty());
    // Looks at the windows as well as the signal, so a preview that was created but never
    // announced is caught too.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("form_Preview_Relat"));
    // A null override cursor means the failed runs left no busy cursor set for the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A table that cannot be read is reported as the old logon failure; the preview still opens.
TEST_F(ReportLauncherTest, UnreachableTablesAreReportedAndThePreviewStillOpens)
{
    QFile main(QDir(reports()).filePath(QStringLiteral("Cotacao_Cambial.rpt")));
    ASSERT_TRUE(main.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Neither of the two tables exists, yet a single message is expected for the whole query.
    main.write("<report title=\"x\"><query>SELECT A FROM TABELA_QUE_NAO_EXISTE JOIN OUTRA_QUE_NAO_EXISTE ON 1 = 1</query>"
               "<column field=\"A\"/></report>");
    main.close();
    ASSERT_EQ(run("Cotacao_Cambial"), ReportRunResult::Shown);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, QStringLiteral("Erro"));
    // Tells a preview whose query failed apart from one that simply has no rows.
    EXPECT_FALSE(last()->content().dataRead);

    // This definition belongs to a subreport of VALES. No voucher is inserted in this test, so its
    // unreadable table must be reported even when no row would show the subreport.
    QFile sub(QDir(reports()).filePath(QStringLiteral("Vale_Sub_Novo_1.rpt")));
    ASSERT_TRUE(sub.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sub.write("<report title=\"x\"><query>SELECT A FROM TABELA_QUE_NAO_EXISTE WHERE 1 = :vale</query><column field=\"A\"/></report>");
    sub.close();
    ASSERT_EQ(run("VALES"), ReportRunResult::Shown);
    ASSERT_EQ(m_dialogs->messages().size(), 2u);
    // The text numbers the subreport 2 although its file name ends in 1. The index is 1 because
    // the message of the first run is still in the list.
    EXPECT_EQ(m_dialogs->messages()[1].text, QStringLiteral("Erro - Sub 2"));
    EXPECT_EQ(m_dialogs->messages()[1].icon, platform::MessageIcon::None);
}

TEST_F(ReportLauncherTest, EachRunLeavesItsOwnPreviewOpen)
{
    ASSERT_EQ(run("Centro_de_Custo"), ReportRunResult::Shown);
    ASSERT_EQ(run("Centro_de_Custo"), ReportRunResult::Shown);
    ASSERT_EQ(m_previews.size(), 2);
    EXPECT_NE(m_previews[0].data(), m_previews[1].data());
    int open = 0;
    // Counts only visible windows, so an earlier preview that the second run merely hid would not
    // pass.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("form_Preview_Relat") && w->isVisible()) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Visualizando Relatório"));
            ++open;
        }
    EXPECT_EQ(open, 2);
}

TEST_F(ReportLauncherTest, ZoomIsTheNearestWholeNumberHalfToEven)
{
    // The halves tell the rounding modes apart: 2.5 gives 2 and 100.5 gives 100, where rounding
    // half up would give 3 and 101. 3.5 gives 4 under both.
    const std::vector<std::pair<double, int>> zooms
        = { { 2.5, 2 }, { 3.5, 4 }, { 2.4, 2 }, { 2.6, 3 }, { 1, 1 }, { 150, 150 }, { 100.5, 100 } };
    for (const auto& [zoom, level] : zooms)
        EXPECT_EQ(ReportLauncher::zoomLevel(zoom), level) << zoom;
    // The same rule checked through a complete run, from the request to the preview's own zoom
    // level; a zoom of 0 must arrive there as 0.
    for (const auto& [zoom, level] : std::vector<std::pair<double, int>> { { 0, 0 }, { 2.5, 2 }, { 3.5, 4 } }) {
        ReportRequest r;
        r.key = QStringLiteral("Centro_de_Custo");
        r.zoom = zoom;
        ASSERT_EQ(run(r), ReportRunResult::Shown);
        EXPECT_EQ(last()->zoomLevel(), level) << zoom;
    }
}

TEST_F(ReportLauncherTest, ASecondRunWhileOneLoadsIsRefused)
{
    // Starts as Shown, a value the check below rejects, so the test also fails if the timer never
    // fires during the first run.
    ReportRunResult second = ReportRunResult::Shown;
    // A zero timer fires only once events are processed, so the nested call happens while the run
    // below is still loading and pumping events. Started any other way, the second run would come
    // before or after the first instead of inside it.
    QTimer::singleShot(0, [&] { second = run("Centro_de_Custo"); });
    ASSERT_EQ(run("Cadastro_de_Produtos"), ReportRunResult::Shown);
    EXPECT_EQ(second, ReportRunResult::Refused);
    EXPECT_EQ(m_previews.size(), 1);
    EXPECT_EQ(run("Centro_de_Custo"), ReportRunResult::Shown); // and the next one runs
}

TEST_F(ReportLauncherTest, PrintFlagPrintsWithoutAPreview)
{
    db().insert(QStringLiteral("CCUSTO"), QStringLiteral("ID_CCusto"),
        { { QStringLiteral("Descricao"), QStringLiteral("PRODUCAO") }, { QStringLiteral("EXCLUIDO"), false } });
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("impresso.pdf"));
    // The launcher keeps the factory after this statement, so the path is captured by value. Each
    // call makes a printer that writes a PDF file, so the test needs no real printer.
    ReportLauncher::instance().setPrinterFactory([output] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output);
        return printer;
    });
    ReportRequest r;
    r.key = QStringLiteral("Centro_de_Custo");
    r.print = true;
    ASSERT_EQ(run(r), ReportRunResult::Printed);
    EXPECT_TRUE(m_previews.isEmpty());
    // Read as soon as run() returns, so Printed has to mean that the file is already complete.
    const QStringList pages = testing_support::pdfPageTexts(output);
    // Guards pages[0] below and also pins that one cost centre fits on a single page.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PRODUCAO")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Centros de Custo")));
}

} // namespace
