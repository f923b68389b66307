// Creating the whole database on SQLite and (when QUINTARA_PG_HOST names a server)
// PostgreSQL: every table, view and index with the reference rows (states, cities, CFOP, NCM,
// tax codes). Target: under 2 s on SQLite.
#include "platform/data/Database.h"
#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void createFullSchema(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine, bench::BenchDatabase::Contents::Empty);
    const platform::SchemaSteps steps = schema::allSchemaSteps();
    for (auto _ : state) {
        state.PauseTiming();
        database.recreateEmpty();
        state.ResumeTiming();
        platform::SchemaMigrator(database.db(), steps).migrate();
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        const char* name = engine == platform::Engine::Sqlite ? "BM_CreateFullSchemaOnSqlite" : "BM_CreateFullSchemaOnPostgres";
        benchmark::RegisterBenchmark(name, createFullSchema, engine)->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
