// Creating the whole database on SQLite: every table, view and index with the reference rows
// (states, cities, CFOP, NCM, tax codes). Target: under 2 s.
#include "platform/data/Database.h"
#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include "BenchMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_CreateFullSchemaOnSqlite(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bench.db"));
    const platform::SchemaSteps steps = schema::allSchemaSteps();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        platform::ConnectionSettings settings;
        settings.database = file;
        state.ResumeTiming();
        auto db = platform::Database::open(settings);
        platform::SchemaMigrator(*db, steps).migrate();
    }
}

BENCHMARK(BM_CreateFullSchemaOnSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
