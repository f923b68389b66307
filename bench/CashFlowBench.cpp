// A cash-flow refresh over 365 days with 5,000 settlements (BM_CashFlowRefresh), and the same
// for a company ten times larger and more: 100,000 titles and 100,000 settlements
// (BM_CashFlow100k): the realised movements with the stored day balances, the projection and
// the rows of both lists. Target: under 1 s on SQLite and on PostgreSQL (when QUINTARA_PG_HOST
// names a server), within 1.5x of the bare statements. The counter ratio_vs_raw compares it
// with the same statements run bare (bareStatements): the opening balances, the manual
// balances of the period, the settlements (the listing's own statement; on PostgreSQL it leaves
// the order to the listing, which counts as the refresh's work), one insert-or-update of every day and the three
// daily reads (the settled totals are summed from the settlements read).
#include "BenchDatabase.h"
#include "BenchTiming.h"

#include "common/AuditStamp.h"
#include "finance/CashFlowProjection.h"
#include "finance/RealisedMovements.h"
#include "finance/ui/CashFlowRows.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

constexpr qint64 kCompany = 1;
constexpr int kDays = 365;
struct Volume {
    int titles;
    int settlements;
};
constexpr Volume kYear { 1000, 5000 };
constexpr Volume kLarge { 100000, 100000 };
const QDate kFirst(2024, 1, 1);
const QDate kLast = kFirst.addDays(kDays - 1);

void fill(platform::Database& db, Volume volume)
{
    platform::Transaction transaction(db);
    db.insert(u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"ID_MOV_SALDOS"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"DATA_SALDO"_s, kFirst.addDays(-1) },
            { u"VALOR_SALDO"_s, QVariant::fromValue(platform::Decimal::fromCents(1000000)) } });
    std::vector<QVariantList> titleRows;
    for (int i = 0; i < volume.titles; ++i) {
        const QVariant amount = QVariant::fromValue(platform::Decimal::fromCents(100000 + i % 100000));
        titleRows.push_back({ kCompany, i % 2 == 0, i % 2 == 1, kFirst.addDays(i % kDays), amount, amount, amount, u"%1-1"_s.arg(i) });
    }
    db.insertRows(u"C_PAGAR_RECEBER"_s,
        { u"ID_EMPRESA"_s, u"C_RECEBER"_s, u"C_PAGAR"_s, u"Data_Vencimento"_s, u"Valor"_s, u"Valor_Final"_s, u"Valor_Saldo"_s,
            u"Titulo"_s },
        titleRows);
    std::vector<qint64> titles;
    platform::Query keys = db.select(u"SELECT ID_C_PAGAR_RECEBER FROM C_PAGAR_RECEBER ORDER BY ID_C_PAGAR_RECEBER"_s);
    while (keys.next())
        titles.push_back(keys.int64At(0));
    std::vector<QVariantList> rows;
    for (int i = 0; i < volume.settlements; ++i)
        rows.push_back({ titles[static_cast<size_t>(i) % titles.size()], kFirst.addDays((i * 7) % kDays),
            QVariant::fromValue(platform::Decimal::fromCents(1000 + i % 100000)) });
    db.insertRows(u"C_PAGAR_RECEBER_MOV"_s, { u"ID_C_PAGAR_RECEBER"_s, u"Data_Baixa"_s, u"Valor_Baixa"_s }, rows);
    transaction.commit();
}

// As the window refreshes: the movements go into the rows of its previous listing.
void refresh(platform::Database& db, const common::AuditStamp& stamp, std::vector<finance::MovementRow>& movements)
{
    finance::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(db, stamp, kCompany, kFirst, kLast, movements);
    benchmark::DoNotOptimize(finance::movementRows(movements));
    benchmark::DoNotOptimize(
        finance::projectionRows(finance::CARREGA_LISTVIEW_FLUXO_CAIXA(db, kCompany, kFirst, kLast, movements)));
}

// The opening balance before the period, as the listing and the projection each read it.
void bareOpening(platform::Database& db)
{
    platform::Query q = db.select(u"SELECT ID_MOV_SALDOS, DATA_SALDO, VALOR_SALDO, LANCAMENTO_MANUAL FROM C_PAGAR_RECEBER_MOV_SALDOS "
                                  "WHERE ID_EMPRESA = ? AND DATA_SALDO < ? ORDER BY DATA_SALDO DESC LIMIT 1"_s,
        { kCompany, kFirst });
    while (q.next()) {
        benchmark::DoNotOptimize(q.int64At(0));
        benchmark::DoNotOptimize(q.dateAt(1));
        benchmark::DoNotOptimize(q.decimalAt(2));
        benchmark::DoNotOptimize(q.flagAt(3));
    }
}

// The refresh's statements alone, each value read by position with the reader the refresh
// uses, and nothing computed between them: the opening balance, the period's manual balances,
// the settlements, the days' balances written in one statement, then the projection's opening
// balance and three daily reads.
void bareStatements(platform::Database& db, const common::AuditStamp& stamp)
{
    {
        platform::Transaction transaction(db);
        if (db.engine() == platform::Engine::Postgres)
            db.scalar(u"SELECT set_config('work_mem', '64MB', true)"_s);
        bareOpening(db);
        platform::Query manual = db.select(u"SELECT DATA_SALDO, VALOR_SALDO FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_EMPRESA = ? "
                                           "AND DATA_SALDO >= ? AND DATA_SALDO <= ? AND LANCAMENTO_MANUAL = ? AND VALOR_SALDO IS NOT NULL"_s,
            { kCompany, kFirst, kLast, true });
        while (manual.next()) {
            benchmark::DoNotOptimize(manual.dateAt(0));
            benchmark::DoNotOptimize(manual.decimalAt(1));
        }
        platform::Query settlements = db.select(finance::settlementsStatement(db.engine()),
            { kCompany, kFirst, kLast, false, false, false, false });
        while (settlements.next()) {
            benchmark::DoNotOptimize(settlements.int64At(0));
            benchmark::DoNotOptimize(settlements.int64At(1));
            benchmark::DoNotOptimize(settlements.dateAt(2));
            benchmark::DoNotOptimize(settlements.decimalAt(3));
            benchmark::DoNotOptimize(settlements.flagAt(4));
            benchmark::DoNotOptimize(settlements.flagAt(5));
            benchmark::DoNotOptimize(settlements.int64At(6));
            benchmark::DoNotOptimize(settlements.textAt(7));
            benchmark::DoNotOptimize(settlements.int64At(8));
            benchmark::DoNotOptimize(settlements.textAt(9));
            benchmark::DoNotOptimize(settlements.int64At(10));
            for (int text = 11; text <= 14; ++text)
                benchmark::DoNotOptimize(settlements.textAt(text));
        }
        const QVariant balance = QVariant::fromValue(platform::Decimal::fromCents(1000000));
        QVariantList params;
        QStringList tuples;
        for (QDate day = kFirst; day <= kLast; day = day.addDays(1)) {
            params << stamp.date << stamp.user << kCompany << balance << day;
            tuples << u"(?, ?, ?, ?, ?)"_s;
        }
        platform::Query stored = db.select(u"INSERT INTO C_PAGAR_RECEBER_MOV_SALDOS (DATA_CADASTRO, USUARIO_CADASTRO, ID_EMPRESA, VALOR_SALDO, "
                                            "DATA_SALDO) VALUES %1 ON CONFLICT (ID_EMPRESA, DATA_SALDO) DO UPDATE SET VALOR_SALDO = CASE WHEN "
                                            "C_PAGAR_RECEBER_MOV_SALDOS.LANCAMENTO_MANUAL = TRUE THEN C_PAGAR_RECEBER_MOV_SALDOS.VALOR_SALDO "
                                            "ELSE excluded.VALOR_SALDO END RETURNING DATA_SALDO, VALOR_SALDO, LANCAMENTO_MANUAL"_s.arg(
                                                tuples.join(u", "_s)),
            params);
        while (stored.next()) {
            benchmark::DoNotOptimize(stored.dateAt(0));
            benchmark::DoNotOptimize(stored.isNullAt(1));
            benchmark::DoNotOptimize(stored.decimalAt(1));
            benchmark::DoNotOptimize(stored.flagAt(2));
        }
        transaction.commit();
    }
    bareOpening(db);
    const QString daily[][3] = {
        { u"CON_C_RECEBER_PROVISAO_DIARIA"_s, u"Data_Vencimento"_s, u"Saldo_Receber_Provisao"_s },
        { u"CON_C_PAGAR_PROVISAO_DIARIA"_s, u"Data_Vencimento"_s, u"Saldo_Pagar_Provisao"_s },
        { u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"DATA_SALDO"_s, u"VALOR_SALDO"_s },
    };
    for (const auto& [view, day, amount] : daily) {
        platform::Query q = db.select(u"SELECT %1, %2 FROM %3 WHERE ID_EMPRESA = ? AND %1 >= ? AND %1 <= ?"_s.arg(day, amount, view),
            { kCompany, kFirst, kLast });
        while (q.next()) {
            benchmark::DoNotOptimize(q.isNullAt(1));
            benchmark::DoNotOptimize(q.dateAt(0));
            benchmark::DoNotOptimize(q.decimalAt(1));
        }
    }
}

void cashFlow(benchmark::State& state, platform::Engine engine, Volume volume)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    fill(db, volume);
    database.analyze();
    const common::AuditStamp stamp { QDate(2024, 12, 31), QTime(8, 0), u"BENCH"_s };

    std::vector<double> routine;
    std::vector<double> raw;
    std::vector<finance::MovementRow> movements;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        refresh(db, stamp, movements);
        const Clock::duration elapsed = Clock::now() - start;
        routine.push_back(bench::milliseconds(elapsed));
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());

        const Clock::time_point bareStart = Clock::now();
        bareStatements(db, stamp);
        raw.push_back(bench::milliseconds(Clock::now() - bareStart));
    }
    const double bare = bench::median(raw);
    state.counters["days"] = kDays;
    state.counters["titles"] = volume.titles;
    state.counters["settlements"] = volume.settlements;
    state.counters["raw_ms"] = bare;
    state.counters["refresh_ms"] = bench::median(routine);
    state.counters["ratio_vs_raw"] = bare > 0 ? bench::median(routine) / bare : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        const std::string name = platform::Dialect::forEngine(engine).name.toStdString();
        benchmark::RegisterBenchmark(("BM_CashFlowRefresh/" + name).c_str(), cashFlow, engine, kYear)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("BM_CashFlow100k/" + name).c_str(), cashFlow, engine, kLarge)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
