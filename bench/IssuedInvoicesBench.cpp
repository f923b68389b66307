// The issued-invoices list of a company with 20,000 invoices on SQLite and (when
// QUINTARA_PG_HOST names a server) PostgreSQL, whole and searched by name. Target: under 1 s
// for the whole list. The counter vs_query compares the routine with the bare query of the
// same rows.
#include "invoicing/IssuedInvoices.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Fills one database per engine and search, then in each iteration times the issued-invoices
// routine and, right after it, a hand-written statement for the same company and text. Both
// durations go into parallel vectors, from which the shared ratio helper sets the counters. The
// library's own clock is not paused between the halves, so the time it reports spans both.
constexpr int kInvoices = 20000;
constexpr int kCustomers = 500;
constexpr qint64 kCompany = 1;

// One company's invoices, each with one item, spread over the customers, and as many invoices
// of another company.
void fillInvoices(platform::Database& db)
{
    platform::Transaction transaction(db);
    // Customers go in one at a time because the key each insert returns is needed for the invoices
    // below.
    std::vector<qint64> customers;
    for (int i = 0; i < kCustomers; ++i)
        customers.push_back(db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            {{u"RazaoSocial"_s, u"CLIENTE %1 INDUSTRIA E COMERCIO LTDA"_s.arg(i)},
             {u"CNPJ"_s, u"%1"_s.arg(11222333000100LL + i)}, {u"EXCLUIDO"_s, false}}));
    std::vector<QVariantList> invoices;
    // Even i belongs to company 1 and odd i to company 2, and both number from 1: i = 0 and 1 give
    // number 1 in each, i = 39,999 gives number 20,000 in company 2. As 500 is even, company 1
    // meets only the customers of even index, 80 invoices each.
    for (int i = 0; i < 2 * kInvoices; ++i)
        invoices.push_back({kCompany + i % 2, i / 2 + 1, customers[static_cast<std::size_t>(i) % customers.size()], false,
                            QDate(2024, 1, 1).addDays(i % 365), QVariant::fromValue(platform::Decimal::fromCents(100000 + i))});
    db.insertRows(u"NOTA_FISCAL_SAIDA"_s,
                  {u"ID_EMPRESA"_s, u"NUMERO_NFe"_s, u"ID_ENTIDADE_CLIENTE"_s, u"EXCLUIDO"_s, u"DATA_EMISSAO"_s, u"TT_VALOR_NOTA"_s},
                  invoices);
    // Reads the invoices back from the table, so it has to follow their insert.
    db.execute(u"INSERT INTO NOTA_FISCAL_SAIDA_ITENS (ID_NOTA_FISCAL_SAIDA, EXCLUIDO) SELECT ID_NOTA_FISCAL_SAIDA, ? FROM NOTA_FISCAL_SAIDA"_s,
               {false});
    transaction.commit();
}

void listIssued(benchmark::State& state, platform::Engine engine, const QString& text)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    fillInvoices(db);
    database.analyze();
    // The inner arg puts the column into the dialect's match pattern, the outer one puts that into
    // the statement. The pattern must bring the third placeholder, since three values are bound
    // below.
    const QString bareSql = u"SELECT * FROM CON_NF_SAIDA_DASHBOARD WHERE EXCLUIDO = ? AND ID_EMPRESA = ? AND %1"
                            " ORDER BY NUMERO_NFe DESC"_s.arg(db.dialect().asciiCaseInsensitiveMatch.arg(u"RazaoSocial"_s));
    std::vector<double> times;
    std::vector<double> queryTimes;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const auto listed = invoicing::issuedInvoices(
            db, {.company = kCompany, .text = text, .search = invoicing::IssuedInvoiceSearch::RazaoSocial, .upToKey = std::nullopt});
        times.push_back(bench::milliseconds(std::chrono::steady_clock::now() - start));
        rows = listed.size();

        start = std::chrono::steady_clock::now();
        platform::Query bare = db.select(bareSql, {false, kCompany, u"%"_s + text + u"%"_s});
        // Steps through the whole result but reads one column per row, so the comparison is with
        // little more than the fetching.
        while (bare.next())
            benchmark::DoNotOptimize(bare.valueAt(0));
        queryTimes.push_back(bench::milliseconds(std::chrono::steady_clock::now() - start));
    }
    bench::setQueryRatioCounters(state, times, queryTimes, static_cast<int>(rows));
}

void BM_IssuedInvoicesWhole(benchmark::State& state, platform::Engine engine)
{
    listIssued(state, engine, QString());
}

void BM_IssuedInvoicesByName(benchmark::State& state, platform::Engine engine)
{
    // Lower case against names stored in capitals. Company 1 has 55 customers whose number starts
    // with 1 (10 to 18 and 100 to 198, even ones), hence 4,400 such invoices.
    listIssued(state, engine, u"cliente 1"_s);
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        // A fixed iteration count spares the library's trial calls with growing counts, each of
        // which would fill a database again.
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_IssuedInvoicesWhole", engine).c_str(), BM_IssuedInvoicesWhole, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_IssuedInvoicesByName", engine).c_str(), BM_IssuedInvoicesByName, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
