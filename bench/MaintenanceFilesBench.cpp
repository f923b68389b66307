// Stored files of the maintenance records on SQLite and (when QUINTARA_PG_HOST names a server)
// PostgreSQL. Targets: a record with 200 files of 1 MB
// lists both tabs in under 100 ms; storing a 20 MB PDF and writing its preview copy takes
// under 1 s. The counter vs_raw compares each with the bare statements doing the same work.
#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "quality/MaintenanceDocuments.h"
#include "quality/MaintenanceRecords.h"
#include "quality/PreviewFolder.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Times the listing and the storing of maintenance documents through the quality routines, each
// beside bare statements for comparison. Both benchmarks first build a Store, which gives them a
// bench database, one maintenance record and a folder for generated files. In each iteration the
// routine runs first, then the library's clock is paused and the bare version is timed by hand.
// The two lists of milliseconds go to setQueryRatioCounters at the end.
constexpr qint64 kEmpresa = 1;
const common::AuditStamp kStamp {QDate(2026, 1, 10), QTime(9, 0), u"BENCH"_s};

// One maintenance record, and the folder its files are read from.
struct Store {
    // Declared before db, because members are initialised in declaration order and db is bound to
    // what this object returns.
    bench::BenchDatabase database;
    platform::Database& db;
    qint64 record = 0;

    explicit Store(platform::Engine engine)
        : database(engine)
        , db(database.db())
    {
        const qint64 item = db.insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"DESCRI_EXT_ITEM"_s, u"VALVULA"_s}});
        record = quality::SALVAR_MANUTENCAO(db, kStamp, kEmpresa, 0, {0, item, 0, QDate(2026, 1, 10)});
    }

    QString filePath(const QString& name) const { return QDir(database.folder()).filePath(name); }

    // Writes a file of the given size and returns its path, or an empty string when it cannot be
    // opened for writing.
    QString file(const QString& name, qsizetype size) const
    {
        QFile out(filePath(name));
        if (!out.open(QIODevice::WriteOnly))
            return {};
        QByteArray bytes(size, Qt::Uninitialized);
        // The buffer starts uninitialised, so each byte is set here. The pattern repeats every 251
        // bytes: index 9 gives 279 % 251 = 28.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 31 % 251);
        out.write(bytes);
        return out.fileName();
    }
};

void BM_ListBothTabsOf200Files(benchmark::State& state, platform::Engine engine)
{
    Store store(engine);
    const QString megabyte = store.file(u"mb.bin"_s, 1024 * 1024);
    // The 200 documents are saved from the same 1 MB file; even numbers go to PDF and odd ones to
    // JPG, which leaves 100 for each tab.
    for (int i = 0; i < 200; ++i)
        quality::SALVAR_DOCUMENTO(store.db, kStamp, kEmpresa, store.record, megabyte, u"Arquivo %1"_s.arg(i),
            i % 2 == 0 ? u"PDF"_s : u"JPG"_s);

    std::vector<double> times;
    std::vector<double> rawTimes;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        rows = static_cast<int>(quality::CARREGA_LISTVIEW_DOCUMENTOS(store.db, kEmpresa, store.record, u"PDF"_s).size()
            + quality::CARREGA_LISTVIEW_DOCUMENTOS(store.db, kEmpresa, store.record, u"JPG"_s).size());
        times.push_back(timer.nsecsElapsed() / 1e6);

        state.PauseTiming();
        timer.restart();
        for (const QString& tipo : {u"PDF"_s, u"JPG"_s}) {
            // The Documento column is left out of the select, so this measures reading the list's
            // rows without the files' contents.
            platform::Query q = store.db.select(
                u"SELECT ID_DOCUMENTO, ID_MANUTENCAO, Nome_Documento, Tipo FROM R_MANUTENCAO_DOCUMENTOS WHERE ID_MANUTENCAO = ? AND Tipo = ?"_s,
                {store.record, tipo});
            while (q.next())
                benchmark::DoNotOptimize(q.text(u"Nome_Documento"_s));
        }
        rawTimes.push_back(timer.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    if (rows != 200)
        state.SkipWithError("not every file was listed");
    bench::setQueryRatioCounters(state, times, rawTimes, rows);
    state.counters["target_ms"] = 100;
}

void BM_Store20MbPdfAndWriteItsPreview(benchmark::State& state, platform::Engine engine)
{
    Store store(engine);
    const QString pdf = store.file(u"grande.pdf"_s, 20 * 1024 * 1024);
    quality::PreviewFolder previews;

    std::vector<double> times;
    std::vector<double> rawTimes;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The measured path is the whole trip: the file goes into the database, is read back by
        // its new id and is written out as a preview copy.
        const qint64 id = quality::SALVAR_DOCUMENTO(store.db, kStamp, kEmpresa, store.record, pdf, u"Grande"_s, u"PDF"_s);
        const std::optional<quality::StoredDocument> stored = quality::documentForPreview(store.db, kEmpresa, id);
        const QString copy = previews.write(stored->bytes, stored->Tipo);
        times.push_back(timer.nsecsElapsed() / 1e6);

        state.PauseTiming();
        // Removed while the clock is paused, so the 20 MB copies do not pile up and the deletion
        // is not counted.
        QFile::remove(copy);
        timer.restart();
        QFile in(pdf);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        // insert returns the new ID_DOCUMENTO, which the next statement needs to read the same
        // bytes back. With the document saved above, each iteration adds two rows of 20 MB, about
        // 200 MB over the five iterations.
        const qint64 raw = store.db.insert(u"R_MANUTENCAO_DOCUMENTOS"_s, u"ID_DOCUMENTO"_s,
            {{u"ID_MANUTENCAO"_s, store.record}, {u"ID_EMPRESA"_s, kEmpresa}, {u"Tipo"_s, u"PDF"_s}, {u"Documento"_s, bytes}});
        const QByteArray back = store.db.scalar(u"SELECT Documento FROM R_MANUTENCAO_DOCUMENTOS WHERE ID_DOCUMENTO = ?"_s, {raw}).toByteArray();
        QFile out(store.filePath(u"raw.pdf"_s));
        out.open(QIODevice::WriteOnly);
        out.write(back);
        // Closing flushes the buffered bytes to the file, so it has to come before the time is
        // taken.
        out.close();
        rawTimes.push_back(timer.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    bench::setQueryRatioCounters(state, times, rawTimes, 1);
    state.counters["target_ms"] = 1000;
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        // A fixed iteration count keeps the library from calling the function again to settle one,
        // which would repeat the costly setup.
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_ListBothTabsOf200Files", engine).c_str(), BM_ListBothTabsOf200Files,
                                     engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_Store20MbPdfAndWriteItsPreview", engine).c_str(),
                                     BM_Store20MbPdfAndWriteItsPreview, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
