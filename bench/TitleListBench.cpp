// The ledger window's title list with 100,000 titles of the company (and 10,000 of another),
// filled with its three totals through the real window: from the click on "ATUALIZAR" until
// the first screenful, the count of every row and the totals are in. On SQLite, and on
// PostgreSQL when QUINTARA_PG_HOST is set. Target: under 1 s. BM_TitleList1M does the same
// with 1,000,000 titles on SQLite (target: under 1.5 s, the time per title within 1.2x of that
// at 100,000). ratio_vs_raw compares it with the bare statements behind it (the count, the
// totals and the first page, as the window runs them).
#include "BenchDatabase.h"
#include "BenchTiming.h"

#include "common/Configuration.h"
#include "common/Session.h"
#include "finance/TitleList.h"
#include "finance/ui/Form_Financeiro.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int kTitles = 100000;
constexpr int kManyTitles = 1000000;
constexpr int kOtherTitles = 10000;
constexpr int kPartners = 1000;

void fill(platform::Database& db, int count)
{
    platform::Transaction transaction(db);
    std::vector<QVariantList> partners;
    for (int i = 1; i <= kPartners; ++i)
        partners.push_back({ u"PARCEIRO %1 COMERCIO E INDUSTRIA LTDA"_s.arg(i) });
    db.insertRows(u"ENTIDADE"_s, { u"RazaoSocial"_s }, partners);
    const qint64 firstPartner = db.scalar(u"SELECT MIN(ID_ENTIDADE) FROM ENTIDADE"_s).toLongLong();
    std::vector<QVariantList> titles;
    const QDate start(2024, 1, 1);
    // In slices, so that a million rows never sit in memory at once.
    constexpr std::size_t kSlice = 50000;
    for (int i = 0; i < count + kOtherTitles; ++i) {
        const QVariant value = QVariant::fromValue(platform::Decimal::fromCents(1000 + (i % 997) * 137));
        const QDate due = start.addDays(i % 730);
        const bool receivable = i % 3 != 0;
        titles.push_back({ i < count ? 1 : 2, !receivable, receivable, firstPartner + i % kPartners, u"%1-%2"_s.arg(i / 4).arg(i % 4 + 1),
            QString::number(i / 4), due, due, start, value, value, value, value, i % 50 == 0 });
        if (titles.size() == kSlice || i + 1 == count + kOtherTitles) {
            db.insertRows(u"C_PAGAR_RECEBER"_s,
                { u"ID_EMPRESA"_s, u"C_PAGAR"_s, u"C_RECEBER"_s, u"ID_ENTIDADE"_s, u"Titulo"_s, u"NotaFiscal"_s, u"Data_Vencimento"_s,
                    u"Data_Vencimento_Inicial"_s, u"Data_Lancamento"_s, u"Valor_Inicial"_s, u"Valor"_s, u"Valor_Final"_s,
                    u"Valor_Saldo"_s, u"CANCELADA"_s },
                titles);
            titles.clear();
        }
    }
    transaction.commit();
}

// One engine's database, filled once, with a session the window reads it through.
struct Engine {
    Engine(platform::Engine engine, int count)
        : database(engine)
        , titles(count)
    {
        fill(database.db(), count);
        database.analyze();
        session = std::make_unique<common::Session>(common::LE_CONFIGURACAO(database.folder()), database.takeConnection(), database.folder());
        session->INICIA_GLOBAIS();
        session->login.ID_EMPRESA_LOGADA = 1;
        session->login.USUARIO_LOGADO = u"BENCH"_s;
    }
    ~Engine()
    {
        if (common::hasCurrentSession() && &common::currentSession() == session.get())
            common::setCurrentSession(nullptr);
    }

    bench::BenchDatabase database;
    int titles;
    std::unique_ptr<common::Session> session;
};

// The filter the window lists below: both kinds, every status, the due period typed.
finance::TitleListFilter windowFilter()
{
    finance::TitleListFilter filter;
    filter.company = 1;
    filter.status = finance::TitleListStatus::Todos;
    filter.from = QDate(2020, 1, 1);
    filter.to = QDate(2030, 12, 31);
    return filter;
}

// The statements the list stands on, run bare: the count and the totals as the window reads
// them, and the first page's statement with every value read by position.
double bareStatements(platform::Database& db)
{
    const auto start = std::chrono::steady_clock::now();
    const finance::TitleListFilter filter = windowFilter();
    benchmark::DoNotOptimize(finance::countTitleList(db, filter));
    benchmark::DoNotOptimize(finance::titleListTotals(db, filter));
    platform::Query page = db.select(u"SELECT ID_C_PAGAR_RECEBER, C_PAGAR, C_RECEBER, CANCELADA, RazaoSocial, Data_Vencimento, NotaFiscal, "
                                     u"Titulo, Data_Lancamento, Valor_Inicial, Valor, Valor_Final, Valor_Saldo, Valor_Desconto, "
                                     u"Valor_Acrescimo, Valor_Pago, Descricao, BANCO FROM CON_C_PAGAR_RECEBER WHERE EXCLUIDO = ? "
                                     u"AND ID_EMPRESA = ? AND Data_Vencimento >= ? AND Data_Vencimento <= ? "
                                     u"ORDER BY Data_Vencimento, ID_C_PAGAR_RECEBER LIMIT ? OFFSET ?"_s,
        { false, filter.company, *filter.from, *filter.to, platform::ListModel::PageSize, 0 });
    while (page.next()) {
        for (int column = 0; column < page.columnCount(); ++column)
            benchmark::DoNotOptimize(page.valueAt(column));
    }
    return bench::milliseconds(std::chrono::steady_clock::now() - start);
}

void titleList(benchmark::State& state, Engine* engine)
{
    common::setCurrentSession(engine->session.get());
    finance::Form_Financeiro window;
    window.show();
    window.findChild<QLineEdit*>(u"txt_DataIinicial"_s)->setText(u"01/01/2020"_s);
    window.findChild<QLineEdit*>(u"txt_DataFinal"_s)->setText(u"31/12/2030"_s);
    window.findChild<QRadioButton*>(u"opt_todos"_s)->setChecked(true);
    auto* refresh = window.findChild<QPushButton*>(u"cmd_PESQUISAR"_s);
    auto* list = window.findChild<platform::ListView*>(u"lstv_Financeiro"_s);
    std::vector<double> times;
    std::vector<double> raw;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        refresh->click();
        list->listModel()->finishCount();
        list->viewport()->repaint();
        const double elapsed = bench::milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);
        state.PauseTiming();
        raw.push_back(bareStatements(engine->session->database()));
        state.ResumeTiming();
    }
    state.counters["rows"] = list->rowCount();
    state.counters["median_ms"] = bench::median(times);
    state.counters["us_per_title"] = bench::median(times) * 1000.0 / engine->titles;
    state.counters["raw_ms"] = bench::median(raw);
    state.counters["ratio_vs_raw"] = bench::median(times) / std::max(bench::median(raw), 0.001);
    if (list->rowCount() != engine->titles)
        state.SkipWithError("the list does not hold every title of the company");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Each company is filled only when a benchmark of it was asked for.
    std::vector<std::unique_ptr<Engine>> engines;
    const auto add = [&](const std::string& name, platform::Engine engine, int count) {
        benchmark::RegisterBenchmark(name.c_str(), [&engines, engine, count](benchmark::State& state) {
            engines.clear();
            engines.push_back(std::make_unique<Engine>(engine, count));
            titleList(state, engines.back().get());
        })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    };
    for (const platform::Engine engine : bench::BenchDatabase::engines())
        add("BM_TitleList/" + platform::Dialect::forEngine(engine).name.toStdString(), engine, kTitles);
    add("BM_TitleList1M/sqlite", platform::Engine::Sqlite, kManyTitles);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engines.clear();
    return 0;
}
