// A report of 10,000 rows read from SQLite, grouped with subtotals, written to PDF. The goal is
// under 3 s for the whole run (read, lay out, paint, write).
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/reports/DefinitionReader.h"
#include "platform/reports/ReportLoader.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/text/Decimal.h"

#include "BenchMain.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 10000;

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

platform::Database& database()
{
    static std::unique_ptr<platform::Database> db = [] {
        platform::ConnectionSettings settings;
        settings.database = folder().filePath(QStringLiteral("bench.db"));
        auto opened = platform::Database::open(settings);
        opened->executeUnprepared(QStringLiteral("CREATE TABLE LANCAMENTOS (ID BIGINT, ID_EMPRESA BIGINT, DATA DATE, CLIENTE VARCHAR(60),"
                                                 " DESCRICAO VARCHAR(200), QUANT NUMERIC(18,4), VALOR NUMERIC(18,2), EXCLUIDO BOOLEAN)"));
        std::vector<QVariantList> rows;
        for (int i = 1; i <= kRows; ++i)
            rows.push_back({ i, 1, QDate(2024, 1, 1).addDays(i % 365), QStringLiteral("CLIENTE %1").arg(i % 250, 3, 10, QLatin1Char('0')),
                QStringLiteral("Produto %1 - descrição de teste").arg(i),
                QVariant::fromValue(platform::Decimal::fromUnscaled(i % 97 + 1, 0)),
                QVariant::fromValue(platform::Decimal::fromCents(12345 + i)), false });
        platform::Transaction transaction(*opened);
        opened->insertRows(QStringLiteral("LANCAMENTOS"),
            { QStringLiteral("ID"), QStringLiteral("ID_EMPRESA"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"),
                QStringLiteral("DESCRICAO"), QStringLiteral("QUANT"), QStringLiteral("VALOR"), QStringLiteral("EXCLUIDO") },
            rows);
        transaction.commit();
        return opened;
    }();
    return *db;
}

void BM_ReportToPdf(benchmark::State& state)
{
    using namespace platform::reports;
    const ReportDefinition definition = DefinitionReader::read(kDefinition, QStringLiteral("bench.rpt"));
    const QString path = folder().filePath(QStringLiteral("bench.pdf"));
    platform::Database& db = database();
    int pages = 0;
    for (auto _ : state) {
        const ReportContent content = ReportLoader(db).load(
            definition, {}, QStringLiteral("{L.DATA}>=#01/01/2024# AND {L.DATA}<=#12/31/2025# AND {L.EXCLUIDO}=False"), 1, {});
        const ReportRenderer renderer(content,
            { QStringLiteral("EMPRESA DE TESTE LTDA"), {}, QStringLiteral("Período: 01/01/2024 a 31/12/2025"),
                QDateTime::currentDateTime() });
        if (!renderer.writePdf(path))
            state.SkipWithError("the PDF was not written");
        pages = renderer.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kb"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QGuiApplication>(argc, argv, true);
}
