// The account search over a chart of 20,000 accounts on SQLite and (when QUINTARA_PG_HOST
// names a server) PostgreSQL: the login's fill (first 30 by name, with the count) and a search
// for a text anywhere in the names with no row limit. Target: each under 100 ms. The counter
// ratio_vs_raw compares each with the bare query.
#include "finance/ChartOfAccountsSearch.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kAccounts = 20000;
constexpr qint64 kEmpresa = 1;

void fillChart(platform::Database& db)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < kAccounts; ++i) {
        // Two companies, so the company filter has work to do.
        rows.push_back({u"%1.%2.%3"_s.arg(i % 9 + 1).arg(i % 97).arg(i), u"CONTA %1 FORNECEDOR %2"_s.arg(i).arg(i % 500),
            QString::number(i), i % 2 + 1, false});
    }
    platform::Transaction transaction(db);
    db.insertRows(u"PLANO_DE_CONTAS"_s, {u"Conta_Contabil"_s, u"DESCRICAO"_s, u"CONTA_REDUZIDA"_s, u"ID_EMPRESA"_s, u"EXCLUIDO"_s}, rows);
    transaction.commit();
}

// rawFilter: the end of the bare query after the company, where %1 stands for the engine's
// match of DESCRICAO against the pattern in rawParams.
void run(benchmark::State& state, platform::Engine engine, const finance::AccountSearch& search, const QString& rawFilter,
         const QVariantList& rawParams)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    fillChart(db);
    database.analyze();
    const QString rawSql = u"SELECT ID_PLANO_DE_CONTA, DESCRICAO, Conta_Contabil, CONTA_REDUZIDA FROM PLANO_DE_CONTAS"
                           " WHERE EXCLUIDO = FALSE AND ID_EMPRESA = ?"_s
        + QString(rawFilter).replace(u"%1"_s, db.dialect().asciiCaseInsensitiveMatch.arg(u"DESCRICAO"_s));
    double routine = 0;
    double raw = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto rows = finance::PLANO_CONTAS_PESQUISA(db, search);
        benchmark::DoNotOptimize(finance::MOSTRAR_QTDE_REGISTROS(db, search.idEmpresa));
        routine += static_cast<double>(timer.nsecsElapsed());
        found = rows.size();

        state.PauseTiming();
        timer.restart();
        {
            platform::Query q = db.select(rawSql, rawParams);
            int n = 0;
            while (q.next())
                ++n;
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(db.scalar(u"SELECT COUNT(*) FROM PLANO_DE_CONTAS WHERE EXCLUIDO = FALSE AND ID_EMPRESA = ?"_s, {kEmpresa}));
        }
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(found);
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

void BM_AccountSearchLoginFill(benchmark::State& state, platform::Engine engine)
{
    run(state, engine, {.idEmpresa = kEmpresa, .limit = 30}, u" ORDER BY DESCRICAO LIMIT 30"_s, {kEmpresa});
}

void BM_AccountSearchTextAnywhere(benchmark::State& state, platform::Engine engine)
{
    run(state, engine, {.idEmpresa = kEmpresa, .text = u"fornecedor 12"_s}, u" AND %1 ORDER BY DESCRICAO"_s,
        {kEmpresa, u"%fornecedor 12%"_s});
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_AccountSearchLoginFill", engine).c_str(), BM_AccountSearchLoginFill, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_AccountSearchTextAnywhere", engine).c_str(), BM_AccountSearchTextAnywhere,
                                     engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
