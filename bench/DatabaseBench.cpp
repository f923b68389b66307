// The database layer against the raw engine API on the same database, the shared bench
// database of each engine: rows inserted in one transaction, each taking its generated key (on
// SQLite 100,000; on PostgreSQL, one round trip a row, 10,000), then on SQLite read back into
// the same types (a 64-bit key, a text and an exact decimal). The raw side is the SQLite C API
// and libpq with a prepared statement; on PostgreSQL the insert helper and libpq also take
// turns by blocks of rows. Prints the ratios layer / raw of the medians and of the best runs;
// the layer should stay within 1.3x of the raw reads, 2x of the raw inserts and, through the
// insert helper, 1.5x on SQLite and 1.1x on PostgreSQL, where the round trip to the server is
// most of an insert. On PostgreSQL the layer and libpq also read the same result of 20,000 rows
// (a key, texts, amounts, quantities, dates) in turns into the same types; the layer should stay
// within 1.1x of libpq's reading.
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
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

qint64 helperInsert(platform::Database& db, int i)
{
    return db.insert(QStringLiteral("BENCH_LAYER"), QStringLiteral("ID"),
        { { QStringLiteral("Nome"), nameOf(i) }, { QStringLiteral("Valor"), QVariant::fromValue(platform::Decimal::fromCents(i * 7)) } });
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
            keys += helperInsert(db, i);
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

// A libpq connection to the layer's database inserting with one prepared statement, each row's
// key returned by the insert.
class RawPostgres {
public:
    RawPostgres()
    {
        const platform::ConnectionSettings& settings = layer(Engine::Postgres).settings();
        const QByteArray info = QStringLiteral("host='%1' port=%2 user='%3' password='%4' dbname='%5'")
                                    .arg(settings.host)
                                    .arg(settings.port)
                                    .arg(settings.user, settings.password, settings.database)
                                    .toUtf8();
        m_db = PQconnectdb(info.constData());
    }
    ~RawPostgres() { PQfinish(m_db); }
    RawPostgres(const RawPostgres&) = delete;
    RawPostgres& operator=(const RawPostgres&) = delete;

    // Empty when connected.
    std::string refusal() const { return PQstatus(m_db) == CONNECTION_OK ? std::string() : PQerrorMessage(m_db); }
    void begin()
    {
        PQclear(PQexec(m_db, "BEGIN"));
        PQclear(PQprepare(m_db, "", "INSERT INTO BENCH_RAW (Nome, Valor) VALUES ($1, $2) RETURNING ID", 2, nullptr));
    }
    // The new row's key, or 0 with the server's message.
    qint64 insert(int i, std::string& error)
    {
        const QByteArray name = nameOf(i).toUtf8();
        const QByteArray value = platform::Decimal::fromCents(i * 7).toSql().toUtf8();
        const char* values[] = { name.constData(), value.constData() };
        PGresult* result = PQexecPrepared(m_db, "", 2, values, nullptr, nullptr, 0);
        qint64 key = 0;
        if (PQresultStatus(result) == PGRES_TUPLES_OK)
            key = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
        else
            error = PQresultErrorMessage(result);
        PQclear(result);
        return key;
    }
    void commit() { PQclear(PQexec(m_db, "COMMIT")); }
    PGconn* handle() const { return m_db; }

private:
    PGconn* m_db = nullptr;
};

void rawPostgresInsert(benchmark::State& state)
{
    RawPostgres raw;
    if (const std::string refused = raw.refusal(); !refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        freshTable(Engine::Postgres, "BENCH_RAW");
        state.ResumeTiming();
        raw.begin();
        qint64 keys = 0;
        for (int i = 1; i <= rowsOn(Engine::Postgres); ++i)
            keys += raw.insert(i, error);
        raw.commit();
        benchmark::DoNotOptimize(keys);
    }
    if (!error.empty())
        state.SkipWithError(error.c_str());
}

// The insert helper and libpq taking turns by blocks of rows on the same server, each in its
// own transaction on its own table, which side goes first alternating: both meet the same load
// of the machine, which separate runs on a shared machine do not. The ratio is the median of
// the blocks' ratios.
void pairedPostgresInsert(benchmark::State& state)
{
    constexpr int blockRows = 250;
    RawPostgres raw;
    if (const std::string refused = raw.refusal(); !refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    platform::Database& db = layer(Engine::Postgres);
    std::string error;
    std::vector<double> ratios;
    double rawSeconds = 0;
    double helperSeconds = 0;
    qint64 keys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshTable(Engine::Postgres, "BENCH_RAW");
        freshTable(Engine::Postgres, "BENCH_LAYER");
        state.ResumeTiming();
        raw.begin();
        platform::Transaction transaction(db);
        for (int first = 1, block = 0; first <= rowsOn(Engine::Postgres); first += blockRows, ++block) {
            const auto timed = [&](bool helper) {
                const auto started = std::chrono::steady_clock::now();
                for (int i = first; i < first + blockRows; ++i)
                    keys += helper ? helperInsert(db, i) : raw.insert(i, error);
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            };
            const bool helperFirst = block % 2 == 1;
            const double firstTime = timed(helperFirst);
            const double secondTime = timed(!helperFirst);
            const double helperTime = helperFirst ? firstTime : secondTime;
            const double rawTime = helperFirst ? secondTime : firstTime;
            ratios.push_back(helperTime / rawTime);
            rawSeconds += rawTime;
            helperSeconds += helperTime;
        }
        transaction.commit();
        raw.commit();
    }
    benchmark::DoNotOptimize(keys);
    if (!error.empty())
        state.SkipWithError(error.c_str());
    std::nth_element(ratios.begin(), ratios.begin() + qsizetype(ratios.size() / 2), ratios.end());
    const double iterations = double(state.iterations());
    state.counters["helper_ms"] = helperSeconds * 1000 / iterations;
    state.counters["raw_ms"] = rawSeconds * 1000 / iterations;
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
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

// A result of thousands of rows of the kinds the program reads most (a key, texts, amounts and
// quantities, dates), made on the server at once.
constexpr int kReadRows = 20000;
const char* const kReadSelect = "SELECT ID, Nome, Valor, Quantidade, Data, Observacao FROM BENCH_READ ORDER BY ID";

void fillReadTable()
{
    platform::Database& db = layer(Engine::Postgres);
    db.executeUnprepared(QStringLiteral("DROP TABLE IF EXISTS BENCH_READ"));
    db.executeUnprepared(QStringLiteral("CREATE TABLE BENCH_READ (ID BIGINT PRIMARY KEY, Nome VARCHAR(60), Valor NUMERIC(18,2), "
                                        "Quantidade NUMERIC(15,4), Data DATE, Observacao VARCHAR(200))"));
    db.executeUnprepared(QStringLiteral("INSERT INTO BENCH_READ SELECT i, 'Item ' || i, (i * 7) / 100.0, (i % 997) / 8.0, "
                                        "DATE '2020-01-01' + (i % 2000), CASE WHEN i % 5 = 0 THEN NULL ELSE 'Observação do item ' || i END "
                                        "FROM generate_series(1, %1) AS i")
                             .arg(kReadRows));
}

// What a reader sums of the rows, so that neither side skips a value.
struct ReadSums {
    qint64 ids = 0;
    qsizetype characters = 0;
    platform::Decimal total;
    qint64 days = 0;
    friend bool operator==(const ReadSums& a, const ReadSums& b)
    {
        return a.ids == b.ids && a.characters == b.characters && a.total == b.total && a.days == b.days;
    }
};

// Through the layer as the program reads: by column name, in the program's types.
ReadSums layerReadPostgres()
{
    ReadSums sums;
    platform::Query query = layer(Engine::Postgres).select(QString::fromLatin1(kReadSelect));
    while (query.next()) {
        sums.ids += query.int64("ID");
        sums.characters += query.text("Nome").size() + query.text("Observacao").size();
        sums.total += query.decimal("Valor") + query.decimal("Quantidade");
        sums.days += query.date("Data").toJulianDay();
    }
    return sums;
}

// The same values in the same types straight from libpq: one prepared statement, each value
// taken from its text as the server sends it.
ReadSums rawReadPostgres(PGconn* pg, std::string& error)
{
    ReadSums sums;
    PGresult* result = PQexecPrepared(pg, "bench_read", 0, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        error = PQresultErrorMessage(result);
        PQclear(result);
        return sums;
    }
    const auto latin1 = [result](int row, int column) {
        return QString::fromLatin1(PQgetvalue(result, row, column), PQgetlength(result, row, column));
    };
    const auto utf8 = [result](int row, int column) {
        return PQgetisnull(result, row, column) ? QString()
                                                : QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
    };
    for (int row = 0, rows = PQntuples(result); row < rows; ++row) {
        sums.ids += std::strtoll(PQgetvalue(result, row, 0), nullptr, 10);
        sums.characters += utf8(row, 1).size() + utf8(row, 5).size();
        sums.total += platform::Decimal::fromSql(latin1(row, 2)).value_or(platform::Decimal())
            + platform::Decimal::fromSql(latin1(row, 3)).value_or(platform::Decimal());
        sums.days += QDate::fromString(latin1(row, 4), Qt::ISODate).toJulianDay();
    }
    PQclear(result);
    return sums;
}

// The layer and libpq reading the same result in turns, which side goes first alternating: both
// meet the same load of the machine. The ratio is the median of the pairs' ratios.
void pairedPostgresRead(benchmark::State& state)
{
    RawPostgres raw;
    if (const std::string refused = raw.refusal(); !refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    PQclear(PQprepare(raw.handle(), "bench_read", kReadSelect, 0, nullptr));
    std::string error;
    std::vector<double> ratios;
    double rawSeconds = 0;
    double layerSeconds = 0;
    bool alike = true;
    int pair = 0;
    for (auto _ : state) {
        ReadSums fromLayer;
        ReadSums fromRaw;
        const auto timed = [&](bool throughLayer) {
            const auto started = std::chrono::steady_clock::now();
            if (throughLayer)
                fromLayer = layerReadPostgres();
            else
                fromRaw = rawReadPostgres(raw.handle(), error);
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        const bool layerFirst = pair++ % 2 == 1;
        const double firstTime = timed(layerFirst);
        const double secondTime = timed(!layerFirst);
        const double layerTime = layerFirst ? firstTime : secondTime;
        const double rawTime = layerFirst ? secondTime : firstTime;
        ratios.push_back(layerTime / rawTime);
        layerSeconds += layerTime;
        rawSeconds += rawTime;
        alike = alike && fromLayer == fromRaw;
    }
    if (!error.empty())
        state.SkipWithError(error.c_str());
    else if (!alike)
        state.SkipWithError("the layer and libpq read different values");
    std::nth_element(ratios.begin(), ratios.begin() + qsizetype(ratios.size() / 2), ratios.end());
    const double iterations = double(state.iterations());
    state.counters["layer_ms"] = layerSeconds * 1000 / iterations;
    state.counters["raw_ms"] = rawSeconds * 1000 / iterations;
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

// The best repetition, reported as an aggregate so that it also comes under
// --benchmark_report_aggregates_only.
double least(const std::vector<double>& times)
{
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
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
            registered->Unit(benchmark::kMillisecond)
                ->Iterations(2)
                ->Repetitions(engine == Engine::Sqlite ? 3 : 5)
                ->ComputeStatistics("min", least);
        if (engine == Engine::Postgres) {
            benchmark::RegisterBenchmark(name("BM_LayerInsertHelperPaired").c_str(), pairedPostgresInsert)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(5);
            benchmark::RegisterBenchmark(name("BM_LayerReadPaired").c_str(), pairedPostgresRead)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20)
                ->Repetitions(5);
        }
    }
    for (benchmark::internal::Benchmark* registered : { benchmark::RegisterBenchmark("BM_RawRead/sqlite", BM_RawRead),
             benchmark::RegisterBenchmark("BM_LayerRead/sqlite", BM_LayerRead) })
        registered->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", least);
}

// Keeps each benchmark's median and best repetition to print the ratios at the end. On SQLite
// the CPU time: on a shared machine the wall-clock time measures the other users as much as
// the code. On PostgreSQL the wall-clock time, since the client waits for the server on every
// row; the best repetitions then compare the code with less of the other users in it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate)
                continue;
            const std::string name = run.run_name.function_name;
            const double time = name.ends_with("/postgres") ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            if (run.aggregate_name == "median") {
                medians[name] = time;
                for (const auto& [counter, value] : run.counters)
                    counterMedians[name + ' ' + counter] = value.value;
            } else if (run.aggregate_name == "min")
                best[name] = time;
        }
    }
    std::map<std::string, double> medians;
    std::map<std::string, double> best;
    std::map<std::string, double> counterMedians; // "name counter"
};

void printRatio(const RatioReporter& reporter, const char* what, const std::string& layer, const std::string& raw, double target)
{
    const auto timeOf = [](const std::map<std::string, double>& times, const std::string& name) {
        const auto found = times.find(name);
        return found != times.end() ? found->second : 0.0;
    };
    const double l = timeOf(reporter.medians, layer);
    const double r = timeOf(reporter.medians, raw);
    const double lBest = timeOf(reporter.best, layer);
    const double rBest = timeOf(reporter.best, raw);
    if (l <= 0 || r <= 0 || lBest <= 0 || rBest <= 0)
        return;
    std::printf("%-22s layer %8.1f ms, raw %8.1f ms, ratio %.2f (best runs: %.1f / %.1f ms, %.2f); target: at most %.2f\n", what, l, r,
        l / r, lBest, rBest, lBest / rBest, target);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const Engine engine : bench::BenchDatabase::engines())
        sharedDatabases[engine] = std::make_unique<bench::BenchDatabase>(engine, bench::BenchDatabase::Contents::Empty);
    if (bench::BenchDatabase::postgresConfigured())
        fillReadTable();
    registerBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    sharedDatabases.clear();
    std::printf("\nMedians, layer beside raw:\n");
    for (const Engine engine : bench::BenchDatabase::engines()) {
        const auto name = [&](const char* benchmark) { return bench::BenchDatabase::nameOn(benchmark, engine); };
        const std::string engineName = platform::Dialect::forEngine(engine).name.toStdString();
        printRatio(reporter, ("insert, " + engineName).c_str(), name("BM_LayerInsert"), name("BM_RawInsert"), 2.0);
        printRatio(reporter, ("insert helper, " + engineName).c_str(), name("BM_LayerInsertHelper"), name("BM_RawInsert"),
            engine == Engine::Postgres ? 1.1 : 1.5);
    }
    if (const auto paired = reporter.counterMedians.find("BM_LayerInsertHelperPaired/postgres ratio");
        paired != reporter.counterMedians.end())
        std::printf("%-22s layer %8.1f ms, raw %8.1f ms, ratio %.2f (median of the blocks' ratios); target: at most 1.10\n",
            "helper paired, postgres", reporter.counterMedians.at("BM_LayerInsertHelperPaired/postgres helper_ms"),
            reporter.counterMedians.at("BM_LayerInsertHelperPaired/postgres raw_ms"), paired->second);
    if (const auto paired = reporter.counterMedians.find("BM_LayerReadPaired/postgres ratio"); paired != reporter.counterMedians.end())
        std::printf("%-22s layer %8.1f ms, raw %8.1f ms, ratio %.2f (median of the pairs' ratios, %d rows); target: at most 1.10\n",
            "read, postgres", reporter.counterMedians.at("BM_LayerReadPaired/postgres layer_ms"),
            reporter.counterMedians.at("BM_LayerReadPaired/postgres raw_ms"), paired->second, kReadRows);
    printRatio(reporter, "read, sqlite", "BM_LayerRead/sqlite", "BM_RawRead/sqlite", 1.3);
    benchmark::Shutdown();
    return 0;
}
