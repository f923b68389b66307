// The database layer against the raw SQLite C API on the same kind of file: 100,000 rows
// inserted in one transaction, then read back into the same types (a 64-bit key, a text and
// an exact decimal). Prints the ratios layer / raw; the layer should stay within 1.3x of the
// raw reads and 2x of the raw inserts.
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int rowCount = 100000;
const char* createSql = "CREATE TABLE BENCH (ID INTEGER PRIMARY KEY, Nome VARCHAR(60), Valor NUMERIC(18,2))";

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString filePath(const char* name)
{
    return folder().filePath(QString::fromLatin1(name));
}

std::unique_ptr<platform::Database> openLayer(const QString& file)
{
    platform::ConnectionSettings settings;
    settings.database = file;
    return platform::Database::open(settings);
}

QString nameOf(int i)
{
    return QStringLiteral("Item %1").arg(i);
}

void BM_LayerInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(filePath("layer.db"));
        auto db = openLayer(filePath("layer.db"));
        db->executeUnprepared(QString::fromLatin1(createSql));
        state.ResumeTiming();
        platform::Transaction transaction(*db);
        for (int i = 1; i <= rowCount; ++i)
            db->execute(QStringLiteral("INSERT INTO BENCH (ID, Nome, Valor) VALUES (?, ?, ?)"),
                {i, nameOf(i), QVariant::fromValue(platform::Decimal::fromCents(i * 7))});
        transaction.commit();
    }
}

// Through the insert helper: the generated key returned, every value checked against the
// column's declaration.
void BM_LayerInsertHelper(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(filePath("helper.db"));
        auto db = openLayer(filePath("helper.db"));
        db->executeUnprepared(QString::fromLatin1(createSql));
        state.ResumeTiming();
        platform::Transaction transaction(*db);
        for (int i = 1; i <= rowCount; ++i)
            db->insert(QStringLiteral("BENCH"), QStringLiteral("ID"),
                {{QStringLiteral("Nome"), nameOf(i)}, {QStringLiteral("Valor"), QVariant::fromValue(platform::Decimal::fromCents(i * 7))}});
        transaction.commit();
    }
}

void BM_RawInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray file = filePath("raw.db").toUtf8();
        QFile::remove(filePath("raw.db"));
        sqlite3* db = nullptr;
        sqlite3_open(file.constData(), &db);
        sqlite3_exec(db, createSql, nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO BENCH (ID, Nome, Valor) VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (int i = 1; i <= rowCount; ++i) {
            const QByteArray name = nameOf(i).toUtf8();
            const QByteArray value = platform::Decimal::fromCents(i * 7).toSql().toUtf8();
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

void BM_LayerRead(benchmark::State& state)
{
    auto db = openLayer(filePath("raw.db"));
    for (auto _ : state) {
        qint64 ids = 0;
        qsizetype characters = 0;
        platform::Decimal total;
        platform::Query query = db->select(QStringLiteral("SELECT ID, Nome, Valor FROM BENCH"));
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
    const QByteArray file = filePath("raw.db").toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open(file.constData(), &db);
    for (auto _ : state) {
        qint64 ids = 0;
        qsizetype characters = 0;
        platform::Decimal total;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT ID, Nome, Valor FROM BENCH", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            ids += sqlite3_column_int64(select, 0);
            characters += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)), sqlite3_column_bytes(select, 1)).size();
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

// Order matters: the raw insert writes the file both readers use.
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_LayerInsert)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_LayerInsertHelper)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LayerRead)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps each benchmark's best CPU time per iteration over its repetitions to print the
// ratios at the end: on a shared machine the wall-clock time measures the other users as
// much as the code, and the best repetition the code alone.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Iteration) {
                const auto known = times.find(name);
                if (known == times.end() || time < known->second)
                    times[name] = time;
            } else if (run.aggregate_name == "median") {
                // Under --benchmark_report_aggregates_only the single runs never arrive.
                medians[name] = time;
            }
        }
    }
    double timeOf(const std::string& name) const
    {
        if (const auto best = times.find(name); best != times.end())
            return best->second;
        const auto median = medians.find(name);
        return median != medians.end() ? median->second : 0.0;
    }
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* layer, const char* raw) {
        const double l = reporter.timeOf(layer);
        const double r = reporter.timeOf(raw);
        return l > 0 && r > 0 ? l / r : 0.0;
    };
    std::printf("\ninsert ratio (layer / raw SQLite): %.2f (target: at most 2.00)\n", ratio("BM_LayerInsert", "BM_RawInsert"));
    std::printf("insert helper ratio (layer / raw SQLite): %.2f (target: at most 1.50)\n", ratio("BM_LayerInsertHelper", "BM_RawInsert"));
    std::printf("read ratio   (layer / raw SQLite): %.2f (target: at most 1.30)\n", ratio("BM_LayerRead", "BM_RawRead"));
    benchmark::Shutdown();
    return 0;
}
