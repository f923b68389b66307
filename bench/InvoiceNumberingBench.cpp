// Storing a new invoice header with the company's next number in a company that already has
// 20,000 invoices (and another company with as many), on SQLite and (when QUINTARA_PG_HOST
// names a server) PostgreSQL: the strict reading of the boxes, the number taken inside the
// insert's transaction, the insert. Target: under 50 ms. The counter ratio_vs_raw compares it
// with a bare MAX query plus an INSERT of the same row in one transaction.
#include "common/AuditStamp.h"
#include "invoicing/InvoiceHeaderRecord.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kInvoices = 20000;
constexpr qint64 kCompany = 1;

invoicing::InvoiceHeader header(qint64 proposal)
{
    invoicing::InvoiceHeader header;
    header.NUMERO_NFe = QString::number(proposal);
    header.proposedNumber = proposal;
    header.DATA_EMISSAO = header.DATA_SAIDA = u"15/03/2024"_s;
    header.HORA_EMISSAO = header.HORA_SAIDA = u"14:05:00"_s;
    header.SERIE = u"1"_s;
    header.TIPO_OPERACAO = u"1 - Saida"_s;
    header.PESO_BRUTO = u"1.234,5"_s;
    header.ID_ENTIDADE_CLIENTE = 7;
    return header;
}

void rawInsert(platform::Database& db, const common::AuditStamp& stamp)
{
    platform::Transaction transaction(db);
    const qint64 number = db.scalar(u"SELECT MAX(NUMERO_NFe) FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ?"_s, { kCompany }).toLongLong() + 1;
    platform::ColumnValues values { { u"ID_EMPRESA"_s, kCompany }, { u"NUMERO_NFe"_s, number }, { u"SERIE"_s, 1 },
        { u"DATA_EMISSAO"_s, QDate(2024, 3, 15) }, { u"TIPO_OPERACAO"_s, u"1 - Saida"_s }, { u"ID_ENTIDADE_CLIENTE"_s, 7 } };
    stamp.addTo(values, common::AuditWrite::Insert);
    (void)db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, values);
    transaction.commit();
}

void storeNumberedInvoice(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    std::vector<QVariantList> rows;
    for (int i = 1; i <= kInvoices; ++i) {
        rows.push_back({ kCompany, i, QDate(2024, 1, 1).addDays(i % 365) });
        rows.push_back({ kCompany + 1, i, QDate(2024, 1, 1).addDays(i % 365) });
    }
    {
        platform::Transaction transaction(db);
        db.insertRows(u"NOTA_FISCAL_SAIDA"_s, { u"ID_EMPRESA"_s, u"NUMERO_NFe"_s, u"DATA_EMISSAO"_s }, rows);
        transaction.commit();
    }
    database.analyze();

    const common::AuditStamp stamp { QDate(2024, 3, 15), QTime(14, 5), u"BENCH"_s };
    invoicing::InvoiceHeaderRecord record(db, kCompany);
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // A stale proposal: the number is taken again at the insert.
        benchmark::DoNotOptimize(record.SALVAR_NF(0, header(1), stamp));
        routine += static_cast<double>(timer.nsecsElapsed());
        state.PauseTiming();
        timer.restart();
        rawInsert(db, stamp);
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["invoices"] = kInvoices;
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        const std::string name = platform::Dialect::forEngine(engine).name.toStdString();
        benchmark::RegisterBenchmark(("BM_StoreNumberedInvoice/" + name).c_str(), storeNumberedInvoice, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(50);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
