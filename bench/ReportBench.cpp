// A report of 10,000 rows read from SQLite, grouped with subtotals, written to PDF. The goal is
// under 0.5 s for the whole run (read, lay out, paint, write), within 1.4x of the bare read
// and paint of the same cells (ratio_vs_raw): the rows read through the database layer and
// each cell's text drawn once, at the same resolution and page size.
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/reports/DefinitionReader.h"
#include "platform/reports/ReportLoader.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Times a grouped report from query to finished PDF and sets it beside a plain read and paint of
// the same rows. The database and the output folder are function statics, made on first use and
// kept until the process ends, so the passes share one filled table. Each pass loads the content,
// renders it and writes the file, then pauses the library's clock and runs bareReadAndPaint. The
// medians of both series give the counters.
constexpr int kRows = 10000;

// The query sorts by CLIENTE first, which keeps the rows of one group together. CLIENTE is the
// group key and not a column, which is why the bare version leaves out field 2 when it paints.
const char* kDefinition = R"(<report title="Faturamento por Cliente" orientation="landscape" period="range">
  <query company="L.ID_EMPRESA"><![CDATA[
    SELECT L.ID, L.DATA, L.CLIENTE, L.DESCRICAO, L.QUANT, L.VALOR FROM LANCAMENTOS L WHERE {selection} ORDER BY L.CLIENTE, L.ID
  ]]></query>
  <group key="CLIENTE" caption="Cliente"/>
  <column field="ID" caption="Nº" width="14" kind="integer"/>
  <column field="DATA" caption="Data" width="20" kind="date"/>
  <column field="DESCRICAO" caption="Descrição" width="90"/>
  <column field="QUANT" caption="Qtde" width="20" kind="number" mask="###,##0.00##" total="sum"/>
  <column field="VALOR" caption="Valor" width="28" kind="number" total="sum"/>
</report>)";

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The lambda initialises a static, so the table is created and filled on the first call only.
// benchDatabase is declared first because the lambda uses it and the returned reference points
// into it.
platform::Database& database()
{
    static bench::BenchDatabase benchDatabase(platform::Engine::Sqlite);
    static platform::Database& db = [&]() -> platform::Database& {
        platform::Database& opened = benchDatabase.db();
        opened.executeUnprepared(QStringLiteral("CREATE TABLE LANCAMENTOS (ID BIGINT, ID_EMPRESA BIGINT, DATA DATE, CLIENTE VARCHAR(60),"
                                                " DESCRICAO VARCHAR(200), QUANT NUMERIC(18,4), VALOR NUMERIC(18,2), EXCLUIDO BOOLEAN)"));
        std::vector<QVariantList> rows;
        // Gives 250 clients of 40 rows each, numbered 000 to 249 with leading zeros so that text
        // order is number order. Row 1 gets CLIENTE 001, 2 January 2024, quantity 2 and value
        // 123.46.
        for (int i = 1; i <= kRows; ++i)
            rows.push_back({ i, 1, QDate(2024, 1, 1).addDays(i % 365), QStringLiteral("CLIENTE %1").arg(i % 250, 3, 10, QLatin1Char('0')),
                QStringLiteral("Produto %1 - descrição de teste").arg(i),
                QVariant::fromValue(platform::Decimal::fromUnscaled(i % 97 + 1, 0)),
                QVariant::fromValue(platform::Decimal::fromCents(12345 + i)), false });
        platform::Transaction transaction(opened);
        opened.insertRows(QStringLiteral("LANCAMENTOS"),
            { QStringLiteral("ID"), QStringLiteral("ID_EMPRESA"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"),
                QStringLiteral("DESCRICAO"), QStringLiteral("QUANT"), QStringLiteral("VALOR"), QStringLiteral("EXCLUIDO") },
            rows);
        transaction.commit();
        return opened;
    }();
    return db;
}

// The same rows read bare and each cell's text painted once, 60 rows a page.
double bareReadAndPaint(platform::Database& db, const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    QPdfWriter writer(path);
    // Resolution and orientation come before the painter and before height() is read, since the
    // page's size in device units depends on both.
    writer.setResolution(600);
    writer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Sans Serif"), 8));
    // A row is 1/64 of the page height, so 60 rows fill 60/64 and leave the foot of the page
    // empty.
    const double rowHeight = writer.height() / 64.0;
    const double widths[] = { 0.08, 0.12, 0.5, 0.12, 0.18 };
    platform::Query rows = db.select(QStringLiteral("SELECT L.ID, L.DATA, L.CLIENTE, L.DESCRICAO, L.QUANT, L.VALOR FROM LANCAMENTOS L "
                                                    "WHERE L.ID_EMPRESA = ? AND L.EXCLUIDO = ? ORDER BY L.CLIENTE, L.ID"),
        { 1, false });
    int line = 0;
    while (rows.next()) {
        // Tested before a row is drawn, so a page is added only when another row needs it. The
        // 10,000 rows take 167 pages, the last holding 40.
        if (line == 60) {
            writer.newPage();
            line = 0;
        }
        const QString cells[] = { QString::number(rows.int64At(0)), rows.dateAt(1).toString(QStringLiteral("dd/MM/yyyy")), rows.textAt(3),
            rows.decimalAt(4).toSql(), rows.decimalAt(5).toSql() };
        double left = 0;
        for (int i = 0; i < 5; ++i) {
            const double width = widths[i] * writer.width();
            painter.drawText(QRectF(left, line * rowHeight, width, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, cells[i]);
            left += width;
        }
        ++line;
    }
    // Ends painting inside the timed span; left to the destructor, that work would come after the
    // elapsed time had been taken.
    painter.end();
    return bench::milliseconds(std::chrono::steady_clock::now() - start);
}

void BM_ReportToPdf(benchmark::State& state)
{
    using namespace platform::reports;
    const ReportDefinition definition = DefinitionReader::read(kDefinition, QStringLiteral("bench.rpt"));
    const QString path = folder().filePath(QStringLiteral("bench.pdf"));
    platform::Database& db = database();
    int pages = 0;
    std::vector<double> times;
    std::vector<double> raw;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ReportContent content = ReportLoader(db).load(
            definition, {}, QStringLiteral("{L.DATA}>=#01/01/2024# AND {L.DATA}<=#12/31/2025# AND {L.EXCLUIDO}=False"), 1, {});
        const ReportRenderer renderer(content,
            { QStringLiteral("EMPRESA DE TESTE LTDA"), {}, QStringLiteral("Período: 01/01/2024 a 31/12/2025"),
                QDateTime::currentDateTime() });
        if (!renderer.writePdf(path))
            state.SkipWithError("the PDF was not written");
        pages = renderer.pageCount();
        times.push_back(bench::milliseconds(std::chrono::steady_clock::now() - start));
        state.PauseTiming();
        // Goes to a file of its own, so bench.pdf is still the report when its size is read after
        // the loop.
        raw.push_back(bareReadAndPaint(db, folder().filePath(QStringLiteral("bare.pdf"))));
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["median_ms"] = bench::median(times);
    state.counters["raw_ms"] = bench::median(raw);
    // The floor of 0.001 ms keeps the division from meeting a zero.
    state.counters["ratio_vs_raw"] = bench::median(times) / std::max(bench::median(raw), 0.001);
    state.counters["pdf_kb"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Drawing text with QFont needs a QGuiApplication, where a QCoreApplication would not do. The
// statics above are first touched inside the benchmark, not before main.
int main(int argc, char** argv)
{
    return bench::runBenchmarks<QGuiApplication>(argc, argv, true);
}
