// The NF-e text file of a 500-item invoice, from the reads to the file on disk, on SQLite and
// (when QUINTARA_PG_HOST names a server) PostgreSQL. Target: under 100 ms. The ratio is against
// reading the same item rows alone through the database layer, the least any writer has to do.
// The invoice is the suite's own (LargeNfeInvoice.h), which a test runs through the writer.
#include "LargeNfeInvoice.h"

#include "nfe_text/NfeTxtWriter.h"
#include "platform/data/Database.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 500;

class SilentQuestions : public nfe_text::NfeTxtQuestions {
public:
    explicit SilentQuestions(QString path) : m_path(std::move(path)) {}
    QString chooseFile(const QString&, const QString&, const QString&) override { return m_path; }
    QString referencedKey() override { return {}; }
    void tell(const QString& text, const QString&, nfe_text::NfeNotice) override { told = text; }

    QString told; // the last message of a run

private:
    QString m_path;
};

void BM_NfeTxtOf500Items(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    const nfe_text_fixture::LargeNfeInvoice invoice = nfe_text_fixture::writeLargeNfeInvoice(db, kItems);
    database.analyze();
    QTemporaryDir folder;
    const nfe_text::NfeRunOptions options = nfe_text_fixture::largeNfeInvoiceOptions(invoice, folder.path());
    SilentQuestions questions(folder.filePath(u"nfe.txt"_s));

    std::vector<double> times;
    std::vector<double> raw;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        nfe_text::NfeTxtWriter writer(db, questions, options);
        const nfe_text::NfeOutcome outcome = writer.run(invoice.invoiceId).outcome;
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (outcome != nfe_text::NfeOutcome::Written) {
            state.SkipWithError(("the file was not written: " + questions.told.toStdString()).c_str());
            break;
        }

        state.PauseTiming();
        timer.restart();
        rows = 0;
        platform::Query items = db.select(
            u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s, {invoice.invoiceId, false});
        while (items.next()) {
            benchmark::DoNotOptimize(items.row());
            ++rows;
        }
        raw.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
    }
    state.counters["items"] = rows;
    state.counters["median_ms"] = bench::median(times);
    state.counters["ratio_vs_raw_item_read"] = bench::median(times) / std::max(bench::median(raw), 0.001);
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_NfeTxtOf500Items", engine).c_str(), BM_NfeTxtOf500Items, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
