// A settlement on a title that already has 2,000 settlements, on SQLite and (when
// QUINTARA_PG_HOST names a server) PostgreSQL: the routine locks the title, sums its live
// settlements exactly, writes the row and the title's totals. Target: under 50 ms. The counter
// ratio_vs_raw compares it with a bare INSERT of the row plus an UPDATE of the title in one
// transaction.
#include "common/AuditStamp.h"
#include "finance/Settlements.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;
using platform::Decimal;

constexpr int kSettlements = 2000;

// The bare writes the routine is compared with.
void rawSettlement(platform::Database& db, qint64 title, const finance::SettlementEntry& entry)
{
    platform::Transaction transaction(db);
    (void)db.insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s,
                    { { u"ID_C_PAGAR_RECEBER"_s, title }, { u"Valor_Baixa"_s, QVariant::fromValue(entry.Valor_Baixa) },
                      { u"Data_Baixa"_s, entry.Data_Baixa } });
    (void)db.update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, title, { { u"Valor_Pago"_s, QVariant::fromValue(entry.Valor_Baixa) } });
    transaction.commit();
}

void settleTitleWithManySettlements(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    const qint64 empresa = 1;
    const qint64 title = db.insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
                                   { { u"ID_EMPRESA"_s, empresa }, { u"C_PAGAR"_s, true },
                                     { u"Valor_Final"_s, QVariant::fromValue(Decimal::fromCents(100000000)) },
                                     { u"Valor_Saldo"_s, QVariant::fromValue(Decimal::fromCents(100000000)) } });
    std::vector<QVariantList> rows;
    for (int i = 0; i < kSettlements; ++i)
        rows.push_back({ title, QVariant::fromValue(Decimal::fromCents(100 + i % 97)), QDate(2024, 1, 1).addDays(i % 365) });
    {
        platform::Transaction transaction(db);
        db.insertRows(u"C_PAGAR_RECEBER_MOV"_s, { u"ID_C_PAGAR_RECEBER"_s, u"Valor_Baixa"_s, u"Data_Baixa"_s }, rows);
        transaction.commit();
    }
    database.analyze();

    const common::AuditStamp stamp { QDate(2024, 3, 15), QTime(14, 5), u"BENCH"_s };
    finance::SettlementEntry entry;
    entry.Valor_Baixa = Decimal::fromCents(1);
    entry.Data_Baixa = QDate(2024, 3, 15);
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(finance::LANCAR_BAIXA(db, stamp, empresa, title, entry));
        routine += static_cast<double>(timer.nsecsElapsed());
        state.PauseTiming();
        timer.restart();
        rawSettlement(db, title, entry);
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["settlements"] = kSettlements;
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        const std::string name = platform::Dialect::forEngine(engine).name.toStdString();
        benchmark::RegisterBenchmark(("BM_SettleTitleWithManySettlements/" + name).c_str(), settleTitleWithManySettlements, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
