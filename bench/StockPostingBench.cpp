// Stock postings on SQLite and (when QUINTARA_PG_HOST names a server) PostgreSQL: 10,000 postings of 100 items into one warehouse in one
// transaction, each changing a balance and writing its movement row. Target: under 1 s.
#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// With 100 items, each one is posted to 100 times per iteration, so a posting mostly meets a
// balance that an earlier one has already changed.
constexpr int kPostings = 10000;
constexpr int kItems = 100;

// The warehouse, items, author and quantity are prepared before the loop, outside the measured
// time. Nothing is cleared between iterations, so the second and third add to the balances and
// movement rows the first one committed.
void BM_StockPostingsInOneTransaction(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();

    const qint64 warehouse = db.insert(QStringLiteral("ESTOQUE_DEPOSITOS"), QStringLiteral("ID_ESTOQUE_DEPOSITO"),
        { { QStringLiteral("Nome_Deposito"), QStringLiteral("Principal") } });
    std::vector<qint64> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back(db.insert(
            QStringLiteral("ITEM"), QStringLiteral("ID_ITEM"), { { QStringLiteral("COD_INT_ITEM"), QStringLiteral("BENCH-%1").arg(i) } }));

    const common::StockPostingAuthor author { QDate(2024, 6, 3), QStringLiteral("BENCH") };
    const platform::Decimal quantity = *platform::Decimal::fromSql(u"1.5");
    for (auto _ : state) {
        platform::Transaction transaction(db);
        // Items are taken in turn while every third posting goes out. As 100 leaves 1 when divided
        // by 3, an item's direction shifts on each round: item 0 goes out at i = 0, in at 100 and
        // 200, out again at 300. One iteration makes 3,334 postings out and 6,666 in.
        for (int i = 0; i < kPostings; ++i)
            common::MOVIMENTA_ESTOQUE(db, author, warehouse, items[static_cast<std::size_t>(i % kItems)], quantity,
                i % 3 == 0 ? common::StockDirection::Out : common::StockDirection::In, { .idNotaFiscalEntrada = i });
        // The commit lies inside the loop body, so its cost counts towards the measured time.
        transaction.commit();
    }
    state.counters["postings"] = kPostings;
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines())
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_StockPostingsInOneTransaction", engine).c_str(),
                                     BM_StockPostingsInOneTransaction, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
