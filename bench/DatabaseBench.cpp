// The database layer against the raw engine API on the same database, the shared bench
// database of each engine: rows inserted in one transaction, each taking its generated key (on
// SQLite 100,000; on PostgreSQL, one round trip a row, 10,000), then on SQLite read back into
// the same types (a 64-bit key, a text and an exact decimal). The raw side is the SQLite C API
// and libpq with a prepared statement. Prints the ratios layer / raw; the layer should stay
// within 1.3x of the raw reads, 2x of the raw inserts and 1.5x through the insert helper.
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using platform::Engine;

// One round trip a row on PostgreSQL: fewer rows keep the run short.
int rowsOn(Engine engine)
{
    return engine == Engine::Sqlite ? 100000 : 10000;
}

std::map<Engine, std::unique_ptr<bench::BenchDatabase>> sharedDatabases;

platform::Database& layer(Engine engine)
{
    return sharedDatabases.at(engine)->db();
}

// An empty table before each run, as a new database had; the layer's and the raw API's are
// alike, and the readers read the raw one.
void freshTable(Engine engine, const char* table)
{
    platform::Database& db = layer(engine);
    db.executeUnprepared(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
    db.executeUnprepared(QStringLiteral("CREATE TABLE %1 (ID %2, Nome VARCHAR(60), Valor NUMERIC(18,2))")
                             .arg(QLatin1String(table), db.dialect().keyColumnType));
}

QString nameOf(int i)
{
    return QStringLiteral("Item %1").arg(i);
}

// The layer's plain statement: the same text as the raw one, bound values, no key asked for.
void layerInsert(benchmark::State& state, Engine engine)
{
    platform::Database& db = layer(engine);
    for (auto _ : state) {
        state.PauseTiming();
        freshTable(engine, "BENCH_LAYER");
        state.ResumeTiming();
        platform::Transaction transaction(db);
        for (int i = 1; i <= rowsOn(engine); ++i)
            db.execute(QStringLiteral("INSERT INTO BENCH_LAYER (Nome, Valor) VALUES (?, ?)"),
                { nameOf(i), QVariant::fromValue(platform::Decimal::fromCents(i * 7)) });
        transaction.commit();
    }
}

// Through the insert helper: the generated key returned, every value checked against the
// column's declaration.
void layerInsertHelper(benchmark::State& state, Engine engine)
{
    platform::Database& db = layer(engine);
    for (auto _ : state) {
        state.PauseTiming();
        freshTable(engine, "BENCH_LAYER");
        state.ResumeTiming();
        platform::Transaction transaction(db);
        qint64 keys = 0;
        for (int i = 1; i <= rowsOn(engine); ++i)
            keys += db.insert(QStringLiteral("BENCH_LAYER"), QStringLiteral("ID"),
                { { QStringLiteral("Nome"), nameOf(i) },
                    { QStringLiteral("Valor"), QVariant::fromValue(platform::Decimal::fromCents(i * 7)) } });
        transaction.commit();
        benchmark::DoNotOptimize(keys);
    }
}

// A raw connection to the layer's file, set up as the layer sets up its own (page cache,
// memory mapping, foreign keys), so that both sides read and write alike.
sqlite3* openRawSqlite()
{
    const platform::ConnectionSettings& settings = layer(Engine::Sqlite).settings();
    sqlite3* db = nullptr;
    sqlite3_open(settings.database.toUtf8().constData(), &db);
    const QByteArray setup = QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA cache_size = -%1; PRAGMA mmap_size = %2")
                                 .arg(qint64(settings.sqliteCacheMegabytes) * 1024)
                                 .arg(qint64(settings.sqliteMapMegabytes) * 1024 * 1024)
                                 .toUtf8();
    sqlite3_exec(db, setup.constData(), nullptr, nullptr, nullptr);
    return db;
}

// The C API with one prepared statement, each row's key taken from the connection.
void rawSqliteInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshTable(Engine::Sqlite, "BENCH_RAW");
        sqlite3* db = openRawSqlite();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO BENCH_RAW (Nome, Valor) VALUES (?, ?)", -1, &insert, nullptr);
        qint64 keys = 0;
        for (int i = 1; i <= rowsOn(Engine::Sqlite); ++i) {
            const QByteArray name = nameOf(i).toUtf8();
            const QByteArray value = platform::Decimal::fromCents(i * 7).toSql().toUtf8();
            sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            keys += sqlite3_last_insert_rowid(db);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        benchmark::DoNotOptimize(keys);
    }
}

// libpq with one prepared statement, each row's key returned by the insert.
void rawPostgresInsert(benchmark::State& state)
{
    const platform::ConnectionSettings& settings = layer(Engine::Postgres).settings();
    const QByteArray info = QStringLiteral("host='%1' port=%2 user='%3' password='%4' dbname='%5'")
                                .arg(settings.host)
                                .arg(settings.port)
                                .arg(settings.user, settings.password, settings.database)
                                .toUtf8();
    PGconn* db = PQconnectdb(info.constData());
    if (PQstatus(db) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(db));
        PQfinish(db);
        return;
    }
    const auto run = [&](const char* sql) { PQclear(PQexec(db, sql)); };
    for (auto _ : state) {
        state.PauseTiming();
        freshTable(Engine::Postgres, "BENCH_RAW");
        state.ResumeTiming();
        run("BEGIN");
        PQclear(PQprepare(db, "", "INSERT INTO BENCH_RAW (Nome, Valor) VALUES ($1, $2) RETURNING ID", 2, nullptr));
        qint64 keys = 0;
        for (int i = 1; i <= rowsOn(Engine::Postgres); ++i) {
            const QByteArray name = nameOf(i).toUtf8();
            const QByteArray value = platform::Decimal::fromCents(i * 7).toSql().toUtf8();
            const char* values[] = { name.constData(), value.constData() };
            PGresult* result = PQexecPrepared(db, "", 2, values, nullptr, nullptr, 0);
            if (PQresultStatus(result) != PGRES_TUPLES_OK)
                state.SkipWithError(PQresultErrorMessage(result));
            else
                keys += std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
            PQclear(result);
        }
        run("COMMIT");
        benchmark::DoNotOptimize(keys);
    }
    PQfinish(db);
}

void BM_LayerRead(benchmark::State& state)
{
    platform::Database& db = layer(Engine::Sqlite);
    for (auto _ : state) {
        qint64 ids = 0;
        qsizetype characters = 0;
        platform::Decimal total;
        platform::Query query = db.select(QStringLiteral("SELECT ID, Nome, Valor FROM BENCH_RAW"));
        while (query.next()) {
            ids += query.int64(QStringLiteral("ID"));
            characters += query.text(QStringLiteral("Nome")).size();
            total += query.decimal(QStringLiteral("Valor"));
        }
        benchmark::DoNotOptimize(ids);
        benchmark::DoNotOptimize(characters);
        benchmark::DoNotOptimize(total);
    }
}

// The same values in the same types, straight from the C API.
void BM_RawRead(benchmark::State& state)
{
    sqlite3* db = openRawSqlite();
    for (auto _ : state) {
        qint64 ids = 0;
        qsizetype characters = 0;
        platform::Decimal total;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT ID, Nome, Valor FROM BENCH_RAW", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            ids += sqlite3_column_int64(select, 0);
            characters
                += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)), sqlite3_column_bytes(select, 1)).size();
            // NUMERIC(18,2) holds whole amounts as integers and the others as doubles; the
            // cents are the double scaled and rounded, exact at up to 15 digits.
            if (sqlite3_column_type(select, 2) == SQLITE_INTEGER)
                total += platform::Decimal::fromInt(sqlite3_column_int64(select, 2));
            else
                total += platform::Decimal::fromUnscaled(std::llround(sqlite3_column_double(select, 2) * 100), 2);
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(ids);
        benchmark::DoNotOptimize(characters);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}

// Order matters: the raw SQLite insert writes the table both readers use.
void registerBenchmarks()
{
    for (const Engine engine : bench::BenchDatabase::engines()) {
        const auto name = [&](const char* benchmark) { return bench::BenchDatabase::nameOn(benchmark, engine); };
        for (benchmark::internal::Benchmark* registered :
            { engine == Engine::Sqlite ? benchmark::RegisterBenchmark(name("BM_RawInsert").c_str(), rawSqliteInsert)
                                       : benchmark::RegisterBenchmark(name("BM_RawInsert").c_str(), rawPostgresInsert),
                benchmark::RegisterBenchmark(name("BM_LayerInsert").c_str(), layerInsert, engine),
                benchmark::RegisterBenchmark(name("BM_LayerInsertHelper").c_str(), layerInsertHelper, engine) })
            registered->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
    }
    for (benchmark::internal::Benchmark* registered : { benchmark::RegisterBenchmark("BM_RawRead/sqlite", BM_RawRead),
             benchmark::RegisterBenchmark("BM_LayerRead/sqlite", BM_LayerRead) })
        registered->Unit(benchmark::kMillisecond)->Repetitions(5);
}

// Keeps each benchmark's median over its repetitions, and its best run, to print the ratios
// at the end. On SQLite the CPU time: on a shared machine the wall-clock time measures the
// other users as much as the code. On PostgreSQL the wall-clock time, since the client waits
// for the server on every row.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const bool waitsForServer = name.ends_with("/postgres");
            const double time = waitsForServer ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Iteration) {
                const auto known = best.find(name);
                if (known == best.end() || time < known->second)
                    best[name] = time;
            } else if (run.aggregate_name == "median") {
                // Under --benchmark_report_aggregates_only the single runs never arrive.
                medians[name] = time;
            }
        }
    }
    // The median, or the best run when the benchmark ran once.
    double timeOf(const std::string& name) const
    {
        if (const auto median = medians.find(name); median != medians.end())
            return median->second;
        const auto found = best.find(name);
        return found != best.end() ? found->second : 0.0;
    }
    std::map<std::string, double> best;
    std::map<std::string, double> medians;
};

void printRatio(const RatioReporter& reporter, const char* what, const std::string& layer, const std::string& raw, double target)
{
    const double l = reporter.timeOf(layer);
    const double r = reporter.timeOf(raw);
    if (l <= 0 || r <= 0)
        return;
    std::printf("%-38s layer %9.1f ms, raw %9.1f ms, ratio %.2f (target: at most %.2f)\n", what, l, r, l / r, target);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const Engine engine : bench::BenchDatabase::engines())
        sharedDatabases[engine] = std::make_unique<bench::BenchDatabase>(engine, bench::BenchDatabase::Contents::Empty);
    registerBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    sharedDatabases.clear();
    std::printf("\nMedians, layer beside raw:\n");
    for (const Engine engine : bench::BenchDatabase::engines()) {
        const auto name = [&](const char* benchmark) { return bench::BenchDatabase::nameOn(benchmark, engine); };
        const std::string engineName = platform::Dialect::forEngine(engine).name.toStdString();
        printRatio(reporter, ("insert, " + engineName).c_str(), name("BM_LayerInsert"), name("BM_RawInsert"), 2.0);
        printRatio(reporter, ("insert helper, " + engineName).c_str(), name("BM_LayerInsertHelper"), name("BM_RawInsert"), 1.5);
    }
    printRatio(reporter, "read, sqlite", "BM_LayerRead/sqlite", "BM_RawRead/sqlite", 1.3);
    benchmark::Shutdown();
    return 0;
}
