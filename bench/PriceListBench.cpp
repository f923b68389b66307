// Duplicating a price list of 10,000 items on SQLite and (when QUINTARA_PG_HOST names a
// server) PostgreSQL. Target: under 1 s. The counter ratio_vs_raw compares it with one bare
// INSERT ... SELECT of the same rows.
#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "sales/PriceListCopy.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Times DUPLICAR_LISTA_DE_PRECO on a list of 10,000 items against a bare copy made with one INSERT
// ... SELECT. Both start from the same source list in each iteration, so the rows to copy stay the
// same while the table grows. Their nanoseconds are summed apart and divided at the end.
constexpr int kRows = 10000;

void BM_DuplicatePriceList(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();

    const qint64 empresa = 1;
    const qint64 source = db.insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, { { u"ID_EMPRESA"_s, empresa }, { u"Nome_Lista"_s, u"Tabela"_s } });
    std::vector<QVariantList> rows;
    // Items are numbered 1 to 10,000 and priced from 10.00 to 109.99, one cent apart.
    for (int i = 0; i < kRows; ++i)
        rows.push_back({ source, empresa, i + 1, QVariant::fromValue(platform::Decimal::fromCents(1000 + i)), QDate(2025, 1, 1) });
    {
        platform::Transaction transaction(db);
        db.insertRows(u"LISTA_PRECO_ITENS"_s, { u"ID_LISTA_PRECO"_s, u"ID_EMPRESA"_s, u"ID_ITEM"_s, u"Valor_Unitario"_s, u"Dt_Vigencia"_s }, rows);
        transaction.commit();
    }
    database.analyze();

    const common::AuditStamp stamp { QDate(2024, 3, 15), QTime(14, 5), u"BENCH"_s };
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(sales::DUPLICAR_LISTA_DE_PRECO(db, stamp, empresa, source));
        routine += static_cast<double>(timer.nsecsElapsed());

        // This stops the library's clock only; the QElapsedTimer is independent of it and is
        // restarted for the bare copy.
        state.PauseTiming();
        timer.restart();
        {
            platform::Transaction transaction(db);
            const qint64 copy = db.insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, { { u"ID_EMPRESA"_s, empresa } });
            // The first parameter puts the new list's id in place of the source's, so the list row
            // has to be inserted before its items.
            db.execute(u"INSERT INTO LISTA_PRECO_ITENS (ID_LISTA_PRECO, ID_EMPRESA, ID_ITEM, Valor_Unitario, Dt_Vigencia) "
                       u"SELECT ?, ID_EMPRESA, ID_ITEM, Valor_Unitario, Dt_Vigencia FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ? AND EXCLUIDO = ?"_s,
                       { copy, source, false });
            // The commit falls inside the timed part, so its cost counts towards the bare copy.
            transaction.commit();
        }
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    // Both sums are in nanoseconds, so the units cancel: 60 ms against 20 ms gives 3. With no bare
    // copy measured the counter is 0 instead of a division by zero.
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines())
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_DuplicatePriceList", engine).c_str(), BM_DuplicatePriceList, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
