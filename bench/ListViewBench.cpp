// What the count of a search costs the list on the thread that takes the keys: from the moment
// a count of N rows arrives until the list has taken it and painted, the time a key typed then
// would wait. BM_CountArrives: one list takes count after count, as a search window's list does;
// BM_CountArrivesInANewList: each count is the first of a list just shown. Beside it, the same count taken by
// the list's rows alone, without a view: vs_rows is the ratio of the medians.
#include "BenchMain.h"
#include "BenchTiming.h"

#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// Rows "Linha n" whose count is handed over when the bench says, as the counting thread would.
class CountedLater : public platform::ListRowSource {
public:
    using Answer = std::function<void(std::optional<qint64>)>;
    CountedLater(int rows, Answer* asked)
        : m_rows(rows)
        , m_asked(asked)
    {
    }
    ~CountedLater() override { *m_asked = nullptr; }

    qint64 count() override { return m_rows; }
    bool countElsewhere(Answer done) override
    {
        *m_asked = std::move(done);
        return true;
    }
    std::vector<platform::ListRow> rows(qint64 offset, int limit) override
    {
        std::vector<platform::ListRow> result;
        for (qint64 i = offset; i < std::min<qint64>(offset + limit, m_rows); ++i)
            result.push_back(platform::ListRow::of(i + 1, { u"Linha %1"_s.arg(i), u"%1,00"_s.arg(i % 1000) }));
        return result;
    }

private:
    int m_rows;
    Answer* m_asked;
};

// Hands the count over and returns how long this thread was held: the model's signals, the
// view's work on them and the events they left, up to a painted viewport.
// asked outlives the source, which clears it when it goes.
double timeCount(platform::ListModel& model, platform::ListView* view, int rows, CountedLater::Answer& asked)
{
    model.setSource(std::make_unique<CountedLater>(rows, &asked));
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    CountedLater::Answer done = std::move(asked);
    done(rows);
    if (view) {
        QCoreApplication::processEvents();
        view->viewport()->repaint();
    }
    return bench::milliseconds(std::chrono::steady_clock::now() - start);
}

std::unique_ptr<platform::ListView> shownList()
{
    auto view = std::make_unique<platform::ListView>();
    view->addColumn(u"Nome"_s, 300);
    view->addColumn(u"Valor"_s, 100);
    view->resize(600, 400);
    view->show();
    return view;
}

void countArrives(benchmark::State& state, bool newList)
{
    const int rows = static_cast<int>(state.range(0));
    std::unique_ptr<platform::ListView> view = shownList();
    platform::ListModel bare;
    bare.addColumn(u"Nome"_s);
    bare.addColumn(u"Valor"_s);

    CountedLater::Answer viewAsked;
    CountedLater::Answer bareAsked;
    std::vector<double> times;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        if (newList) {
            state.PauseTiming();
            view = shownList();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        const double elapsed = timeCount(*view->listModel(), view.get(), rows, viewAsked);
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);
        state.PauseTiming();
        bareTimes.push_back(timeCount(bare, nullptr, rows, bareAsked));
        state.ResumeTiming();
    }
    bench::setQueryRatioCounters(state, times, bareTimes, view->rowCount());
    state.counters.erase("vs_query");
    state.counters["rows_ms"] = bench::median(bareTimes);
    state.counters["vs_rows"] = bench::median(times) / std::max(bench::median(bareTimes), 0.001);
}

} // namespace

BENCHMARK_CAPTURE(countArrives, sameList, false)->Name("BM_CountArrives")->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countArrives, newList, true)->Name("BM_CountArrivesInANewList")->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
