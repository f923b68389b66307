// The quality certificate list on SQLite with 20,000 certificates of the company. Target: the
// list fills in under 0.5 s. The counter ratio_vs_raw compares it with reading the same rows
// of the view bare.
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/widgets/ListView.h"
#include "quality/ui/CertificateListRows.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kCertificates = 20000;
constexpr qint64 kEmpresa = 1;

// The company's certificates and a few of another company, on a SQLite file.
struct CertificateDatabase {
    // Built before the constructor's body runs, so the tables are there when the rows go in.
    bench::BenchDatabase database {platform::Engine::Sqlite};

    // One customer and one item serve all the certificates, so the volume lies in
    // CERTIFICADO_MATERIAL alone.
    CertificateDatabase()
    {
        platform::Database& db = database.db();
        const qint64 customer = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Metalúrgica D'Ávila Ltda"_s}});
        const qint64 item = db.insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"DESCRI_EXT_ITEM"_s, u"VÁLVULA ESFERA 2 POL"_s}, {u"COD_EXT_ITEM"_s, u"VE-200"_s}});
        std::vector<QVariantList> rows;
        rows.reserve(kCertificates + 100);
        // The remainder by 365 keeps the dates within 2026: i = 364 gives 31 December and i = 365
        // starts again at 1 January.
        for (int i = 1; i <= kCertificates; ++i)
            rows.push_back({kEmpresa, QString::number(i), customer, item, u"000%1"_s.arg(i), QDate(2026, 1, 1).addDays(i % 365),
                            u"1250.5"_s, u"PC-%1"_s.arg(i), u"AÇO 1020"_s, u"A"_s, u"L-%1"_s.arg(i % 97), u"AZUL"_s, false});
        // These repeat the numbers 1 to 100 under the other company, so only ID_EMPRESA tells them
        // from the first hundred above.
        for (int i = 1; i <= 100; ++i)
            rows.push_back({kEmpresa + 1, QString::number(i), customer, item, QString(), QDate(2026, 1, 1), u"1"_s, QString(), QString(),
                            QString(), QString(), QString(), false});
        platform::Transaction transaction(db);
        db.insertRows(u"CERTIFICADO_MATERIAL"_s,
                      {u"ID_EMPRESA"_s, u"Numero_Certificado"_s, u"ID_ENTIDADE"_s, u"ID_ITEM"_s, u"NUMERO_NFe"_s, u"Data_Certificado"_s,
                       u"Quantidade"_s, u"N_PED_COMPRA_CLI"_s, u"Materia_Prima"_s, u"Tipo"_s, u"Lote"_s, u"Cor"_s, u"EXCLUIDO"_s},
                      rows);
        transaction.commit();
    }
};

void BM_FillCertificateList(benchmark::State& state)
{
    // Static, so that a repeated run finds the rows already there; the fill happens before the
    // loop and isn't timed.
    static CertificateDatabase database;
    platform::Database& db = database.database.db();
    // Filled but not shown, so the timings leave out painting.
    platform::ListView list;
    quality::addCertificateListColumns(list);
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Emptying counts as part of the fill: from the second iteration on it drops the rows of
        // the one before.
        list.clear();
        list.appendRows(quality::certificateListRows(db, kEmpresa));
        routine += static_cast<double>(timer.nsecsElapsed());

        // Keeps the bare query out of the benchmark's reported time; the two sums for the ratio
        // come from QElapsedTimer instead.
        state.PauseTiming();
        timer.restart();
        platform::Query bare = db.select(u"SELECT * FROM CON_CERTIFICADO_MATERIAL WHERE EXCLUIDO = ? AND ID_EMPRESA = ? ORDER BY ID_CERTIFICADO DESC"_s,
                                         {false, kEmpresa});
        qint64 seen = 0;
        while (bare.next())
            seen += bare.int64At(0);
        // Using the sum keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(seen);
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    // Should be 20,000; a count of 20,100 would mean that the other company's rows had come in.
    state.counters["rows"] = list.rowCount();
    // A ratio of totals over the iterations: 900 ms of filling against 600 ms of bare reading
    // gives 1.5.
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

// A fixed count, since the library would otherwise choose how many times to repeat the fill.
BENCHMARK(BM_FillCertificateList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The list is a widget and needs a QApplication, which runBenchmarks creates before any benchmark
// runs; true lets it draw without a display.
int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
