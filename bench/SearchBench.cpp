// One keystroke in the partner search and in the item search, through the real windows, with
// 100,000 partners and 100,000 items (or --rows=N of each) of realistic width whose names and CNPJs cluster as real
// registers do (BenchRows): from the key to the list showing its first screenful (the time
// measured; median and worst printed) — the count follows on a connection of its own and no key
// waits for it; counted_* is the time until it is shown. On SQLite, and on PostgreSQL when
// QUINTARA_PG_HOST is set. Target: under 50 ms per keystroke at worst. vs_statements: the first
// screenful against running the statements it reads (the list's first page) directly.
// BM_PartnerSearchKeystroke searches by Razão Social, /fantasia and /cnpj by the other options;
// BM_ItemSearchKeystroke by "Código Item", BM_ItemSearchButton by the options that search on the
// button. Where the engine has indexes for text typed anywhere (PostgreSQL's trigram indexes),
// the strokes run again after they are dropped ("/without_text_search_indexes").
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
#include <QPushButton>
#include <QRadioButton>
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

// The partners and the items the database holds: 100,000, or the number given by --rows=N
// (a million: the register of a company ten times larger).
int rowCount = 100000;
// The one engine to fill and run on (--engine=sqlite or postgres); empty: every engine.
QString onlyEngine;

// Takes --rows=N and --engine=name out of the arguments, before Google Benchmark reads them:
// a million rows take minutes to write, on engines a run may not need.
void takeOwnArguments(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--rows="))
            rowCount = std::max(1, argument.mid(7).toInt());
        else if (argument.startsWith("--engine="))
            onlyEngine = QString::fromLatin1(argument.mid(9));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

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
// Trade names begin with the surname: "santos" gathers them at one stretch of the order.
const std::vector<Stroke> tradeNameStrokes = {{Qt::Key_S, 's'}, {Qt::Key_A, 'a'}, {Qt::Key_N, 'n'}, {Qt::Key_T, 't'},
    {Qt::Key_O, 'o'}, {Qt::Key_S, 's'}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0},
    {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_V, 'v'}, {Qt::Key_I, 'i'},
    {Qt::Key_E, 'e'}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}};
// The root of a group with hundreds of branches, typed and erased; then a head office's.
const std::vector<Stroke> cnpjStrokes = {{Qt::Key_7, '7'}, {Qt::Key_6, '6'}, {Qt::Key_5, '5'}, {Qt::Key_7, '7'},
    {Qt::Key_1, '1'}, {Qt::Key_9, '9'}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0},
    {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_9, '9'}, {Qt::Key_9, '9'},
    {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}};
// Texts searched on the button: words of the descriptions, common and rare, and code prefixes.
const QStringList descriptionTexts = {u"parafuso"_s, u"inox"_s, u"m12"_s, u"rolamento rígido"_s, u"cromado duro"_s,
    u"polia"_s, u"4140"_s, u"x 19"_s};
const QStringList codeTexts = {u"p-"_s, u"p-09"_s, u"p-0123"_s, u"p-1"_s, u"p-00004"_s, u"p-05"_s};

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

// Fills in the figures of a run: the first screenful's times, the count's, and the first
// screenful against its statements run directly.
void report(benchmark::State& state, std::vector<double>& times, std::vector<double>& counted,
    std::vector<double>& statements, int rows)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    std::sort(counted.begin(), counted.end());
    std::sort(statements.begin(), statements.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = times.back();
    state.counters["counted_median_ms"] = counted[counted.size() / 2];
    state.counters["counted_worst_ms"] = counted.back();
    state.counters["statements_median_ms"] = statements[statements.size() / 2];
    state.counters["rows"] = rows;
    state.counters["vs_statements"] = median / std::max(statements[statements.size() / 2], 0.001);
}

// Lets the count come: it runs on its own connection, and its answer wakes the event loop.
template <typename Window> void waitForCount(Window& window)
{
    while (window.searchPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Types the strokes into the box over and over, one per iteration, each timed until the
// search it asked for has run and the list has painted its first screenful; the time until
// the count of every match has come too is kept beside it, and so is the time of the first
// page's statements run directly.
template <typename Window> void typeStrokes(benchmark::State& state, Window& window, QLineEdit* box,
    platform::ListView* list, const std::vector<Stroke>& strokes, const std::function<double(const QString&)>& firstPage)
{
    std::vector<double> times;
    std::vector<double> counted;
    std::vector<double> statements;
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
        waitForCount(window);
        counted.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        statements.push_back(firstPage(box->text()));
        state.ResumeTiming();
    }
    report(state, times, counted, statements, list->rowCount());
}

// The partner list's first page for the text, by the option's column, as the window asks it.
partners::PartnerListQuery partnerQuery(partners::PartnerSearchColumn column, const QString& text)
{
    partners::PartnerListQuery query;
    query.column = column;
    query.text = text;
    query.at = column == partners::PartnerSearchColumn::Cnpj ? common::MatchAt::Start : common::MatchAt::Anywhere;
    query.limit = platform::ListModel::PageSize;
    return query;
}

void partnerKeystroke(benchmark::State& state, Engine* engine, partners::PartnerSearchColumn column,
    const std::vector<Stroke>& strokes)
{
    common::setCurrentSession(engine->session.get());
    partners::Form_ENTIDADE_PESQUISA search;
    search.show();
    const char* option = column == partners::PartnerSearchColumn::Fantasia ? "opt_fantasia"
        : column == partners::PartnerSearchColumn::Cnpj                   ? "opt_cnpj"
                                                                          : "opt_razaosocial";
    search.findChild<QRadioButton*>(QString::fromLatin1(option))->click();
    search.CARREGA_LISTVIEW_ENTIDADES_PESQUISA();
    waitForCount(search);
    auto* box = search.findChild<QLineEdit*>(u"txt_pesquisaentidade"_s);
    auto* list = search.findChild<platform::ListView*>(u"lstv_Entidades_busca"_s);
    partners::PartnerRepository repository(engine->session->database());
    typeStrokes(state, search, box, list, strokes, [&](const QString& text) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(repository.list(partnerQuery(column, text)));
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
    waitForCount(search);
    auto* box = search.findChild<QLineEdit*>(u"txt_pesquisaentidade"_s);
    auto* list = search.findChild<platform::ListView*>(u"lstv_ITENS_Pesquisa"_s);
    platform::Database& db = engine->session->database();
    typeStrokes(state, search, box, list, codeStrokes, [&](const QString& text) {
        items::ItemSearch query;
        query.text = text;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(items::searchItems(db, query, 0, platform::ListModel::PageSize));
        return milliseconds(std::chrono::steady_clock::now() - start);
    });
    if (list->rowCount() != rowCount)
        state.SkipWithError("the search did not end on every item");
}

// A press of the search button with each text in turn, by the option that searches on the
// button, timed until the list has painted its first screenful.
void itemButton(benchmark::State& state, Engine* engine, items::ItemSearchField field, const QStringList& texts)
{
    common::setCurrentSession(engine->session.get());
    items::Form_ITENS_PESQUISA search;
    search.show();
    search.findChild<QLineEdit*>(u"txt_QtdeListV"_s)->clear();
    search.findChild<QRadioButton*>(field == items::ItemSearchField::DescricaoExterna ? u"opt_Descricao"_s
                                                                                      : u"opt_cod_externo"_s)
        ->click();
    auto* box = search.findChild<QLineEdit*>(u"txt_pesquisaentidade"_s);
    auto* button = search.findChild<QPushButton*>(u"cmd_atualizar_list"_s);
    auto* list = search.findChild<platform::ListView*>(u"lstv_ITENS_Pesquisa"_s);
    platform::Database& db = engine->session->database();
    std::vector<double> times;
    std::vector<double> counted;
    std::vector<double> statements;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(texts[static_cast<qsizetype>(next++ % static_cast<std::size_t>(texts.size()))]);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        list->viewport()->repaint();
        const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);
        state.PauseTiming();
        waitForCount(search);
        counted.push_back(milliseconds(std::chrono::steady_clock::now() - start));
        items::ItemSearch query;
        query.text = box->text();
        query.field = field;
        const auto direct = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(items::searchItems(db, query, 0, platform::ListModel::PageSize));
        statements.push_back(milliseconds(std::chrono::steady_clock::now() - direct));
        state.ResumeTiming();
    }
    report(state, times, counted, statements, list->rowCount());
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
    using partners::PartnerSearchColumn;
    // Whole rounds of strokes, so every run ends on the empty search.
    const auto rounds = [](const std::vector<Stroke>& strokes, int times) {
        return static_cast<benchmark::IterationCount>(strokes.size() * static_cast<std::size_t>(times));
    };
    benchmark::RegisterBenchmark(("BM_PartnerSearchKeystroke/" + name).c_str(), partnerKeystroke, engine,
        PartnerSearchColumn::RazaoSocial, nameStrokes)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(rounds(nameStrokes, 4));
    benchmark::RegisterBenchmark(("BM_PartnerSearchKeystroke/" + name + "/fantasia").c_str(), partnerKeystroke, engine,
        PartnerSearchColumn::Fantasia, tradeNameStrokes)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(rounds(tradeNameStrokes, 3));
    benchmark::RegisterBenchmark(("BM_PartnerSearchKeystroke/" + name + "/cnpj").c_str(), partnerKeystroke, engine,
        PartnerSearchColumn::Cnpj, cnpjStrokes)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(rounds(cnpjStrokes, 3));
    benchmark::RegisterBenchmark(("BM_ItemSearchKeystroke/" + name).c_str(), itemKeystroke, engine)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(rounds(codeStrokes, 6));
    benchmark::RegisterBenchmark(("BM_ItemSearchButton/" + name + "/descricao").c_str(), itemButton, engine,
        items::ItemSearchField::DescricaoExterna, descriptionTexts)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(descriptionTexts.size() * 4);
    benchmark::RegisterBenchmark(("BM_ItemSearchButton/" + name + "/codigo_externo").c_str(), itemButton, engine,
        items::ItemSearchField::CodigoExterno, codeTexts)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(codeTexts.size() * 4);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    takeOwnArguments(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::vector<std::unique_ptr<Engine>> engines;
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        if (onlyEngine.isEmpty() || platform::Dialect::forEngine(engine).name == onlyEngine)
            engines.push_back(std::make_unique<Engine>(engine));
    }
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
