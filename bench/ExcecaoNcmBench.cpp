// The NCM exceptions window on SQLite and (when QUINTARA_PG_HOST names a server) PostgreSQL:
// filling its list with 10,000 exceptions (one query,
// no lookups per row; target under 300 ms; vs_query: against running that query and reading
// every row alone), and copying one exception to the 27 states in one transaction (target
// under 100 ms; vs_raw: against the same 27 row writes as plain statements in one
// transaction).
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "common/AuditStamp.h"
#include "common/Configuration.h"
#include "common/Session.h"
#include "fiscal/NcmExcecoesEstado.h"
#include "fiscal/ui/Form_Excecao_NCM.h"
#include "platform/data/Transaction.h"
#include "platform/widgets/ListView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int kExceptions = 10000;

using bench::median;
using bench::milliseconds;

// A session on a database with the whole schema and 10,000 exceptions: the first NCM codes in
// every state.
struct Fixture {
    explicit Fixture(platform::Engine engine)
        : database(engine)
    {
        platform::Database& db = database.db();
        std::vector<qint64> states;
        platform::Query estados = db.select(u"SELECT ID_ESTADO FROM ESTADOS ORDER BY UF"_s);
        while (estados.next())
            states.push_back(estados.int64At(0));
        platform::Query ncm = db.select(u"SELECT ID_NCM FROM NCM ORDER BY NCM LIMIT ?"_s, {kExceptions / 27 + 1});
        std::vector<QVariantList> rows;
        while (ncm.next() && static_cast<int>(rows.size()) < kExceptions) {
            for (const qint64 state : states) {
                if (static_cast<int>(rows.size()) == kExceptions)
                    break;
                rows.push_back({ncm.int64At(0), state, u"18"_s, u"12"_s, u"6"_s, u"4.5"_s, false});
            }
        }
        db.insertRows(u"NCM_EXCECOES_ESTADO"_s, {u"ID_NCM"_s, u"ID_ESTADO"_s, u"ICMS_INTERNO"_s, u"ICMS_INTER_ESTADUAL"_s,
                                                 u"DIFERENCIAL_ALIQUOTA_INTER"_s, u"FECP"_s, u"EXCLUIDO"_s}, rows);
        database.analyze();
        session = std::make_unique<common::Session>(common::LE_CONFIGURACAO(database.folder()), database.takeConnection(),
                                                    database.folder());
        session->INICIA_GLOBAIS();
        session->login.USUARIO_LOGADO = u"bench"_s;
        common::setCurrentSession(session.get());
    }
    ~Fixture() { common::setCurrentSession(nullptr); }

    bench::BenchDatabase database;
    std::unique_ptr<common::Session> session;
};

// One engine's fixture at a time, kept for both benchmarks of that engine: the list runs
// first, before the copy adds its 27 rows.
std::unique_ptr<Fixture> fixture;

Fixture& fixtureOn(platform::Engine engine)
{
    if (!fixture || fixture->session->database().engine() != engine) {
        fixture.reset();
        fixture = std::make_unique<Fixture>(engine);
    }
    return *fixture;
}

void BM_ExcecaoNcmListOf10000(benchmark::State& state, platform::Engine engine)
{
    Fixture& data = fixtureOn(engine);
    fiscal::Form_Excecao_NCM window;
    window.show();
    auto* list = window.findChild<platform::ListView*>(u"lstv_NCM_Estados"_s);
    std::vector<double> times;
    std::vector<double> raw;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.loadList();
        list->viewport()->repaint();
        const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);

        state.PauseTiming();
        const auto queryStart = std::chrono::steady_clock::now();
        platform::Query rows = fiscal::NcmExcecoesEstado(data.session->database()).lista(0, 0);
        while (rows.next()) {
            for (int column = 0; column < rows.columnCount(); ++column)
                benchmark::DoNotOptimize(rows.valueAt(column));
        }
        raw.push_back(milliseconds(std::chrono::steady_clock::now() - queryStart));
        state.ResumeTiming();
    }
    if (list->rowCount() != kExceptions)
        state.SkipWithError("the list does not show every exception");
    state.counters["rows"] = list->rowCount();
    state.counters["median_ms"] = median(times);
    state.counters["vs_query"] = median(times) / std::max(median(raw), 0.001);
}

void BM_ExcecaoNcmReplicationTo27States(benchmark::State& state, platform::Engine engine)
{
    platform::Database& db = fixtureOn(engine).session->database();
    const qint64 ncm = db.scalar(u"SELECT ID_NCM FROM NCM ORDER BY NCM DESC LIMIT 1"_s).toLongLong();
    fiscal::NcmExcecao excecao;
    excecao.idNcm = ncm;
    for (int i = 0; i < fiscal::kNcmExcecaoRates; ++i)
        excecao.rates[i] = platform::Decimal::fromInt(i + 1);
    const common::AuditStamp stamp {QDate(2026, 5, 4), QTime(9, 0), u"bench"_s};
    excecao.idEstado = db.scalar(u"SELECT MIN(ID_ESTADO) FROM ESTADOS"_s).toLongLong();
    fiscal::NcmExcecoesEstado exceptions(db);
    // As the window does: the exception saved (by the first run of the benchmark), then copied
    // to every state. The first copy adds the other 26 rows; the runs measured overwrite them,
    // as a second copy does.
    const QVariant existing = db.scalar(u"SELECT MIN(ID_NCM_EXCECAO) FROM NCM_EXCECOES_ESTADO "
                                        u"WHERE ID_NCM = ? AND ID_ESTADO = ? AND EXCLUIDO = ?"_s,
        {ncm, excecao.idEstado, false});
    fiscal::NcmExcecaoSaved saved;
    if (existing.isNull())
        saved = exceptions.SALVAR_NCM_EXCECAO(0, excecao, stamp);
    else
        saved.key = existing.toLongLong();
    saved.stored = exceptions.stored(saved.key);
    if (saved.outcome != fiscal::NcmExcecaoOutcome::Saved
        || exceptions.POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(saved, excecao, stamp) != 27) {
        state.SkipWithError("the exception was not copied to the 27 states");
        return;
    }
    saved.stored = exceptions.stored(saved.key);
    std::vector<double> times;
    std::vector<double> raw;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int written = exceptions.POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(saved, excecao, stamp);
        if (written != 27)
            state.SkipWithError("the exception was not copied to the 27 states");
        const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);

        state.PauseTiming();
        const auto rawStart = std::chrono::steady_clock::now();
        {
            platform::Transaction transaction(db);
            platform::Query rows = db.select(u"SELECT ID_NCM_EXCECAO FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ? AND EXCLUIDO = ?"_s, {ncm, false});
            std::vector<qint64> keys;
            while (rows.next())
                keys.push_back(rows.int64At(0));
            for (const qint64 key : keys)
                db.execute(u"UPDATE NCM_EXCECOES_ESTADO SET ICMS_INTERNO = ?, FECP = ? WHERE ID_NCM_EXCECAO = ?"_s, {u"18"_s, u"2"_s, key});
            transaction.commit();
        }
        raw.push_back(milliseconds(std::chrono::steady_clock::now() - rawStart));
        // What a window that saved the exception now would compare the next copy with.
        saved.stored = exceptions.stored(saved.key);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(times);
    state.counters["vs_raw"] = median(times) / std::max(median(raw), 0.001);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_ExcecaoNcmListOf10000", engine).c_str(), BM_ExcecaoNcmListOf10000,
                                     engine)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_ExcecaoNcmReplicationTo27States", engine).c_str(),
                                     BM_ExcecaoNcmReplicationTo27States, engine)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    fixture.reset();
    benchmark::Shutdown();
    return 0;
}
