// The bank slip window on SQLite with 100,000 slips of the company. Targets: the list fills
// in under 1 s; proposing a number and storing the slip take under 20 ms. The counter
// ratio_vs_raw compares each with the bare statements underneath.
#include "common/AuditStamp.h"
#include "finance/BoletosRegister.h"
#include "finance/NossoNumero.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/widgets/ListView.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kSlips = 100000;
// The measured company. The code derives two others from it: 2 holds the slips that must stay out
// of the list, 3 takes the raw inserts.
constexpr qint64 kEmpresa = 1;

// Holds the filled database both benchmarks share. Member order matters: db takes its address from
// database, so database must be declared, and thus constructed, first.
struct SlipDatabase {
    bench::BenchDatabase database { platform::Engine::Sqlite };
    platform::Database* db = &database.db();
    // The raw side's slip numbers go on from one repetition to the next: a number stored once
    // is never offered again.
    qint64 lastRawNumber = 1000000000;

    SlipDatabase()
    {
        const qint64 payer = db->insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Comércio D'Ávila Ltda"_s}, {u"EXCLUIDO"_s, false}});
        std::vector<QVariantList> rows;
        rows.reserve(kSlips + 100);
        for (int i = 1; i <= kSlips; ++i)
            rows.push_back({kEmpresa, payer, QString::number(i), false});
        // Another company's slips reuse the numbers 1 to 100, so a number is unique only within
        // its company and queries have to filter by ID_EMPRESA.
        for (int i = 1; i <= 100; ++i)
            rows.push_back({kEmpresa + 1, payer, QString::number(i), false});
        // One transaction around the whole fill; without it SQLite would commit each statement on
        // its own.
        platform::Transaction transaction(*db);
        db->insertRows(u"BOLETOS"_s, {u"ID_EMPRESA"_s, u"ID_ENTIDADE_SACADO"_s, u"NOSSO_NUMERO"_s, u"EXCLUIDO"_s}, rows);
        transaction.commit();
    }
};

// The medians of the routine and of its bare statements, in milliseconds, and their ratio.
void setRatioCounters(benchmark::State& state, const std::vector<double>& routine, const std::vector<double>& raw)
{
    // The ratio falls back to 0 when the bare median is 0, which avoids dividing by it. Example: a
    // routine median of 6 ms over a bare 2 ms gives 3.
    const double bare = bench::median(raw);
    state.counters["median_ms"] = bench::median(routine);
    state.counters["raw_ms"] = bare;
    state.counters["ratio_vs_raw"] = bare > 0 ? bench::median(routine) / bare : 0;
}

// Built and filled on the first call, then reused. Both benchmarks call it before their timed
// loop, so the fill never enters a measurement, but rows stored by one run remain for the next.
SlipDatabase& slipDatabase()
{
    static SlipDatabase database;
    return database;
}

void BM_FillSlipList(benchmark::State& state)
{
    platform::Database& db = *slipDatabase().db;
    platform::ListView list;
    for (const char* caption : {"ID_BOLETO", "ID_EMPRESA", "ID_ENTIDADE", "SACADO", "NOSSO NUM"})
        list.addColumn(QString::fromLatin1(caption), 100);
    std::vector<double> routine;
    std::vector<double> raw;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Clearing is part of the timed work and keeps each iteration filling an empty list;
        // otherwise the rows would pile up from one iteration to the next.
        list.clear();
        std::vector<platform::ListRow> rows;
        for (const finance::BoletoListRow& row : finance::BoletosRegister(db, kEmpresa).list()) {
            rows.push_back(platform::ListRow::of(row.ID_BOLETO, {QString::number(row.ID_BOLETO), QString::number(row.ID_EMPRESA),
                                                                 QString::number(row.ID_ENTIDADE_SACADO), row.sacado, row.NOSSO_NUMERO}));
        }
        list.appendRows(std::move(rows));
        // Nanoseconds to milliseconds: 1,500,000 becomes 1.5.
        routine.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        // The bare query stays out of the library's own time; its figure reaches the report only
        // through the counters.
        state.PauseTiming();
        timer.restart();
        platform::Query bare = db.select(u"SELECT ID_BOLETO, NOSSO_NUMERO FROM BOLETOS WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"_s, {kEmpresa, false});
        qint64 seen = 0;
        while (bare.next())
            seen += bare.int64At(0);
        // Using the sum keeps the compiler from discarding the reads.
        benchmark::DoNotOptimize(seen);
        raw.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
    }
    state.counters["rows"] = list.rowCount();
    setRatioCounters(state, routine, raw);
}

void BM_ProposeAndStoreSlip(benchmark::State& state)
{
    platform::Database& db = *slipDatabase().db;
    finance::BoletosRegister boletos(db, kEmpresa);
    const common::AuditStamp stamp{QDate(2015, 3, 5), QTime(10, 0), u"BENCH"_s};
    std::vector<double> routine;
    std::vector<double> raw;
    // A reference, so each increment stays in the shared database after this function returns. The
    // first raw number stored is 1000000001.
    qint64& rawNumber = slipDatabase().lastRawNumber;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        finance::BoletoInput input;
        // Proposing is timed together with storing, and has to run anew each time because the
        // previous iteration has added a slip.
        input.texts.insert(u"NOSSO_NUMERO"_s, finance::GERA_NOVO_NOSSO_NUMERO(db, kEmpresa));
        input.texts.insert(u"VALOR"_s, u"150,50"_s);
        input.numeroProposto = true;
        const finance::BoletoSaveResult saved = boletos.save(0, input, stamp, {});
        // A refusal would time something other than storing a slip, so the run is reported as an
        // error.
        if (!saved.refusal.isEmpty())
            state.SkipWithError("the slip was refused");
        routine.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        state.PauseTiming();
        timer.restart();
        // Stored under company 3, so these rows never join the slips of company 1 that the bare
        // list query reads.
        db.insert(u"BOLETOS"_s, u"ID_BOLETO"_s, {{u"ID_EMPRESA"_s, kEmpresa + 2}, {u"NOSSO_NUMERO"_s, QString::number(++rawNumber)}});
        raw.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
    }
    setRatioCounters(state, routine, raw);
}

BENCHMARK(BM_FillSlipList)->Unit(benchmark::kMillisecond)->Iterations(3);
// The fixed count bounds the growth: 50 more slips on 100,000 hardly change the size being
// measured.
BENCHMARK(BM_ProposeAndStoreSlip)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

// The list is a widget, so this needs a QApplication; a QCoreApplication would not do.
int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
