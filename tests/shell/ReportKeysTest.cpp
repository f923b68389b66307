/*
 * Prints the report keys to PDF and reads the text back to see which database rows each selects.
 * The fixture class fills a test database through small helpers whose rows carry a marker: by
 * convention -SIM is selected, and other suffixes name the reason a row may be left out. One table
 * of cases joins a key with its arguments, its rows and the expected texts, and one loop runs
 * them. The database is shared by the whole table and is not cleared between cases, so the markers
 * must be unique. The fixture of a case has to run before its arguments are set, because some
 * arguments use the id of a row just inserted.
 */
#include "../platform/reports/ReportPdfText.h"
#include "TestSession.h"

#include "platform/text/Decimal.h"
#include "platform/widgets/ScopedDialogs.h"
#include "shell/ui/ReportLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

using platform::Decimal;
using shell::ReportLauncher;
using desk::ReportRequest;
using desk::ReportRunResult;

namespace {

// Short on purpose, since nearly every table name, column name and marker passes through it.
// Literals are read as UTF-8.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Turns text such as "12.5" into a Decimal inside a QVariant, without a detour through floating
// point. The text must be a valid number, because the parsed result is dereferenced at once.
QVariant number(const char* text)
{
    return QVariant::fromValue(*Decimal::fromSql(s(text)));
}

// One key printed to PDF: what its fixture inserts, the text of the row its formula (or its
// own query) selects and the text of the row it must leave out.
struct KeyCase {
    // The report key exactly as it is handed to the launcher.
    const char* key;
    // Sets the dates or the record id on the request. It is called after fixture, so it may read
    // m_document.
    std::function<void(ReportRequest&)> arguments;
    // Inserts the rows of this case. It may be empty when an earlier case has already inserted
    // them.
    std::function<void()> fixture;
    // Texts that must all appear in the PDF. They are markers, or formatted values where the
    // layout prints no name.
    std::vector<const char*> selected;
    // Texts that must not appear anywhere in the PDF. Each stands for one condition of the
    // selection, so a failure shows which condition was missed.
    std::vector<const char*> leftOut;
};

// The test database, the output folder and the collected dialogs live for one test. Because the
// single test below runs the whole table of cases, rows add up from case to case.
class ReportKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first: the definitions must be in place before a key can print. A failure stops
        // the set-up at this point.
        ASSERT_TRUE(m_session.installReportDefinitions());
        m_company = company(s("EMPRESA LOGADA LTDA"));
        m_otherCompany = company(s("OUTRA EMPRESA SA"));
        // Rows of m_company are the ones that a report limited to the logged company may show;
        // rows of m_otherCompany test that limit.
        m_session.session().login.ID_EMPRESA_LOGADA = m_company;
        // Replaces the real printer with one that writes a PDF file. The lambda captures this, so
        // it must not outlive the fixture.
        ReportLauncher::instance().setPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf());
            return printer;
        });
    }

    // The launcher is a single shared instance. Leaving the factory set would keep a pointer to a
    // destroyed fixture for the next test.
    void TearDown() override { ReportLauncher::instance().setPrinterFactory({}); }

    platform::Database& db() { return m_session.db(); }
    // One fixed path for every case; printed() removes the old file before each run.
    QString pdf() { return m_output.filePath(QStringLiteral("relatorio.pdf")); }

    // Here key is the name of the id column, not a report key. The returned id of the new row is
    // used as the foreign key of dependent rows.
    qint64 insert(const char* table, const char* key, const QVariantMap& values)
    {
        // The map is walked in alphabetical order of the column names, not in the order written by
        // the caller. That does no harm, because each name stays paired with its value.
        std::vector<std::pair<QString, QVariant>> columns;
        for (auto it = values.begin(); it != values.end(); ++it)
            columns.emplace_back(it.key(), it.value());
        return db().insert(s(table), s(key), columns);
    }
    // Marks the entity as a client in every case, so suppliers, employees and companies made here
    // carry that flag as well. Reports that list clients can therefore pick them up, and only the
    // markers of the current case should be checked.
    qint64 entity(const QString& name, bool deleted = false)
    {
        return insert("ENTIDADE", "ID_ENTIDADE", { { s("RazaoSocial"), name }, { s("Tipo_Cliente"), true }, { s("EXCLUIDO"), deleted } });
    }
    // A company takes its name from an entity, so that row is created first and linked by its id.
    qint64 company(const QString& name)
    {
        return insert("EMPRESAS", "ID_EMPRESA", { { s("ID_ENTIDADE"), entity(name) }, { s("EXCLUIDO"), false } });
    }
    // The marker goes into three text columns, so it is printed whichever of them a layout uses.
    // The extra columns in more are what the MRP cases need.
    qint64 item(const QString& text, bool deleted = false, const QVariantMap& more = {})
    {
        QVariantMap values
            = { { s("COD_INT_ITEM"), text }, { s("DESCRI_INT_ITEM"), text }, { s("DESCRI_EXT_ITEM"), text }, { s("EXCLUIDO"), deleted } };
        // Merged last, so a column given in more replaces the default of the same name.
        values.insert(more);
        return insert("ITEM", "ID_ITEM", values);
    }
    // A product with a balance in a deposit of `company`.
    void balance(const QString& marker, qint64 company)
    {
        // The deposit carries the marker just as the product does, so both a layout by deposit and
        // one by product show it.
        const qint64 deposit = insert("ESTOQUE_DEPOSITOS", "ID_ESTOQUE_DEPOSITO",
            { { s("Nome_Deposito"), marker }, { s("ID_EMPRESA"), company }, { s("EXCLUIDO"), false } });
        // Nothing here is marked as deleted. The company of the deposit is the one difference
        // between a selected balance and one left out.
        insert("ESTOQUE_DEPOSITOS_PROD", "ID_ESTOQUE_DEPOSITO_PROD",
            { { s("ID_ESTOQUE_DEPOSITO"), deposit }, { s("ID_ITEM"), item(marker) }, { s("QUANTIDADE"), number("7") },
                { s("EXCLUIDO"), false } });
    }
    void priceList(const QString& marker, qint64 company)
    {
        // The company is stored on the list and not on its lines, so a report has to reach the
        // header to limit by company.
        const qint64 list = insert(
            "LISTA_PRECO", "ID_LISTA_PRECO", { { s("Nome_Lista"), marker }, { s("ID_EMPRESA"), company }, { s("EXCLUIDO"), false } });
        // The product and the client share the marker, which lets the same helper serve the price
        // list by product and the one by client.
        insert("LISTA_PRECO_ITENS", "ID_LISTA_PRECO_ITEM",
            { { s("ID_LISTA_PRECO"), list }, { s("ID_ITEM"), item(marker) }, { s("ID_ENTIDADE"), entity(marker) },
                { s("Valor_Unitario"), number("12.5") }, { s("EXCLUIDO"), false } });
    }

    // A sales order line; the open quantity is quantity less delivered less written off.
    void orderLine(const QString& marker, qint64 company, QDate ordered, const char* delivered, QDate due = QDate(2024, 1, 20))
    {
        // The client name contains the marker too, so the text is found in a layout that prints
        // the client rather than the product. The order is neither cancelled nor closed, which
        // leaves the quantity and the dates to decide.
        const qint64 order = insert("PEDIDO_VENDA", "ID_PEDIDO_VENDA",
            { { s("ID_EMPRESA"), company }, { s("ID_ENTIDADE"), entity(s("CLIENTE ") + marker) }, { s("Data_Pedido"), ordered },
                { s("CANCELADO"), false }, { s("ENCERRADO"), false }, { s("EXCLUIDO"), false } });
        // The quantity is 10 and nothing is written off by hand, so delivered "3" leaves 10 - 3 -
        // 0 = 7 open, and delivered "10" leaves 0, a line with nothing more to deliver.
        insert("PEDIDO_VENDA_ITENS", "ID_PEDIDO_VENDA_ITEM",
            { { s("ID_PEDIDO_VENDA"), order }, { s("NUM_ITEM"), 1 }, { s("ID_ITEM"), item(marker) }, { s("Quantidade"), number("10") },
                { s("Quantidade_Entregue"), number(delivered) }, { s("Baixado_Manualmente"), number("0") }, { s("Prazo_Entrega"), due },
                { s("Valor_Unitario"), number("3") }, { s("EXCLUIDO"), false } });
    }
    // A supplier invoice with one line of the product `marker`.
    void purchase(const QString& marker, qint64 company, QDate issued, QDate received, bool deleted = false)
    {
        // The supplier name is the same for every invoice, so a marker can reach the page only
        // through the product line. The deleted flag is set on the header.
        const qint64 invoice = insert("NOTA_FISCAL_ENTRADA", "ID_NOTA_FISCAL_ENTRADA",
            { { s("ID_EMPRESA"), company }, { s("ID_ENTIDADE"), entity(s("FORNECEDOR")) }, { s("NUMERO_NFe"), 77 },
                { s("DATA_EMISSAO"), issued }, { s("DATA_ENTRADA"), received }, { s("EXCLUIDO"), deleted } });
        // The line stays live even when the invoice is deleted, so a report that looks only at the
        // line's own flag would still print it.
        insert("NOTA_FISCAL_ENTRADA_ITENS", "ID_NOTA_FISCAL_ENTRADA_ITEM",
            { { s("ID_NOTA_FISCAL_ENTRADA"), invoice }, { s("ID_ITEM"), item(marker) }, { s("QUANTIDADE"), number("2") },
                { s("VALOR_SUBTOTAL"), number("20") }, { s("EXCLUIDO"), false } });
    }
    // Supplier invoices issued in and out of January 2024 (the emission is what the formula reads).
    void purchasesByIssue(const char* prefix)
    {
        // Issued on the last day of January but received in February: selected if the emission
        // date is read, lost if the entry date were read instead.
        purchase(s(prefix) + s("-SIM"), m_company, QDate(2024, 1, 31), QDate(2024, 2, 5));
        // The mirror image: received on 5 January but issued on the last day of December, one day
        // before the period starts.
        purchase(s(prefix) + s("-NAO"), m_company, QDate(2023, 12, 31), QDate(2024, 1, 5));
        // Both dates fall in January, so the company alone keeps this row out.
        purchase(s(prefix) + s("-OUT"), m_otherCompany, QDate(2024, 1, 10), QDate(2024, 1, 10));
    }
    // Supplier invoices received in and out of January 2024.
    void purchasesByEntry(const char* prefix)
    {
        // Received on the first day of the period and issued in December, so it is printed only
        // when the entry date decides and the start date counts as inside.
        purchase(s(prefix) + s("-SIM"), m_company, QDate(2023, 12, 20), QDate(2024, 1, 1));
        // Issued in January but received one day after the period ends.
        purchase(s(prefix) + s("-NAO"), m_company, QDate(2024, 1, 10), QDate(2024, 2, 1));
        purchase(s(prefix) + s("-OUT"), m_otherCompany, QDate(2024, 1, 10), QDate(2024, 1, 10));
        // Right company and right dates, so the deleted flag of the invoice is the only reason to
        // leave it out.
        purchase(s(prefix) + s("-EXC"), m_company, QDate(2024, 1, 10), QDate(2024, 1, 10), true);
    }

    // Purchase order lines created in and out of January 2024.
    void purchaseOrderLines(const char* prefix)
    {
        // Makes one order with one line. Product and supplier both carry the marker, because one
        // of the two reports is ordered by supplier and the other by product.
        const auto line = [&](const char* suffix, qint64 company, QDate created, bool deleted) {
            const QString marker = s(prefix) + s(suffix);
            // The order header is live in every case. The creation date and the deleted flag
            // belong to the line, so the report has to test them there.
            const qint64 order = insert("COMPRAS_PEDIDO", "ID_PEDIDO_COMPRA", { { s("ID_EMPRESA"), company }, { s("EXCLUIDO"), false } });
            insert("COMPRAS_PEDIDO_ITENS", "ID_PEDIDO_COMPRA_ITEM",
                { { s("ID_PEDIDO_COMPRA"), order }, { s("NUM_ITEM"), 1 }, { s("ID_EMPRESA"), company }, { s("ID_ITEM"), item(marker) },
                    { s("ID_ENTIDADE"), entity(marker) }, { s("DATA_CADASTRO"), created }, { s("EXCLUIDO"), deleted } });
        };
        // The last day of January against the first of February on the next line: together they
        // pin the end date as inclusive.
        line("-SIM", m_company, QDate(2024, 1, 31), false);
        line("-NAO", m_company, QDate(2024, 2, 1), false);
        line("-OUT", m_otherCompany, QDate(2024, 1, 10), false);
        line("-EXC", m_company, QDate(2024, 1, 10), true);
    }

    // Titles of January 2024 (due on the 15th, entered on the 2nd) and the ones a formula may
    // leave out: another month, another company, deleted, payable, settled.
    void titles(const char* prefix)
    {
        // The arguments are the ways in which one title can differ from another. Due date and
        // entry date always share a month, so the same rows serve reports that filter by either
        // date.
        const auto title = [&](const char* suffix, qint64 company, bool payable, int month, const char* balance, bool deleted) {
            const QString marker = s(prefix) + s(suffix);
            // Every title gets a cost centre of its own named by the marker, so a layout that
            // groups by cost centre and prints no title still shows it.
            const qint64 costCentre = insert("CCUSTO", "ID_CCusto", { { s("Descricao"), marker }, { s("EXCLUIDO"), false } });
            // The title is either payable or receivable, never both. The final value is fixed at
            // 100, and only the balance tells an open title (100) from a settled one (0).
            insert("C_PAGAR_RECEBER", "ID_C_PAGAR_RECEBER",
                { { s("ID_EMPRESA"), company }, { s("C_PAGAR"), payable }, { s("C_RECEBER"), !payable },
                    { s("ID_ENTIDADE"), entity(marker) }, { s("Titulo"), marker }, { s("ID_CCusto"), costCentre },
                    { s("Data_Vencimento"), QDate(2024, month, 15) }, { s("Data_Lancamento"), QDate(2024, month, 2) },
                    { s("Valor_Final"), number("100") }, { s("Valor_Saldo"), number(balance) }, { s("CANCELADA"), false },
                    { s("EXCLUIDO"), deleted } });
        };
        // The plain case that every report on titles selects: receivable, open, live, January,
        // logged company.
        title("-SIM", m_company, false, 1, "100", false);
        title("-NAO", m_company, false, 2, "100", false);
        // Left out by most of these keys but expected by the two whose names end in Consolidado,
        // which do not limit by company.
        title("-OUT", m_otherCompany, false, 1, "100", false);
        title("-EXC", m_company, false, 1, "100", true);
        // A payable title. K39 to K42 print it along with the receivables, and the later keys on
        // titles leave it out.
        title("-PAG", m_company, true, 1, "100", false);
        // Settled in full. The reports by bank (K45), of late titles (K46) and of monthly against
        // yearly billing (K49) leave it out; the other keys on titles print it.
        title("-ZER", m_company, false, 1, "0", false);
    }

    // An item with a route and one without.
    void routedAndNot(const char* prefix)
    {
        // The two items differ only in the route row below, so having a route is the condition
        // under test.
        const qint64 routed = item(s(prefix) + s("-SIM"));
        item(s(prefix) + s("-NAO"));
        insert("ITEM_ROTEIROS", "ID_ITEM_ROTEIRO", { { s("ID_ITEM"), routed }, { s("Roteiro_Nome"), s("R1") }, { s("EXCLUIDO"), false } });
    }

    // Quotations created in and out of January 2024, with one line each.
    void quotations(const char* prefix)
    {
        // Header and line are created together. The client, the representative (with "REP " in
        // front) and the line text contain the marker, so it shows under any grouping of the four
        // status reports.
        const auto quotation = [&](const char* suffix, qint64 company, QDate created, bool deleted) {
            const QString marker = s(prefix) + s(suffix);
            const qint64 id = insert("ORCAMENTO", "ID_ORCAMENTO",
                { { s("ID_EMPRESA"), company }, { s("ID_ENTIDADE"), entity(marker) }, { s("ID_ENTIDADE_REP"), entity(s("REP ") + marker) },
                    { s("DATA_CADASTRO"), created }, { s("Status"), s("Em Aberto") }, { s("Valor_Total"), number("50") },
                    { s("EXCLUIDO"), deleted } });
            // The line is always live; a deleted quotation has to be recognised by its header.
            insert("ORCAMENTO_ITENS", "ID_ORCAMENTO_ITEM",
                { { s("ID_ORCAMENTO"), id }, { s("DESCRI_INT_ITEM"), marker }, { s("Quantidade"), number("5") },
                    { s("Status"), s("Em Aberto") }, { s("EXCLUIDO"), false } });
        };
        // The creation date is the last day of the period, and the next row falls one day later.
        quotation("-SIM", m_company, QDate(2024, 1, 31), false);
        quotation("-NAO", m_company, QDate(2024, 2, 1), false);
        quotation("-EXC", m_company, QDate(2024, 1, 10), true);
    }

    // Production postings of January 2024 and the ones left out: another month, deleted.
    void postings(const char* prefix)
    {
        // Product, employee and scrap reason share the marker, because the reports using these
        // rows group by different ones of the three.
        const auto posting = [&](const char* suffix, QDate created, bool deleted) {
            const QString marker = s(prefix) + s(suffix);
            // Each posting gets its own reason, so the scrap summary, which may print no more than
            // the reason, can be checked by the same marker.
            const qint64 reason = insert("MOTIVO_REFUGO", "ID_MOTIVO_REFUGO", { { s("Motivo_Refugo"), marker }, { s("EXCLUIDO"), false } });
            insert("ORDEM_PRODUCAO_LANCAMENTO", "ID_OP_LANCAMENTO",
                { { s("ID_ITEM"), item(marker) }, { s("ID_ENTIDADE_COLABORADOR"), entity(marker) }, { s("DATA_CADASTRO"), created },
                    { s("Quantidade_Aprovada"), number("8") }, { s("Quantidade_Refugo"), number("1") }, { s("ID_MOTIVO_REFUGO"), reason },
                    { s("EXCLUIDO"), deleted } });
        };
        // Created on the last day of the period, so an end date treated as exclusive would lose
        // it.
        posting("-SIM", QDate(2024, 1, 31), false);
        posting("-NAO", QDate(2024, 2, 1), false);
        posting("-EXC", QDate(2024, 1, 10), true);
    }

    // Vouchers of January 2024 and the ones left out: another month, another company, deleted
    // voucher, deleted line.
    void vouchers(const char* prefix)
    {
        // Two separate flags: one deletes the voucher, the other only its line. Both must be
        // tested, since neither follows from the other.
        const auto voucher = [&](const char* suffix, qint64 company, QDate issued, bool deleted, bool lineDeleted) {
            const QString marker = s(prefix) + s(suffix);
            const qint64 id = insert("VALES", "ID_VALE",
                { { s("ID_EMPRESA"), company }, { s("NUMERO_VALE"), 5 }, { s("ID_ENTIDADE"), entity(marker) }, { s("Data_Vale"), issued },
                    { s("EXCLUIDO"), deleted } });
            // Two units at 4 give the subtotal of 8, kept consistent by hand because the rows are
            // inserted as they stand.
            insert("VALES_ITENS", "ID_VALE_ITEM",
                { { s("ID_VALE"), id }, { s("ID_ITEM"), item(marker) }, { s("Quantidade"), number("2") }, { s("Valor_Unit"), number("4") },
                    { s("Valor_SubTotal"), number("8") }, { s("EXCLUIDO"), lineDeleted } });
        };
        voucher("-SIM", m_company, QDate(2024, 1, 31), false, false);
        voucher("-NAO", m_company, QDate(2024, 2, 1), false, false);
        voucher("-OUT", m_otherCompany, QDate(2024, 1, 10), false, false);
        // The voucher is deleted and its line is live.
        voucher("-EXC", m_company, QDate(2024, 1, 10), true, false);
        // The opposite case: the voucher is live and only its line is deleted.
        voucher("-LIN", m_company, QDate(2024, 1, 10), false, true);
    }

    // Sales orders of January 2024 and the ones left out: another month, another company, deleted.
    void salesOrders(const char* prefix)
    {
        // There are no lines, so the marker is the client name alone and the value comes from the
        // order total.
        const auto order = [&](const char* suffix, qint64 company, QDate ordered, bool deleted) {
            insert("PEDIDO_VENDA", "ID_PEDIDO_VENDA",
                { { s("ID_EMPRESA"), company }, { s("ID_ENTIDADE"), entity(s(prefix) + s(suffix)) }, { s("Data_Pedido"), ordered },
                    { s("Valor_Total_Pedido"), number("30") }, { s("CANCELADO"), false }, { s("ENCERRADO"), false },
                    { s("EXCLUIDO"), deleted } });
        };
        order("-SIM", m_company, QDate(2024, 1, 31), false);
        order("-NAO", m_company, QDate(2024, 2, 1), false);
        order("-OUT", m_otherCompany, QDate(2024, 1, 10), false);
        order("-EXC", m_company, QDate(2024, 1, 10), true);
    }

    // Settlements of titles, made in and out of January 2024, and the ones a formula may leave
    // out: another company, deleted title, payable, deleted or cancelled settlement, settled title.
    void settlements(const char* prefix)
    {
        // One row per reason for leaving a settlement out. The flags must keep this order, because
        // the list below fills them by position.
        struct Settlement {
            const char* suffix;
            qint64 company;
            bool payable;
            QDate settled;
            const char* balance;
            // Marks the title as deleted; the next field marks the settlement itself.
            bool deleted;
            bool settlementDeleted;
            bool cancelled;
        };
        const QDate inside(2024, 1, 31);
        // Each row after the first changes exactly one thing against -SIM, so a failing marker
        // names the condition that broke. -EXC deletes the title, -MEX the settlement, and -CAN
        // cancels the settlement.
        for (const Settlement& row : { Settlement { "-SIM", m_company, false, inside, "50", false, false, false },
                 Settlement { "-NAO", m_company, false, QDate(2024, 2, 1), "50", false, false, false },
                 Settlement { "-OUT", m_otherCompany, false, inside, "50", false, false, false },
                 Settlement { "-EXC", m_company, false, inside, "50", true, false, false },
                 Settlement { "-PAG", m_company, true, inside, "50", false, false, false },
                 Settlement { "-MEX", m_company, false, inside, "50", false, true, false },
                 Settlement { "-CAN", m_company, false, inside, "50", false, false, true },
                 Settlement { "-ZER", m_company, false, inside, "0", false, false, false } }) {
            const QString marker = s(prefix) + s(row.suffix);
            // The due and entry dates lie in January for every row, so -NAO can be left out only
            // by its settlement date. A title worth 100 with a settlement of 50 and a balance of
            // 50 is partly paid; -ZER has no balance left.
            const qint64 title = insert("C_PAGAR_RECEBER", "ID_C_PAGAR_RECEBER",
                { { s("ID_EMPRESA"), row.company }, { s("C_PAGAR"), row.payable }, { s("C_RECEBER"), !row.payable },
                    { s("ID_ENTIDADE"), entity(marker) }, { s("Titulo"), marker }, { s("Data_Vencimento"), QDate(2024, 1, 15) },
                    { s("Data_Lancamento"), QDate(2024, 1, 2) }, { s("Valor_Final"), number("100") },
                    { s("Valor_Saldo"), number(row.balance) }, { s("CANCELADA"), false }, { s("EXCLUIDO"), row.deleted } });
            // Both the deleted and the cancelled flag of the settlement are set here. The title's
            // own cancelled flag stays false, so a report has to read the settlement to leave -CAN
            // out.
            insert("C_PAGAR_RECEBER_MOV", "ID_C_PAGAR_RECEBER_MOV",
                { { s("ID_C_PAGAR_RECEBER"), title }, { s("Data_Baixa"), row.settled }, { s("Valor_Baixa"), number("50") },
                    { s("EXCLUIDO"), row.settlementDeleted }, { s("CANCELADA"), row.cancelled } });
        }
    }

    // Two quotations of the logged company: the chosen one (kept in m_document) with a live and
    // a deleted line, and another one. The company has a main address, which the layouts join.
    void quotationDocument(const char* prefix)
    {
        // company() returns only the company id, so its entity has to be looked up before an
        // address can be attached to it.
        const qint64 companyEntity = db().scalar(s("SELECT ID_ENTIDADE FROM EMPRESAS WHERE ID_EMPRESA = ?"), { m_company }).toLongLong();
        insert("ENTIDADE_ENDERECO", "ID_ENTIDADE_END",
            { { s("ID_ENTIDADE"), companyEntity }, { s("TIPO_END"), s("Principal") }, { s("EXCLUIDO"), false } });
        const auto quotation = [&](const char* client) {
            return insert("ORCAMENTO", "ID_ORCAMENTO",
                { { s("ID_EMPRESA"), m_company }, { s("ID_ENTIDADE"), entity(s(client)) }, { s("Status"), s("Em Aberto") },
                    { s("EXCLUIDO"), false } });
        };
        // The deleted flag applies to a single line while its quotation stays live.
        const auto line = [&](qint64 quotation, const char* suffix, bool deleted) {
            insert("ORCAMENTO_ITENS", "ID_ORCAMENTO_ITEM",
                { { s("ID_ORCAMENTO"), quotation }, { s("DESCRI_INT_ITEM"), s(prefix) + s(suffix) }, { s("Quantidade"), number("5") },
                    { s("EXCLUIDO"), deleted } });
        };
        const qint64 chosen = quotation("CLIENTE ESCOLHIDO");
        line(chosen, "-SIM", false);
        // Belongs to the chosen quotation, so filtering by document id is not enough: the line's
        // own flag has to be respected as well.
        line(chosen, "-LEX", true);
        // A live line of another quotation, left out by the document id alone.
        line(quotation("CLIENTE OUTRO"), "-NAO", false);
        // The request takes the id as a double. Whole numbers up to 2^53 are exact in that type,
        // so small row ids pass unchanged.
        m_document = double(chosen);
    }

    // Two purchase orders of the logged company: the chosen one (kept in m_document) with a live
    // and a deleted line, and another one.
    void purchaseOrderDocument(const char* prefix)
    {
        // Neither the order nor the supplier carries a marker, so only the product lines tell the
        // two orders apart.
        const auto order = [&] {
            return insert("COMPRAS_PEDIDO", "ID_PEDIDO_COMPRA",
                { { s("ID_EMPRESA"), m_company }, { s("ID_ENTIDADE"), entity(s("FORNECEDOR PEDIDO")) }, { s("EXCLUIDO"), false } });
        };
        const auto line = [&](qint64 order, int number, const char* suffix, bool deleted) {
            insert("COMPRAS_PEDIDO_ITENS", "ID_PEDIDO_COMPRA_ITEM",
                { { s("ID_PEDIDO_COMPRA"), order }, { s("NUM_ITEM"), number }, { s("ID_EMPRESA"), m_company },
                    { s("ID_ITEM"), item(s(prefix) + s(suffix)) }, { s("EXCLUIDO"), deleted } });
        };
        const qint64 chosen = order();
        // The live and the deleted line have different item numbers, so they remain two distinct
        // lines of the same order.
        line(chosen, 1, "-SIM", false);
        line(chosen, 2, "-LEX", true);
        // A second order with a live line, which shows whether the report really is limited to the
        // chosen document.
        line(order(), 1, "-NAO", false);
        m_document = double(chosen);
    }

    // Two items; the chosen one is kept in m_document.
    void chosenItem(const char* prefix)
    {
        // Keeps the id of the item that must be printed; the second item exists only to be left
        // out.
        m_document = double(item(s(prefix) + s("-SIM")));
        item(s(prefix) + s("-NAO"));
    }

    // Two production orders of two items; the chosen order is kept in m_document.
    void chosenProductionOrder(const char* prefix)
    {
        // The order has no marker of its own and is recognised by its product. The id returned is
        // that of the order, which is what the request needs.
        const auto order = [&](const char* suffix) {
            return insert("ORDEM_PRODUCAO", "ID_OP", { { s("ID_ITEM"), item(s(prefix) + s(suffix)) }, { s("EXCLUIDO"), false } });
        };
        m_document = double(order("-SIM"));
        order("-NAO");
    }

    // Two technical sheets, numbered by hand so the printed number tells them apart; the chosen
    // one is kept in m_document.
    void chosenSheet(int chosen)
    {
        // For 86001 this inserts sheets 86001 and 86002; the case then looks for the first and
        // rejects the second. The chosen numbers must lie at least two apart between cases and
        // must not occur in other printed text.
        for (const int number : { chosen, chosen + 1 })
            db().execute(s("INSERT INTO Ficha_Tecnica (N_Ficha) VALUES (?)"), { number });
        m_document = chosen;
    }

    // Runs the key with the print flag and gives the text of every page it printed.
    QString printed(const ReportRequest& request)
    {
        // Without this, a run that printed nothing would leave the previous key's PDF in place and
        // its text would be examined instead.
        QFile::remove(pdf());
        const ReportRunResult result = ReportLauncher::instance().run(request);
        // Not fatal, so the table goes on with the next key after a report that did not print.
        EXPECT_EQ(result, ReportRunResult::Printed);
        // The pages are joined by a line break, so a marker is found on any page but cannot be
        // formed across two of them.
        return testing_support::pdfPageTexts(pdf()).join(QLatin1Char('\n'));
    }

    // Declared first and so destroyed last: the database is still there while the other members
    // are taken down.
    testing_support::TestSession m_session;
    // Collects the messages that would otherwise be shown; the end of the test turns each of them
    // into a failure.
    platform::ScopedDialogs m_dialogs;
    QTemporaryDir m_output;
    // Both company ids are set in SetUp, before a fixture can use them.
    qint64 m_company = 0;
    qint64 m_otherCompany = 0;
    // The record a key of one document prints, set by its fixture.
    double m_document = 0;
};

// For reports that take neither dates nor a record.
const auto none = [](ReportRequest&) {};
// Both ends belong to the period. The fixtures place rows on 1 January, 31 January and 1 February
// to hold the reports to that.
const auto january = [](ReportRequest& r) {
    r.startDate = QDate(2024, 1, 1);
    r.endDate = QDate(2024, 1, 31);
};

// A single test for the whole table, so the definitions and the database are set up once. The
// price is that cases see each other's rows, which is why each has a number in its markers.
TEST_F(ReportKeysTest, EveryKeyPrintsTheRowsItSelectsAndNoOthers)
{
    // Captures the fixture, not the value: m_document is read when the case runs, after its rows
    // exist, and not while the table is being built.
    const auto document = [this](ReportRequest& r) { r.documentId = m_document; };
    // The same id in the other request field. Item sheets, production orders and technical sheets
    // use this one; quotations, purchase orders and certificates use documentId.
    const auto record = [this](ReportRequest& r) { r.recordId = m_document; };
    // Sets only the start date, for the report that has a cut-off day and no period.
    const auto cutOff = [](ReportRequest& r) { r.startDate = QDate(2024, 1, 1); };
    const std::vector<KeyCase> cases = {
        { "Cadastro_de_Produtos", none,
            [this] {
                // This item and its deleted twin stay in the database for the cases that follow,
                // whose own markers keep them apart.
                item(s("K01-SIM"));
                item(s("K01-NAO"), true);
            },
            { "K01-SIM" }, { "K01-NAO" } },
        { "Cotacao_Cambial", none,
            [this] {
                // The structured binding gives the marker and the deleted flag; date and rates are
                // the same, so the flag alone decides.
                for (const auto& [currency, deleted] : { std::pair { "K02-SIM", false }, std::pair { "K02-NAO", true } })
                    insert("COTACAO_CAMBIAL", "ID_COT_CAMBIAL",
                        { { s("Moeda"), s(currency) }, { s("Data"), QDate(2024, 5, 2) }, { s("Valor_Compra"), number("5.1") },
                            { s("Valor_Venda"), number("5.2") }, { s("EXCLUIDO"), deleted } });
            },
            { "K02-SIM" }, { "K02-NAO" } },
        { "Participantes", none,
            [this] {
                entity(s("K03-SIM"));
                entity(s("K03-NAO"), true);
            },
            { "K03-SIM" }, { "K03-NAO" } },
        { "Entidades_Ordenado_Cidade", none,
            [this] {
                // The entity has no address, so the report ordered by city must also print
                // participants without one.
                entity(s("K04-SIM"));
                entity(s("K04-NAO"), true);
            },
            { "K04-SIM" }, { "K04-NAO" } },
        { "Centro_de_Custo", none,
            [this] {
                // The next case, TESTE, has an empty fixture and expects these same two texts, so
                // it must stay after this one.
                insert("CCUSTO", "ID_CCusto", { { s("Descricao"), s("K05-SIM") }, { s("EXCLUIDO"), false } });
                insert("CCUSTO", "ID_CCusto", { { s("Descricao"), s("K05-NAO") }, { s("EXCLUIDO"), true } });
            },
            { "K05-SIM" }, { "K05-NAO" } },
        { "TESTE", none, [] {}, { "K05-SIM" }, { "K05-NAO" } },
        { "Formas_de_Pagamento", none,
            [this] {
                insert("FORMA_PGTO", "ID_FORMA_PGTO", { { s("Descricao"), s("K07-SIM") }, { s("Parcelas"), 2 }, { s("EXCLUIDO"), false } });
                insert("FORMA_PGTO", "ID_FORMA_PGTO", { { s("Descricao"), s("K07-NAO") }, { s("Parcelas"), 2 }, { s("EXCLUIDO"), true } });
            },
            { "K07-SIM" }, { "K07-NAO" } },
        { "Termos_Fiscais", none,
            [this] {
                // Only the name is filled in, which is also the text looked for.
                insert("TERMOS_FISCAIS", "ID_TERMO_FISCAL", { { s("NOME"), s("K08-SIM") }, { s("EXCLUIDO"), false } });
                insert("TERMOS_FISCAIS", "ID_TERMO_FISCAL", { { s("NOME"), s("K08-NAO") }, { s("EXCLUIDO"), true } });
            },
            { "K08-SIM" }, { "K08-NAO" } },
        { "Saldo_Depositos", none,
            [this] {
                // The same product and quantity in a deposit of each company; the report must keep
                // to the logged one.
                balance(s("K09-SIM"), m_company);
                balance(s("K09-NAO"), m_otherCompany);
            },
            { "K09-SIM" }, { "K09-NAO" } },
        { "Saldo_Depositos_Depositos", none,
            [this] {
                balance(s("K10-SIM"), m_company);
                balance(s("K10-NAO"), m_otherCompany);
            },
            { "K10-SIM" }, { "K10-NAO" } },
        { "Saldo_Depositos_Depositos_Valorizado", none,
            [this] {
                // No cost or price is given for the product, so the valued report must print a
                // balance even when it has no value to show.
                balance(s("K11-SIM"), m_company);
                balance(s("K11-NAO"), m_otherCompany);
            },
            { "K11-SIM" }, { "K11-NAO" } },
        { "Saldo_Depositos_Valorizado_Servicos", none,
            [this] {
                balance(s("K12-SIM"), m_company);
                balance(s("K12-NAO"), m_otherCompany);
            },
            { "K12-SIM" }, { "K12-NAO" } },
        { "Necessidade_Estoques_MRP_PRODUTO", none,
            [this] {
                // The part is shared by both products and is not itself expected in either list.
                const qint64 part = item(s("K13-PECA"));
                // Available stock is 3 less 0 reserved. Against a minimum of 10 the product is
                // short by 7 and is listed; against a minimum of 2 there is enough and it is not.
                for (const auto& [marker, minimum] : { std::pair { "K13-SIM", "10" }, std::pair { "K13-NAO", "2" } }) {
                    const qint64 product = item(s(marker), false,
                        { { s("Calcular_MRP"), true }, { s("Estoque_Min"), number(minimum) }, { s("Estoque_Atual"), number("3") },
                            { s("Estoque_Reservado"), number("0") } });
                    // Both products get a structure line, since this report covers items that are
                    // made from parts. The raw material case, K70, expects the opposite.
                    insert("ITEM_ESTRUTURA", "ID_ITEM_ESTRUTURA",
                        { { s("ID_ITEM"), product }, { s("ID_ITEM_PRODUTO"), part }, { s("Quantidade"), number("1") },
                            { s("EXCLUIDO"), false } });
                }
            },
            { "K13-SIM" }, { "K13-NAO" } },
        { "Lista_Precos_Produto", none,
            [this] {
                // Both lists are live and have the same price, so the company of the list is what
                // separates them.
                priceList(s("K15-SIM"), m_company);
                priceList(s("K15-NAO"), m_otherCompany);
            },
            { "K15-SIM" }, { "K15-NAO" } },
        { "Lista_Precos_Cliente", none,
            [this] {
                priceList(s("K16-SIM"), m_company);
                priceList(s("K16-NAO"), m_otherCompany);
            },
            { "K16-SIM" }, { "K16-NAO" } },
        { "Pedido_Vendas_Clientes_Atendidos", none,
            [this] {
                // Three orders of the same day: one to print, one of the other company and one of
                // the logged company that was cancelled.
                for (const auto& [marker, company, cancelled] : { std::tuple { "K17-SIM", m_company, false },
                         std::tuple { "K17-NAO", m_otherCompany, false }, std::tuple { "K17-CAN", m_company, true } })
                    insert("PEDIDO_VENDA", "ID_PEDIDO_VENDA",
                        { { s("ID_EMPRESA"), company }, { s("ID_ENTIDADE"), entity(s(marker)) }, { s("Data_Pedido"), QDate(2024, 1, 10) },
                            { s("CANCELADO"), cancelled }, { s("ENCERRADO"), false }, { s("EXCLUIDO"), false } });
            },
            { "K17-SIM" }, { "K17-NAO", "K17-CAN" } },
        { "Status_Cliente", none,
            [this] {
                entity(s("K18-SIM"));
                entity(s("K18-NAO"), true);
            },
            { "K18-SIM" }, { "K18-NAO" } },
        { "Follow_Up", none,
            [this] {
                // Three follow-ups to test two conditions separately: the second fails on the
                // company and the third on the deleted flag.
                insert("ORCAMENTO_FOLLOWUP", "ID_ORCAMENTO_FOLLOWUP",
                    { { s("ID_EMPRESA"), m_company }, { s("ID_ENTIDADE"), entity(s("K19-SIM")) }, { s("EXCLUIDO"), false } });
                insert("ORCAMENTO_FOLLOWUP", "ID_ORCAMENTO_FOLLOWUP",
                    { { s("ID_EMPRESA"), m_otherCompany }, { s("ID_ENTIDADE"), entity(s("K19-NAO")) }, { s("EXCLUIDO"), false } });
                insert("ORCAMENTO_FOLLOWUP", "ID_ORCAMENTO_FOLLOWUP",
                    { { s("ID_EMPRESA"), m_company }, { s("ID_ENTIDADE"), entity(s("K19-EXC")) }, { s("EXCLUIDO"), true } });
            },
            { "K19-SIM" }, { "K19-NAO", "K19-EXC" } },
        { "Custo_Produto", none,
            [this] {
                item(s("K20-SIM"));
                item(s("K20-NAO"), true);
            },
            { "K20-SIM" }, { "K20-NAO" } },
        { "Cadastro_Maquinas", none,
            [this] {
                // The marker is the machine's description; the second machine differs in company
                // alone.
                insert("MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO",
                    { { s("Descricaco_Maq_Equip"), s("K21-SIM") }, { s("ID_EMPRESA"), m_company }, { s("EXCLUIDO"), false } });
                insert("MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO",
                    { { s("Descricaco_Maq_Equip"), s("K21-NAO") }, { s("ID_EMPRESA"), m_otherCompany }, { s("EXCLUIDO"), false } });
            },
            { "K21-SIM" }, { "K21-NAO" } },
        { "Cadastro_Maquinas_Paradas_Indicador", none,
            [this] {
                // Machine and stop are given the same company, so the result does not depend on
                // which of the two the report reads.
                for (const auto& [marker, company] : { std::pair { "K22-SIM", m_company }, std::pair { "K22-NAO", m_otherCompany } }) {
                    const qint64 machine = insert("MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO",
                        { { s("Descricaco_Maq_Equip"), s(marker) }, { s("ID_EMPRESA"), company }, { s("EXCLUIDO"), false } });
                    // The stop is dated February although other cases use January: this key takes
                    // no dates and must print it regardless.
                    insert("MAQUINAS_EQUIPAMENTOS_MANUTENCAO", "ID_MAQUINA_EQUIPAMENTO_MANUTENCAO",
                        { { s("ID_MAQUINA_EQUIPAMENTO"), machine }, { s("ID_EMPRESA"), company }, { s("Data_Parada"), QDate(2024, 2, 1) },
                            { s("EXCLUIDO"), false } });
                }
            },
            { "K22-SIM" }, { "K22-NAO" } },
        { "Lista_Mestra", none, [this] { routedAndNot("K23"); }, { "K23-SIM" }, { "K23-NAO" } },
        { "Lista_Mestra_Cliente", none, [this] { routedAndNot("K24"); }, { "K24-SIM" }, { "K24-NAO" } },
        { "Plenejamento_Producao", none,
            [this] {
                // The client is the same for both orders, so only the product of the planning row
                // can show the marker.
                for (const auto& [marker, company] : { std::pair { "K25-SIM", m_company }, std::pair { "K25-NAO", m_otherCompany } }) {
                    const qint64 order = insert("PEDIDO_VENDA", "ID_PEDIDO_VENDA",
                        { { s("ID_EMPRESA"), company }, { s("ID_ENTIDADE"), entity(s("CLIENTE PCP")) }, { s("CANCELADO"), false },
                            { s("ENCERRADO"), false }, { s("EXCLUIDO"), false } });
                    // The planning row has no company of its own here. The report has to reach it
                    // through the sales order.
                    insert("PCP", "ID_PCP",
                        { { s("ID_PEDIDO_VENDA"), order }, { s("NUM_ITEM"), 1 }, { s("ID_ITEM"), item(s(marker)) },
                            { s("Quantidade"), number("4") }, { s("Prazo_Entrega"), QDate(2024, 3, 1) }, { s("EXCLUIDO"), false } });
                }
            },
            { "K25-SIM" }, { "K25-NAO" } },
        { "Mapa_ContasContabeis_Clientes", none,
            [this] {
                // The -NAO row is deleted and the -OUT row belongs to the other company, so each
                // misses by a single condition.
                for (const auto& [marker, company, deleted] : { std::tuple { "K26-SIM", m_company, false },
                         std::tuple { "K26-NAO", m_company, true }, std::tuple { "K26-OUT", m_otherCompany, false } })
                    insert("PLANO_DE_CONTAS_MAPA", "ID_MAPA_CONTAS",
                        { { s("ID_EMPRESA"), company }, { s("ID_ENTIDADE"), entity(s(marker)) }, { s("Cliente"), true },
                            { s("EXCLUIDO"), deleted } });
            },
            { "K26-SIM" }, { "K26-NAO", "K26-OUT" } },
        { "Pedido_Vendas_Atrasados_Grupo_Produto", none,
            [this] {
                // Ten ordered and three delivered leave 7 open, and the default due date of 20
                // January 2024 is past, so the line is late.
                orderLine(s("K27-SIM"), m_company, QDate(2024, 1, 10), "3");
                // Delivered in full: 10 - 10 = 0 open, so it is not late, although its due date is
                // the same.
                orderLine(s("K27-NAO"), m_company, QDate(2024, 1, 10), "10");
                orderLine(s("K27-OUT"), m_otherCompany, QDate(2024, 1, 10), "3");
                // Open like the first line but due in 30 days. The date is counted from today
                // because lateness depends on the day the test runs; a fixed date would one day be
                // in the past.
                orderLine(s("K27-FUT"), m_company, QDate(2024, 1, 10), "3", QDate::currentDate().addDays(30));
            },
            { "K27-SIM" }, { "K27-NAO", "K27-OUT", "K27-FUT" } },
        { "Pedido_Vendas_Valor", january,
            [this] {
                // Ordered on the last day of the period. The order date is what this report
                // filters by, as the next line, ordered one day later, shows.
                orderLine(s("K28-SIM"), m_company, QDate(2024, 1, 31), "3");
                orderLine(s("K28-NAO"), m_company, QDate(2024, 2, 1), "3");
                orderLine(s("K28-OUT"), m_otherCompany, QDate(2024, 1, 10), "3");
                // In the period and of the right company, but delivered in full, so nothing of its
                // value is still open.
                orderLine(s("K28-ENT"), m_company, QDate(2024, 1, 10), "10");
            },
            { "K28-SIM" }, { "K28-NAO", "K28-OUT", "K28-ENT" } },
        { "NFes_Recebidas_IMPOSTOS", january, [this] { purchasesByIssue("K29"); }, { "K29-SIM" }, { "K29-NAO", "K29-OUT" } },
        { "Produtos_Comprados_Ordenado_Produtos", january, [this] { purchasesByIssue("K30"); }, { "K30-SIM" }, { "K30-NAO", "K30-OUT" } },
        { "Produtos_Comprados_Ordenado_Fornecedor", january, [this] { purchasesByIssue("K31"); }, { "K31-SIM" }, { "K31-NAO", "K31-OUT" } },
        { "Produtos_Comprados_Ordenado_Acumulo_Compras", january, [this] { purchasesByIssue("K32"); }, { "K32-SIM" },
            { "K32-NAO", "K32-OUT" } },
        { "Produtos_Comprados_Ordenado_CentroCusto", january, [this] { purchasesByIssue("K33"); }, { "K33-SIM" },
            { "K33-NAO", "K33-OUT" } },
        { "NFes_Recebidas_Agrupadas_Data_Entrada", january, [this] { purchasesByEntry("K34"); }, { "K34-SIM" },
            { "K34-NAO", "K34-OUT", "K34-EXC" } },
        { "NFes_Recebidas_Agrupadas_Data_Entrada_PedCompra", january, [this] { purchasesByEntry("K35"); }, { "K35-SIM" },
            { "K35-NAO", "K35-OUT", "K35-EXC" } },
        { "Pedido_Compras_Ordenados_FORNECEDOR", january, [this] { purchaseOrderLines("K36"); }, { "K36-SIM" },
            { "K36-NAO", "K36-OUT", "K36-EXC" } },
        { "Pedido_Compras_Ordenados_PRODUTO", january, [this] { purchaseOrderLines("K37"); }, { "K37-SIM" },
            { "K37-NAO", "K37-OUT", "K37-EXC" } },
        { "Requisicoes", january,
            [this] {
                // The first row falls on the first day of the period and the second one day after
                // its end. The other two lie inside and fail on company and on the deleted flag.
                for (const auto& [marker, company, deleted, created] : { std::tuple { "K38-SIM", m_company, false, QDate(2024, 1, 1) },
                         std::tuple { "K38-NAO", m_company, false, QDate(2024, 2, 1) },
                         std::tuple { "K38-OUT", m_otherCompany, false, QDate(2024, 1, 9) },
                         std::tuple { "K38-EXC", m_company, true, QDate(2024, 1, 9) } })
                    insert("COMPRAS_REQUISICAO", "ID_REQUISICAO",
                        { { s("ID_EMPRESA"), company }, { s("ID_ITEM"), item(s(marker)) }, { s("DATA_CADASTRO"), created },
                            { s("EXCLUIDO"), deleted } });
            },
            { "K38-SIM" }, { "K38-NAO", "K38-OUT", "K38-EXC" } },
        { "Movimentacao_Financeira", january, [this] { titles("K39"); }, { "K39-SIM", "K39-PAG", "K39-ZER" },
            { "K39-NAO", "K39-OUT", "K39-EXC" } },
        { "Movimentacao_Financeira_Consolidado", january, [this] { titles("K40"); }, { "K40-SIM", "K40-OUT", "K40-PAG", "K40-ZER" },
            { "K40-NAO", "K40-EXC" } },
        { "BI_Lucratividade", january, [this] { titles("K41"); }, { "K41-SIM", "K41-PAG", "K41-ZER" },
            { "K41-NAO", "K41-OUT", "K41-EXC" } },
        { "BI_Centro_Custo", january, [this] { titles("K42"); }, { "K42-SIM", "K42-PAG", "K42-ZER" }, { "K42-NAO", "K42-OUT", "K42-EXC" } },
        { "Movimentacao_Financeira_Agrupado_Data_CCusto", january, [this] { titles("K43"); }, { "K43-SIM", "K43-ZER" },
            { "K43-NAO", "K43-OUT", "K43-EXC", "K43-PAG" } },
        { "Movimentacao_Financeira_Agrupado_Data_CCusto_Consolidado", january, [this] { titles("K44"); },
            { "K44-SIM", "K44-OUT", "K44-ZER" }, { "K44-NAO", "K44-EXC", "K44-PAG" } },
        { "Movimentacao_Financeira_Agrupado_Banco", january, [this] { titles("K45"); }, { "K45-SIM" },
            { "K45-NAO", "K45-OUT", "K45-EXC", "K45-PAG", "K45-ZER" } },
        { "Movimentacao_Financeira_Atrasados_Participante", january, [this] { titles("K46"); }, { "K46-SIM" },
            { "K46-NAO", "K46-OUT", "K46-EXC", "K46-PAG", "K46-ZER" } },
        { "Movimentacao_Financeira_Agrupado_Data_Lancamento", january, [this] { titles("K47"); }, { "K47-SIM", "K47-ZER" },
            { "K47-NAO", "K47-OUT", "K47-EXC", "K47-PAG" } },
        { "Movimentacao_Financeira_Agrupado_Participante_Painel", january, [this] { titles("K48"); }, { "K48-SIM", "K48-ZER" },
            { "K48-NAO", "K48-OUT", "K48-EXC", "K48-PAG" } },
        { "Movimentacao_Financeira_Faturamento_Grupo_Mensal_X_Anual", january, [this] { titles("K49"); }, { "K49-SIM" },
            { "K49-NAO", "K49-OUT", "K49-EXC", "K49-PAG", "K49-ZER" } },
        { "BI_Vendas_Clientes", january, [this] { salesOrders("K50"); }, { "K50-SIM" }, { "K50-NAO", "K50-OUT", "K50-EXC" } },
        { "BI_Vendas_Clientes_Valor", january, [this] { salesOrders("K51"); }, { "K51-SIM" }, { "K51-NAO", "K51-OUT", "K51-EXC" } },
        { "Orcamento_Status", january, [this] { quotations("K52"); }, { "K52-SIM" }, { "K52-NAO", "K52-EXC" } },
        { "Orcamento_Status_Item", january, [this] { quotations("K53"); }, { "K53-SIM" }, { "K53-NAO", "K53-EXC" } },
        { "Orcamento_Status_Vendedor", january, [this] { quotations("K54"); }, { "K54-SIM" }, { "K54-NAO", "K54-EXC" } },
        { "Orcamento_Status_Agrupado_Status", january, [this] { quotations("K55"); }, { "K55-SIM" }, { "K55-NAO", "K55-EXC" } },
        { "OP_LANCAMENTOS_PRODUTO", january, [this] { postings("K56"); }, { "K56-SIM" }, { "K56-NAO", "K56-EXC" } },
        { "OP_LANCAMENTOS_DIA", january, [this] { postings("K57"); }, { "K57-SIM" }, { "K57-NAO", "K57-EXC" } },
        { "OP_LANCAMENTOS_PRODUTO_OPERADOR", january, [this] { postings("K58"); }, { "K58-SIM" }, { "K58-NAO", "K58-EXC" } },
        { "OP_LANCAMENTOS_PRODUTO_OPERADOR_SINTETICO", january, [this] { postings("K59"); }, { "K59-SIM" }, { "K59-NAO", "K59-EXC" } },
        { "OP_LANCAMENTOS_PRODUTO_REFUGO_RESUMO", january, [this] { postings("K60"); }, { "K60-SIM" }, { "K60-NAO", "K60-EXC" } },
        { "Cadastro_Maquinas_Paradas", january,
            [this] {
                // Two machines of the logged company, stopped on the last day of January and on
                // the first of February, so the date of the stop decides and not the machine.
                for (const auto& [marker, stopped] :
                    { std::pair { "K61-SIM", QDate(2024, 1, 31) }, std::pair { "K61-NAO", QDate(2024, 2, 1) } }) {
                    const qint64 machine = insert("MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO",
                        { { s("Descricaco_Maq_Equip"), s(marker) }, { s("ID_EMPRESA"), m_company }, { s("EXCLUIDO"), false } });
                    insert("MAQUINAS_EQUIPAMENTOS_MANUTENCAO", "ID_MAQUINA_EQUIPAMENTO_MANUTENCAO",
                        { { s("ID_MAQUINA_EQUIPAMENTO"), machine }, { s("ID_EMPRESA"), m_company }, { s("Data_Parada"), stopped },
                            { s("EXCLUIDO"), false } });
                }
            },
            { "K61-SIM" }, { "K61-NAO" } },
        { "Vales_Por_Cliente_Mes_Produto", january, [this] { vouchers("K62"); }, { "K62-SIM" },
            { "K62-NAO", "K62-OUT", "K62-EXC", "K62-LIN" } },
        { "Vales_Por_Cliente_Produto", january, [this] { vouchers("K63"); }, { "K63-SIM" },
            { "K63-NAO", "K63-OUT", "K63-EXC", "K63-LIN" } },
        { "Vales_Agrupado_Cidade_Produto", january, [this] { vouchers("K64"); }, { "K64-SIM" },
            { "K64-NAO", "K64-OUT", "K64-EXC", "K64-LIN" } },
        { "Vales_Por_Produto", january, [this] { vouchers("K65"); }, { "K65-SIM" }, { "K65-NAO", "K65-OUT", "K65-EXC", "K65-LIN" } },
        { "Vales_Lista_Corrida_NumVale", january, [this] { vouchers("K66"); }, { "K66-SIM" },
            { "K66-NAO", "K66-OUT", "K66-EXC", "K66-LIN" } },
        { "Movimentacao_Financeira_PorDataBaixa", january, [this] { settlements("K67"); }, { "K67-SIM", "K67-PAG", "K67-ZER" },
            { "K67-NAO", "K67-OUT", "K67-EXC", "K67-MEX", "K67-CAN" } },
        { "Movimentacao_Financeira_Agrupado_Participante_Baixas", january, [this] { settlements("K68"); }, { "K68-SIM", "K68-ZER" },
            { "K68-NAO", "K68-OUT", "K68-EXC", "K68-PAG", "K68-MEX", "K68-CAN" } },
        { "Movimentacao_Financeira_Agrupado_Participante_Baixas_Parcial", january, [this] { settlements("K69"); }, { "K69-SIM" },
            { "K69-NAO", "K69-OUT", "K69-EXC", "K69-PAG", "K69-ZER", "K69-MEX", "K69-CAN" } },
        { "Fluxo_De_Caixa", january,
            [this] {
                // This report prints balances and no names, so the values themselves serve as
                // markers. Each must be unique, and it is looked for as printed: 4321.09 becomes
                // 4.321,09, with a dot for thousands and a comma for decimals.
                for (const auto& [value, company, day, deleted] : { std::tuple { "4321.09", m_company, QDate(2024, 1, 31), false },
                         std::tuple { "8765.43", m_company, QDate(2024, 2, 1), false },
                         std::tuple { "5678.12", m_otherCompany, QDate(2024, 1, 10), false },
                         std::tuple { "2468.13", m_company, QDate(2024, 1, 10), true } })
                    insert("C_PAGAR_RECEBER_MOV_SALDOS", "ID_MOV_SALDOS",
                        { { s("ID_EMPRESA"), company }, { s("DATA_SALDO"), day }, { s("VALOR_SALDO"), number(value) },
                            { s("LANCAMENTO_MANUAL"), false }, { s("EXCLUIDO"), deleted } });
            },
            { "4.321,09" }, { "8.765,43", "5.678,12", "2.468,13" } },
        { "Necessidade_Estoques_MRP_MATERIAPRIMA", none,
            [this] {
                // Used only as the component of K70-EST below. It has no MRP settings, and its
                // marker is not checked.
                const qint64 part = item(s("K70-PECA"));
                // The minimum and the deleted flag vary while stock stays at 3 with nothing
                // reserved: a minimum of 10 makes the item short, a minimum of 2 does not.
                const auto stocked = [&](const char* marker, const char* minimum, bool deleted) {
                    return item(s(marker), deleted,
                        { { s("Calcular_MRP"), true }, { s("Estoque_Min"), number(minimum) }, { s("Estoque_Atual"), number("3") },
                            { s("Estoque_Reservado"), number("0") } });
                };
                stocked("K70-SIM", "10", false);
                stocked("K70-NAO", "2", false);
                stocked("K70-EXC", "10", true);
                // K70-EST is short just like K70-SIM, but it has a structure of its own, so it is
                // a product and not raw material and must be left out.
                insert("ITEM_ESTRUTURA", "ID_ITEM_ESTRUTURA",
                    { { s("ID_ITEM"), stocked("K70-EST", "10", false) }, { s("ID_ITEM_PRODUTO"), part }, { s("Quantidade"), number("1") },
                        { s("EXCLUIDO"), false } });
            },
            { "K70-SIM" }, { "K70-NAO", "K70-EXC", "K70-EST" } },
        { "Orcamento", document, [this] { quotationDocument("K71"); }, { "K71-SIM" }, { "K71-LEX", "K71-NAO" } },
        { "OrcamentoSimples", document, [this] { quotationDocument("K72"); }, { "K72-SIM" }, { "K72-LEX", "K72-NAO" } },
        { "Orcamento_Gerencial", document, [this] { quotationDocument("K73"); }, { "K73-SIM" }, { "K73-LEX", "K73-NAO" } },
        { "PedidoOrcamento", document, [this] { quotationDocument("K74"); }, { "K74-SIM" }, { "K74-LEX", "K74-NAO" } },
        { "Dash_Cliente_Vendas", document,
            [this] {
                // Here the document is a client: the dashboard is asked for one entity, and the
                // second must not appear.
                m_document = double(entity(s("K75-SIM")));
                entity(s("K75-NAO"));
            },
            { "K75-SIM" }, { "K75-NAO" } },
        { "Pedido_Compras", document, [this] { purchaseOrderDocument("K76"); }, { "K76-SIM" }, { "K76-LEX", "K76-NAO" } },
        { "Pedido_Compras_Interno", document, [this] { purchaseOrderDocument("K77"); }, { "K77-SIM" }, { "K77-LEX", "K77-NAO" } },
        { "Clientes_Sem_Orcamento", cutOff,
            [this] {
                // A client without any quotation, the simplest one to be listed.
                entity(s("K78-SIM"));
                // A client counts as having none when its quotation is older than the cut-off (31
                // December) or belongs to the other company. A quotation on the cut-off day
                // itself, 1 January, removes the client from the list.
                for (const auto& [client, company, created] :
                    { std::tuple { "K78-ANT", m_company, QDate(2023, 12, 31) }, std::tuple { "K78-NAO", m_company, QDate(2024, 1, 1) },
                        std::tuple { "K78-OUT", m_otherCompany, QDate(2024, 1, 10) } })
                    insert("ORCAMENTO", "ID_ORCAMENTO",
                        { { s("ID_EMPRESA"), company }, { s("ID_ENTIDADE"), entity(s(client)) }, { s("DATA_CADASTRO"), created },
                            { s("EXCLUIDO"), false } });
            },
            { "K78-SIM", "K78-ANT", "K78-OUT" }, { "K78-NAO" } },
        { "FichaTecnicaItem", record, [this] { chosenItem("K79"); }, { "K79-SIM" }, { "K79-NAO" } },
        { "FichaTecnicaItemProcesso", record, [this] { chosenItem("K80"); }, { "K80-SIM" }, { "K80-NAO" } },
        { "Ficha_Tecnica_Estrutura_Valorizado", record, [this] { chosenItem("K81"); }, { "K81-SIM" }, { "K81-NAO" } },
        { "OF_SR", record, [this] { chosenProductionOrder("K82"); }, { "K82-SIM" }, { "K82-NAO" } },
        { "OF_BORRACHA", record, [this] { chosenProductionOrder("K83"); }, { "K83-SIM" }, { "K83-NAO" } },
        { "OF_INSPECAO", record, [this] { chosenProductionOrder("K84"); }, { "K84-SIM" }, { "K84-NAO" } },
        { "Certificado_Qualidade", document,
            [this] {
                // Both certificates are for the same product name, so the certificate number is
                // the text that tells them apart.
                const auto certificate = [&](const char* number) {
                    return insert("CERTIFICADO_MATERIAL", "ID_Certificado",
                        { { s("ID_EMPRESA"), m_company }, { s("Numero_Certificado"), s(number) }, { s("ID_ITEM"), item(s("PRODUTO K85")) },
                            { s("EXCLUIDO"), false } });
                };
                // The line's marker sits in the value found, not in a name, so the check reaches
                // down to the measured results.
                const auto line = [&](qint64 certificate, int number, const char* found, bool deleted) {
                    insert("CERTIFICADO_MATERIAL_ITENS", "ID_CERTIFICADO_ITEM",
                        { { s("ID_CERTIFICADO"), certificate }, { s("Item"), number }, { s("Encontrado"), s(found) },
                            { s("EXCLUIDO"), deleted } });
                };
                const qint64 chosen = certificate("K85-SIM");
                line(chosen, 1, "K85-LIN", false);
                // A deleted line of the chosen certificate. The document id would let it through,
                // so only its own flag keeps it out.
                line(chosen, 2, "K85-LEX", true);
                // The other certificate is rejected twice, by its number and by the text of its
                // line.
                line(certificate("K85-NAO"), 1, "K85-OUT", false);
                m_document = double(chosen);
            },
            { "K85-SIM", "K85-LIN" }, { "K85-LEX", "K85-NAO", "K85-OUT" } },
        { "FichaTecnica_Reacao_Prensa", record, [this] { chosenSheet(86001); }, { "86001" }, { "86002" } },
        { "FichaTecnica_Reacao_Injetora", record, [this] { chosenSheet(87001); }, { "87001" }, { "87002" } },
        { "FichaTecnica_Revisao", record, [this] { chosenSheet(88001); }, { "88001" }, { "88002" } },
        { "FichaTecnicaCompostos", record, [this] { chosenSheet(89001); }, { "89001" }, { "89002" } },
    };
    for (const KeyCase& c : cases) {
        // Adds the key to every failure below; without it a message would give only the marker.
        SCOPED_TRACE(c.key);
        // Has to run before c.arguments, which may read the m_document value set here.
        c.fixture();
        ReportRequest request;
        request.key = s(c.key);
        // Asks for printing straight away, so the launcher uses the PDF printer from SetUp and
        // returns Printed.
        request.print = true;
        c.arguments(request);
        const QString text = printed(request);
        // The search is for plain substrings, so a marker also counts when the page prints it
        // inside a longer text such as "CLIENTE K27-SIM".
        for (const char* wanted : c.selected)
            EXPECT_TRUE(text.contains(s(wanted))) << wanted;
        for (const char* other : c.leftOut)
            EXPECT_FALSE(text.contains(s(other))) << other;
    }
    // No key may raise a dialog. The messages gather over the whole table and are reported here at
    // the end, so they come without the key that caused them.
    for (const auto& m : m_dialogs->messages())
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
}

} // namespace
