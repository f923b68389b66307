// Filling a combo box with every city of the country (5,571 rows) from SQLite, as the
// partner window does for an address without a state. Target: under 50 ms.
#include "common/LookupRoutinesPlaces.h"
#include "common/ui/LookupCombo.h"
#include "platform/data/Database.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/widgets/ComboBox.h"
#include "schema/SchemaCatalog.h"

#include "BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_FillComboWithEveryCity(benchmark::State& state)
{
    QTemporaryDir folder;
    platform::ConnectionSettings settings;
    settings.database = folder.filePath(QStringLiteral("bench.db"));
    auto db = platform::Database::open(settings);
    platform::SchemaMigrator(*db, schema::allSchemaSteps()).migrate();

    platform::ComboBox combo;
    for (auto _ : state) {
        common::fillCombo(combo, *db, common::lists::cidades({}));
        benchmark::DoNotOptimize(combo.count());
    }
    if (combo.count() != 5571)
        state.SkipWithError("the reference cities are missing");
}

BENCHMARK(BM_FillComboWithEveryCity)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
