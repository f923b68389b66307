// Opening the NCM register over the official list (10,515 live codes) on SQLite: from
// creating the window to its list holding every code and painted. Target: under 300 ms.
// vs_query: the window against running its list query and reading every column directly.
#include "BenchDatabase.h"
#include "BenchTiming.h"

#include "common/Configuration.h"
#include "common/Session.h"
#include "fiscal/ui/Form_NCM.h"
#include "platform/widgets/ListView.h"

#include "BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// Times how long the NCM window takes from construction to a painted list, on a session built over
// a SQLite bench database. Each iteration opens a new window, hands its own elapsed time to the
// library, then destroys the window and runs the bare query on the session's database for
// comparison. The session is made current before the first window is created and withdrawn after
// the last.
constexpr int kOfficialCodes = 10515;

using bench::milliseconds;

// The list query alone, every column read as the list reads it.
double rawQuery(platform::Database& db)
{
    const auto start = std::chrono::steady_clock::now();
    platform::Query rows = db.select(u"SELECT * FROM NCM WHERE EXCLUIDO = ? ORDER BY NCM"_s, {false});
    qint64 read = 0;
    while (rows.next()) {
        benchmark::DoNotOptimize(rows.int64(u"ID_NCM"_s));
        benchmark::DoNotOptimize(rows.text(u"NCM"_s));
        benchmark::DoNotOptimize(rows.text(u"ALIAS"_s));
        benchmark::DoNotOptimize(rows.text(u"DESCRI_NCM"_s));
        benchmark::DoNotOptimize(rows.decimal(u"ALIQUOTA_TEC"_s));
        benchmark::DoNotOptimize(rows.decimal(u"ALIQUOTA_IPI"_s));
        ++read;
    }
    benchmark::DoNotOptimize(read);
    return milliseconds(std::chrono::steady_clock::now() - start);
}

void BM_FormNcmOpensWithTheOfficialCodes(benchmark::State& state)
{
    bench::BenchDatabase database(platform::Engine::Sqlite);
    // The session takes over the connection, so later queries go through session.database() rather
    // than through database.
    common::Session session(common::LE_CONFIGURACAO(database.folder()), database.takeConnection(), database.folder());
    session.INICIA_GLOBAIS();
    common::setCurrentSession(&session);

    std::vector<double> windowTimes;
    std::vector<double> queryTimes;
    int rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<fiscal::Form_NCM>();
        window->show();
        auto* list = window->findChild<platform::ListView*>(u"lstv_NCM"_s);
        // The loop does not return to an event loop, so repaint() is used to paint at once where
        // update() would only queue a request.
        list->viewport()->repaint();
        const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
        // SetIterationTime expects seconds: 250 ms is passed as 0.25.
        state.SetIterationTime(elapsed / 1000.0);
        windowTimes.push_back(elapsed);
        rows = list->rowCount();
        state.PauseTiming();
        // The window is destroyed after its time was taken, so closing it is not part of the
        // measure.
        window.reset();
        queryTimes.push_back(rawQuery(session.database()));
        state.ResumeTiming();
    }
    // The current session points to a local object, so it is cleared before that object goes away.
    common::setCurrentSession(nullptr);
    bench::setQueryRatioCounters(state, windowTimes, queryTimes, rows);
    if (rows != kOfficialCodes)
        state.SkipWithError("the list does not hold the official NCM codes");
}

BENCHMARK(BM_FormNcmOpensWithTheOfficialCodes)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
