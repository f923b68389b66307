// One keystroke in the partner search and in the item search, through the real windows, with
// 100,000 partners and 100,000 items of realistic width: from the key to the list showing
// its first screenful (the time measured; median and worst printed), and on to the count of
// every matching row (counted_*). On SQLite, and on PostgreSQL when QUINTARA_PG_HOST is set.
// Target: under 50 ms per keystroke. vs_queries: the time to the count against running the
// window's two queries (first page and count) directly. Where the engine has indexes for text
// typed anywhere (PostgreSQL's trigram indexes), the same strokes run again after they are
// dropped ("/without_text_search_indexes"), for the figures side by side.
// BM_*SearchCount: the count of the texts the name strokes type, as the search makes it now
// (count_ms) and as it was made before the lower-case copies, folding the case of every row
// (count_before_ms).
#include "BenchDatabase.h"
#include "BenchRows.h"

#include "common/Configuration.h"
#include "common/Session.h"
#include "common/TextSearch.h"
#include "items/ItemSearchQuery.h"
#include "items/ui/Form_ITENS_PESQUISA.h"
#include "partners/PartnerRepository.h"
#include "partners/ui/Form_ENTIDADE_PESQUISA.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int rowCount = 100000;

// Typing a word, erasing it, typing another: prefixes from one letter to none.
struct Stroke {
    Qt::Key key;
    char letter;
};
const std::vector<Stroke> nameStrokes = {{Qt::Key_S, 's'}, {Qt::Key_I, 'i'}, {Qt::Key_L, 'l'}, {Qt::Key_V, 'v'},
    {Qt::Key_A, 'a'}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0},
    {Qt::Key_Backspace, 0}, {Qt::Key_U, 'u'}, {Qt::Key_S, 's'}, {Qt::Key_I, 'i'}, {Qt::Key_Backspace, 0},
    {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}};
const std::vector<Stroke> codeStrokes = {{Qt::Key_1, '1'}, {Qt::Key_2, '2'}, {Qt::Key_3, '3'}, {Qt::Key_Backspace, 0},
    {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_7, '7'}, {Qt::Key_Backspace, 0}};

// One engine's database, filled once, with a session the windows read it through.
struct Engine {
    explicit Engine(platform::Engine engine)
        : database(engine)
    {
        bench::addRealisticPartnersAndItems(database.db(), rowCount);
        database.analyze();
        session = std::make_unique<common::Session>(common::LE_CONFIGURACAO(database.folder()), database.takeConnection(),
            database.folder());
        session->INICIA_GLOBAIS();
    }
    ~Engine()
    {
        if (common::hasCurrentSession() && &common::currentSession() == session.get())
            common::setCurrentSession(nullptr);
    }

    bench::BenchDatabase database;
    std::unique_ptr<common::Session> session;
};

double milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Types the strokes into the box over and over, one per iteration, each timed until the
// search it asked for has run and the list has painted its first screenful; the time until
// the count of every match has come too is kept beside it.
template <typename Window> void typeStrokes(benchmark::State& state, Window& window, QLineEdit* box,
    platform::ListView* list, const std::vector<Stroke>& strokes, const std::function<double(const QString&)>& queries)
{
    std::vector<double> times;
    std::vector<double> counted;
    std::vector<double> rawTimes;
    std::size_t next = 0;
    for (auto _ : state) {
        const Stroke stroke = strokes[next++ % strokes.size()];
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(box, stroke.key, Qt::NoModifier);
        while (window.searchPending() && !list->listModel()->countPending())
            QCoreApplication::processEvents();
        list->viewport()->repaint();
        const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);
        state.PauseTiming();
        while (window.searchPending())
            QCoreApplication::processEvents();
        counted.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        rawTimes.push_back(queries(box->text()));
        state.ResumeTiming();
    }
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    std::sort(counted.begin(), counted.end());
    std::sort(rawTimes.begin(), rawTimes.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = times.back();
    state.counters["counted_median_ms"] = counted[counted.size() / 2];
    state.counters["counted_worst_ms"] = counted.back();
    state.counters["rows"] = list->rowCount();
    state.counters["vs_queries"] = counted[counted.size() / 2] / std::max(rawTimes[rawTimes.size() / 2], 0.001);
}

void partnerKeystroke(benchmark::State& state, Engine* engine)
{
    common::setCurrentSession(engine->session.get());
    partners::Form_ENTIDADE_PESQUISA search;
    search.show();
    search.CARREGA_LISTVIEW_ENTIDADES_PESQUISA();
    auto* box = search.findChild<QLineEdit*>(u"txt_pesquisaentidade"_s);
    auto* list = search.findChild<platform::ListView*>(u"lstv_Entidades_busca"_s);
    partners::PartnerRepository repository(engine->session->database());
    typeStrokes(state, search, box, list, nameStrokes, [&](const QString& text) {
        partners::PartnerListQuery query;
        query.text = text;
        query.at = common::MatchAt::Anywhere;
        query.limit = platform::ListModel::PageSize;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(repository.count(query));
        benchmark::DoNotOptimize(repository.list(query));
        return milliseconds(std::chrono::steady_clock::now() - start);
    });
    if (list->rowCount() != rowCount)
        state.SkipWithError("the search did not end on every partner");
}

void itemKeystroke(benchmark::State& state, Engine* engine)
{
    common::setCurrentSession(engine->session.get());
    items::Form_ITENS_PESQUISA search;
    search.show();
    // No row limit: every matching item is counted and scrollable.
    search.findChild<QLineEdit*>(u"txt_QtdeListV"_s)->clear();
    search.CARREGA_LISTVIEW_ITENS();
    auto* box = search.findChild<QLineEdit*>(u"txt_pesquisaentidade"_s);
    auto* list = search.findChild<platform::ListView*>(u"lstv_ITENS_Pesquisa"_s);
    platform::Database& db = engine->session->database();
    typeStrokes(state, search, box, list, codeStrokes, [&](const QString& text) {
        items::ItemSearch query;
        query.text = text;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(items::countItems(db, query));
        benchmark::DoNotOptimize(items::searchItems(db, query, 0, platform::ListModel::PageSize));
        return milliseconds(std::chrono::steady_clock::now() - start);
    });
    if (list->rowCount() != rowCount)
        state.SkipWithError("the search did not end on every item");
}

// The prefixes the name strokes type, each once.
QStringList typedTexts()
{
    QStringList texts;
    QString text;
    for (const Stroke& stroke : nameStrokes) {
        if (stroke.letter)
            text += QLatin1Char(stroke.letter);
        else
            text.chop(1);
        if (!text.isEmpty() && !texts.contains(text))
            texts << text;
    }
    return texts;
}

// Each typed text counted the way the search counts it now and the way it counted before:
// the bare column against the pattern, folded row by row (SQLite's LIKE and PostgreSQL's ILIKE).
void countBeforeAndAfter(benchmark::State& state, Engine* engine, const QString& table, const QString& column,
    const std::function<qint64(const QString&)>& count)
{
    platform::Database& db = engine->session->database();
    const QString before = u"SELECT COUNT(*) FROM %1 WHERE EXCLUIDO = FALSE AND %2 %3 ? ESCAPE '\\'"_s.arg(table, column,
        db.dialect().engine == platform::Engine::Postgres ? u"ILIKE"_s : u"LIKE"_s);
    const QStringList texts = typedTexts();
    std::vector<double> now;
    std::vector<double> then;
    std::size_t next = 0;
    for (auto _ : state) {
        const QString& text = texts[static_cast<qsizetype>(next++ % static_cast<std::size_t>(texts.size()))];
        auto start = std::chrono::steady_clock::now();
        const qint64 counted = count(text);
        now.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        state.SetIterationTime(now.back() / 1000.0);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        const qint64 countedBefore
            = db.scalar(before, {common::likePattern(text, common::MatchAt::Anywhere, common::Wildcards::Literal)}).toLongLong();
        then.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        if (counted != countedBefore)
            state.SkipWithError("the two counts differ");
        state.ResumeTiming();
    }
    std::sort(now.begin(), now.end());
    std::sort(then.begin(), then.end());
    state.counters["count_ms"] = now[now.size() / 2];
    state.counters["count_worst_ms"] = now.back();
    state.counters["count_before_ms"] = then[then.size() / 2];
    state.counters["count_before_worst_ms"] = then.back();
}

void registerCounts(Engine* engine, const std::string& name)
{
    const auto iterations = static_cast<benchmark::IterationCount>(typedTexts().size() * 5);
    benchmark::RegisterBenchmark(("BM_PartnerSearchCount/" + name).c_str(), [engine](benchmark::State& state) {
        partners::PartnerRepository repository(engine->session->database());
        countBeforeAndAfter(state, engine, u"ENTIDADE"_s, u"RazaoSocial"_s, [&](const QString& text) {
            partners::PartnerListQuery query;
            query.text = text;
            query.at = common::MatchAt::Anywhere;
            return repository.count(query);
        });
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);
    benchmark::RegisterBenchmark(("BM_ItemSearchCount/" + name).c_str(), [engine](benchmark::State& state) {
        countBeforeAndAfter(state, engine, u"ITEM"_s, u"DESCRI_EXT_ITEM"_s, [&](const QString& text) {
            items::ItemSearch query;
            query.text = text;
            query.field = items::ItemSearchField::DescricaoExterna;
            return items::countItems(engine->session->database(), query);
        });
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);
}

// The text-search indexes, dropped for the runs that show what they bring. Read from the
// server's catalogue: they stand on the columns or, since the copies came, on the copies.
void dropTextSearchIndexes(Engine* engine)
{
    platform::Database& db = engine->session->database();
    QStringList names;
    platform::Query q = db.select(u"SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                                  u"AND indexdef LIKE '%gin_trgm_ops%'"_s);
    while (q.next())
        names << q.text(u"indexname"_s);
    for (const QString& name : names)
        db.executeUnprepared(u"DROP INDEX IF EXISTS "_s + platform::checkedIdentifier(name));
    db.executeUnprepared(u"ANALYZE"_s);
}

void registerKeystrokes(Engine* engine, const std::string& name)
{
    // Whole rounds of strokes, so every run ends on the empty search.
    benchmark::RegisterBenchmark(("BM_PartnerSearchKeystroke/" + name).c_str(), partnerKeystroke, engine)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(static_cast<benchmark::IterationCount>(nameStrokes.size() * 4));
    benchmark::RegisterBenchmark(("BM_ItemSearchKeystroke/" + name).c_str(), itemKeystroke, engine)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(static_cast<benchmark::IterationCount>(codeStrokes.size() * 6));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::vector<std::unique_ptr<Engine>> engines;
    for (const platform::Engine engine : bench::BenchDatabase::engines())
        engines.push_back(std::make_unique<Engine>(engine));
    for (const auto& engine : engines) {
        const std::string name = engine->session->database().dialect().name.toStdString();
        registerCounts(engine.get(), name);
        registerKeystrokes(engine.get(), name);
        if (!engine->session->database().dialect().textSearchIndex.isEmpty()) {
            Engine* dropping = engine.get();
            benchmark::RegisterBenchmark(("BM_DropTextSearchIndexes/" + name).c_str(),
                [dropping](benchmark::State& state) {
                    for (auto _ : state)
                        dropTextSearchIndexes(dropping);
                })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
            registerKeystrokes(engine.get(), name + "/without_text_search_indexes");
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engines.clear();
    return 0;
}
