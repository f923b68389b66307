// Stock postings on SQLite: 10,000 postings of 100 items into one warehouse in one
// transaction, each changing a balance and writing its movement row. Target: under 1 s.
#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "schema/SchemaCatalog.h"

#include "BenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPostings = 10000;
constexpr int kItems = 100;

void BM_StockPostingsInOneTransaction(benchmark::State& state)
{
    QTemporaryDir folder;
    platform::ConnectionSettings settings;
    settings.database = folder.filePath(QStringLiteral("bench.db"));
    auto db = platform::Database::open(settings);
    platform::SchemaMigrator(*db, schema::allSchemaSteps()).migrate();

    const qint64 warehouse = db->insert(QStringLiteral("ESTOQUE_DEPOSITOS"), QStringLiteral("ID_ESTOQUE_DEPOSITO"),
        { { QStringLiteral("Nome_Deposito"), QStringLiteral("Principal") } });
    std::vector<qint64> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back(db->insert(
            QStringLiteral("ITEM"), QStringLiteral("ID_ITEM"), { { QStringLiteral("COD_INT_ITEM"), QStringLiteral("BENCH-%1").arg(i) } }));

    const common::StockPostingAuthor author { QDate(2024, 6, 3), QStringLiteral("BENCH") };
    const platform::Decimal quantity = *platform::Decimal::fromSql(u"1.5");
    for (auto _ : state) {
        platform::Transaction transaction(*db);
        for (int i = 0; i < kPostings; ++i)
            common::MOVIMENTA_ESTOQUE(*db, author, warehouse, items[static_cast<std::size_t>(i % kItems)], quantity,
                i % 3 == 0 ? common::StockDirection::Out : common::StockDirection::In, { .idNotaFiscalEntrada = i });
        transaction.commit();
    }
    state.counters["postings"] = kPostings;
}

BENCHMARK(BM_StockPostingsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
