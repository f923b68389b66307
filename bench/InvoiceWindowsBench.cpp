// The invoice windows of a company with 100,000 invoices (500,000 items) on SQLite. Targets:
// the invoice window opens on the latest invoice and the issued-invoices list opens with its
// whole list each in under 1 s; a keystroke in the list's search refreshes it in under 100 ms.
// vs_query compares each with the bare statements underneath.
//
// The issued-invoices list, Debug build on the 8-core development machine under a load of 7
// to 24, medians (the list times count in the count of the rows read after the first page):
//   filled whole at once:                 full list 1,600-1,900 ms, keystroke 1,260-1,530 ms
//   first screenful, the rest as shown:   full list 42-111 ms, keystroke 46-94 ms
//   "INDÚSTRIA" typed (letters folded):   103 ms, worst 214 ms, matched per invoice;
//                                         59 ms, worst 68 ms, matched once per customer
//   sort by "Cliente" (reads every row):  1,375-1,406 ms before the masks were taken apart once
//                                         per thread and the rows moved, 1,032-1,092 ms after
#include "BenchDatabase.h"
#include "BenchTiming.h"

#include "common/Configuration.h"
#include "common/Session.h"
#include "invoicing/ui/Form_Consulta_NFe.h"
#include "invoicing/ui/Form_FATURAMENTO.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/WindowRegistry.h"

#include "BenchMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using bench::milliseconds;

constexpr int kInvoices = 100000;
constexpr int kItemsPerInvoice = 5;
constexpr int kCustomers = 1000;
constexpr qint64 kCompany = 1;

void fill(platform::Database& db)
{
    platform::Transaction transaction(db);
    std::vector<QVariantList> customers;
    for (int i = 0; i < kCustomers; ++i)
        customers.push_back({u"CLIENTE %1 INDUSTRIA E COMERCIO LTDA"_s.arg(i), u"%1"_s.arg(11222333000100LL + i), false});
    db.insertRows(u"ENTIDADE"_s, {u"RazaoSocial"_s, u"CNPJ"_s, u"EXCLUIDO"_s}, customers);
    const qint64 firstCustomer = db.scalar(u"SELECT MIN(ID_ENTIDADE) FROM ENTIDADE WHERE RazaoSocial LIKE 'CLIENTE %'"_s).toLongLong();
    std::vector<QVariantList> invoices;
    invoices.reserve(kInvoices);
    for (int i = 0; i < kInvoices; ++i)
        invoices.push_back({kCompany, i + 1, firstCustomer + i % kCustomers, false, QDate(2024, 1, 1).addDays(i % 365),
                            QVariant::fromValue(platform::Decimal::fromCents(100000 + i))});
    db.insertRows(u"NOTA_FISCAL_SAIDA"_s,
                  {u"ID_EMPRESA"_s, u"NUMERO_NFe"_s, u"ID_ENTIDADE_CLIENTE"_s, u"EXCLUIDO"_s, u"DATA_EMISSAO"_s, u"TT_VALOR_NOTA"_s},
                  invoices);
    for (int item = 0; item < kItemsPerInvoice; ++item)
        db.execute(u"INSERT INTO NOTA_FISCAL_SAIDA_ITENS (ID_NOTA_FISCAL_SAIDA, EXCLUIDO) SELECT ID_NOTA_FISCAL_SAIDA, ? FROM NOTA_FISCAL_SAIDA"_s,
                   {false});
    transaction.commit();
}

// One company's invoices behind a logged session, shared by the benchmarks of this run.
struct InvoiceSession {
    bench::BenchDatabase database { platform::Engine::Sqlite };
    std::unique_ptr<common::Session> session;
    // The windows' notices (a company without tax regime, say) are answered, never waited on.
    platform::ScopedDialogs dialogs;

    InvoiceSession()
    {
        fill(database.db());
        database.analyze();
        session = std::make_unique<common::Session>(common::LE_CONFIGURACAO(database.folder()), database.takeConnection(),
                                                    database.folder());
        session->INICIA_GLOBAIS();
        session->login.ID_EMPRESA_LOGADA = kCompany;
        session->login.USUARIO_LOGADO = u"BENCH"_s;
        common::setCurrentSession(session.get());
    }
    platform::Database& db() { return session->database(); }
};

InvoiceSession& invoiceSession()
{
    static InvoiceSession run;
    return run;
}

// Reads every row of a statement, as a list fill reads it.
double timeQuery(platform::Database& db, const QString& sql, const QVariantList& values)
{
    const auto start = std::chrono::steady_clock::now();
    platform::Query rows = db.select(sql, values);
    qint64 read = 0;
    while (rows.next()) {
        for (int column = 0; column < 4; ++column)
            benchmark::DoNotOptimize(rows.valueAt(column));
        ++read;
    }
    benchmark::DoNotOptimize(read);
    return milliseconds(std::chrono::steady_clock::now() - start);
}

// Times one step of a benchmark by hand and hands the time to it.
template <typename Step>
void timeStep(benchmark::State& state, std::vector<double>& times, Step&& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(elapsed / 1000.0);
    times.push_back(elapsed);
}

const QString kIssuedListQuery = u"SELECT * FROM CON_NF_SAIDA_DASHBOARD WHERE EXCLUIDO = ? AND ID_EMPRESA = ? AND RazaoSocial LIKE ?"
                                 " ORDER BY NUMERO_NFe DESC"_s;

// The issued-invoices list opened, shown and painted, the count of its rows read.
std::unique_ptr<invoicing::Form_Consulta_NFe> openIssuedList(desk::WindowRegistry& registry, platform::ListView*& list)
{
    auto window = std::make_unique<invoicing::Form_Consulta_NFe>(nullptr, &registry);
    window->show();
    list = window->findChild<platform::ListView*>(u"lstv_NFe_Emitidas"_s);
    // The count of the rows comes after the first screenful: counted in.
    QCoreApplication::processEvents();
    list->viewport()->repaint();
    return window;
}

// Closes the list window, untimed, and times the bare statement of the whole list beside it.
void closeAndTimeBareList(benchmark::State& state, std::unique_ptr<invoicing::Form_Consulta_NFe>& window,
                          std::vector<double>& queryTimes)
{
    state.PauseTiming();
    window.reset();
    queryTimes.push_back(timeQuery(invoiceSession().db(), kIssuedListQuery, {false, kCompany, u"%"_s}));
    state.ResumeTiming();
}

void BM_InvoiceWindowOpensOnTheLatestInvoice(benchmark::State& state)
{
    platform::Database& db = invoiceSession().db();
    std::vector<double> times;
    std::vector<double> queryTimes;
    for (auto _ : state) {
        std::unique_ptr<invoicing::Form_FATURAMENTO> window;
        timeStep(state, times, [&] {
            window = std::make_unique<invoicing::Form_FATURAMENTO>();
            window->show();
            QCoreApplication::processEvents();
        });
        state.PauseTiming();
        window.reset();
        const double header = timeQuery(db, u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"
                                             " ORDER BY NUMERO_NFe DESC LIMIT 1"_s, {kCompany, false});
        const double items = timeQuery(db, u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s,
                                       {kInvoices, false});
        queryTimes.push_back(header + items);
        state.ResumeTiming();
    }
    bench::setQueryRatioCounters(state, times, queryTimes, 1);
}

// The whole list opened; with a column, then sorted by a click on its header. Only the last
// step is timed.
void wholeIssuedList(benchmark::State& state, std::optional<int> sortColumn)
{
    invoiceSession();
    desk::WindowRegistry registry;
    std::vector<double> times;
    std::vector<double> queryTimes;
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<invoicing::Form_Consulta_NFe> window;
        platform::ListView* list = nullptr;
        if (!sortColumn) {
            timeStep(state, times, [&] { window = openIssuedList(registry, list); });
        } else {
            state.PauseTiming();
            window = openIssuedList(registry, list);
            state.ResumeTiming();
            timeStep(state, times, [&] {
                list->sortByColumn(*sortColumn, Qt::AscendingOrder);
                list->viewport()->repaint();
            });
        }
        rows = list->rowCount();
        closeAndTimeBareList(state, window, queryTimes);
    }
    bench::setQueryRatioCounters(state, times, queryTimes, rows);
    if (rows != kInvoices)
        state.SkipWithError("the list does not hold every invoice");
}

void BM_IssuedListOpensWithTheWholeList(benchmark::State& state)
{
    wholeIssuedList(state, std::nullopt);
}

// A click on the "Cliente" header: the list reads every row and sorts them itself.
void BM_IssuedListSortsByCustomer(benchmark::State& state)
{
    wholeIssuedList(state, 5);
}

// Typing "CLIENTE 12" one key at a time narrows the list; each key is one refresh.
void BM_IssuedListKeystroke(benchmark::State& state)
{
    platform::Database& db = invoiceSession().db();
    desk::WindowRegistry registry;
    invoicing::Form_Consulta_NFe window(nullptr, &registry);
    window.show();
    auto* search = window.findChild<QLineEdit*>(u"txt_pesquisa"_s);
    auto* list = window.findChild<platform::ListView*>(u"lstv_NFe_Emitidas"_s);
    const QString typed = u"CLIENTE 12"_s;
    std::vector<double> times;
    std::vector<double> queryTimes;
    int key = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (key == typed.size()) {
            search->clear();
            key = 0;
        }
        const QChar next = typed.at(key++);
        state.ResumeTiming();
        timeStep(state, times, [&] {
            QTest::keyClick(search, next.toLatin1());
            QCoreApplication::processEvents();
            list->viewport()->repaint();
        });
        state.PauseTiming();
        queryTimes.push_back(timeQuery(db, kIssuedListQuery, {false, kCompany, u"%"_s + typed.left(key) + u"%"_s}));
        state.ResumeTiming();
    }
    bench::setQueryRatioCounters(state, times, queryTimes, list->rowCount());
}

BENCHMARK(BM_InvoiceWindowOpensOnTheLatestInvoice)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssuedListOpensWithTheWholeList)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssuedListKeystroke)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssuedListSortsByCustomer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
