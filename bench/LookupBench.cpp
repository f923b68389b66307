// Filling a combo box with every city of the country (5,571 rows) from SQLite and (when
// QUINTARA_PG_HOST names a server) PostgreSQL, as the partner window does for an address
// without a state. Target: under 50 ms.
#include "common/LookupRoutinesPlaces.h"
#include "common/ui/LookupCombo.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Kept between the runs on one engine: the benchmark is called again while its iteration
// count settles, and the schema takes longer to make than the fill to time.
std::unique_ptr<bench::BenchDatabase> kept;

platform::Database& databaseOn(platform::Engine engine)
{
    if (!kept || kept->db().engine() != engine) {
        kept.reset();
        kept = std::make_unique<bench::BenchDatabase>(engine);
    }
    return kept->db();
}

void BM_FillComboWithEveryCity(benchmark::State& state, platform::Engine engine)
{
    platform::Database& db = databaseOn(engine);
    platform::ComboBox combo;
    for (auto _ : state) {
        common::fillCombo(combo, db, common::lists::cidades({}));
        benchmark::DoNotOptimize(combo.count());
    }
    if (combo.count() != 5571)
        state.SkipWithError("the reference cities are missing");
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines())
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_FillComboWithEveryCity", engine).c_str(), BM_FillComboWithEveryCity,
                                     engine)
            ->Unit(benchmark::kMillisecond);
    return bench::runBenchmarks<QApplication>(argc, argv, true, [] { kept.reset(); });
}
