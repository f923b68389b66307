// The quotation list of 5,000 quotations with 50,000 lines (target: under 200 ms) and the
// export of a quotation of 500 approved lines into a sales order (target: under 1 s), on
// SQLite and, when a server is configured, PostgreSQL. ratio_vs_raw compares each with its bare
// statements: the list without the line count, the export as one INSERT ... SELECT of the items.
#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/DateText.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"
#include "sales/QuotationHeaders.h"
#include "sales/QuotationMigration.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kEmpresa = 1;
const common::AuditStamp kStamp { QDate(2024, 6, 3), QTime(9, 0), u"BENCH"_s };

// A database with one customer and one item, filled with quotations by each benchmark.
struct QuotationBenchData {
    bench::BenchDatabase database;
    // Points into the member above, which is initialised first because it is declared first.
    // Swapping the two declarations would take the address from an object not yet built.
    platform::Database* db;
    qint64 customer = 0;
    qint64 item = 0;

    explicit QuotationBenchData(platform::Engine engine)
        : database(engine)
        , db(&database.db())
    {
        customer = db->insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente de Teste Ltda"_s } });
        item = db->insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"Eixo 20mm"_s } });
    }

    // Quotations with `lines` approved lines each, in one transaction.
    std::vector<qint64> fill(int quotations, int lines)
    {
        // The headers are inserted one by one because their lines need the new ids. The lines are
        // collected in memory and written by a single insertRows at the end.
        std::vector<qint64> ids;
        platform::Transaction transaction(*db);
        std::vector<QVariantList> rows;
        for (int q = 0; q < quotations; ++q) {
            const qint64 id = db->insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
                { { u"ID_EMPRESA"_s, kEmpresa }, { u"ID_ENTIDADE"_s, customer }, { u"Status"_s, u"Em Aberto"_s },
                    { u"DATA_CADASTRO"_s, QDate(2024, 6, 1).addDays(q % 30) },
                    { u"Valor_Total"_s, QVariant::fromValue(platform::Decimal::fromCents(27600 * lines)) } });
            ids.push_back(id);
            // Prazo_Entrega holds a number here, 0 to 9 in turn, and not a date. PrazoDiasUteis is
            // set on every second line, so both cases occur in each quotation with two or more
            // lines.
            for (int l = 0; l < lines; ++l)
                rows.push_back({ id, item, u"Aprovado"_s, QVariant::fromValue(platform::Decimal::fromInt(3)),
                    QVariant::fromValue(platform::Decimal::fromInt(90)), QVariant::fromValue(platform::Decimal::fromCents(27600)), l % 10,
                    l % 2 == 0 });
        }
        db->insertRows(u"ORCAMENTO_ITENS"_s,
            { u"ID_ORCAMENTO"_s, u"ID_ITEM"_s, u"Status"_s, u"Quantidade"_s, u"Valor_Unitario"_s, u"Valor_SubTotal"_s, u"Prazo_Entrega"_s,
                u"PrazoDiasUteis"_s },
            rows);
        transaction.commit();
        // Called after the commit, when the tables hold their final rows.
        database.analyze();
        return ids;
    }
};

// Times the list as the window would read it, with each row turned into display texts, against a
// plain read of CON_ORCAMENTO. The 50,000 lines are written before the loop and stay outside the
// time.
void BM_QuotationList(benchmark::State& state, platform::Engine engine)
{
    QuotationBenchData bench(engine);
    (void)bench.fill(5000, 10);
    double routine = 0;
    double raw = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // What the window does per row: the texts of its columns.
        rows = 0;
        auto query = sales::QuotationHeaders(*bench.db, kEmpresa).lista();
        while (query.next()) {
            // Formatting the dates and amounts is deliberately inside the timed part, and each
            // column is fetched by name.
            const QStringList texts { QString::number(query.int64(u"ID_ORCAMENTO"_s)), platform::formatDate(query.date(u"DATA_CADASTRO"_s)),
                QString::number(query.int64(u"N_ITENS"_s)), platform::formatCurrency(query.decimal(u"Valor_Total"_s)),
                query.text(u"RazaoSocial"_s), query.text(u"Nome"_s), platform::formatDate(query.date(u"Prazo"_s)), query.text(u"Status"_s),
                QString::number(query.int64(u"N_Pedido_Venda"_s)) };
            benchmark::DoNotOptimize(texts);
            ++rows;
        }
        routine += static_cast<double>(timer.nsecsElapsed());

        state.PauseTiming();
        timer.restart();
        // Reads only the id and formats nothing, so the ratio contains the cost of the texts as
        // well as that of the line count.
        auto bare = bench.db->select(
            u"SELECT * FROM CON_ORCAMENTO WHERE EXCLUIDO = ? AND ID_EMPRESA = ? ORDER BY ID_ORCAMENTO DESC"_s, { false, kEmpresa });
        while (bare.next())
            benchmark::DoNotOptimize(bare.int64(u"ID_ORCAMENTO"_s));
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

// Exports the same quotation in every iteration, each time followed by a bare copy of its lines
// into a new sales order.
void BM_QuotationExport(benchmark::State& state, platform::Engine engine)
{
    QuotationBenchData bench(engine);
    const qint64 quotation = bench.fill(1, 500).front();
    // The sales order id handed to the export: 0 for the first call, then the id that the previous
    // export returned.
    qint64 lido = 0;
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto result = sales::MIGRAR_ORCAMENTO_PARA_PEDIDO_VENDA(*bench.db, kStamp, kEmpresa, quotation, lido, QDate(2024, 6, 3));
        routine += static_cast<double>(timer.nsecsElapsed());
        // Any other outcome fails the benchmark, since a refused export would be timed as if it
        // had copied the lines.
        if (result.outcome != sales::MigrationOutcome::Migrated)
            state.SkipWithError("the export was refused");
        // Carried into the next iteration. Without it, the second export of this quotation would
        // again be called with 0, as if none had come before.
        lido = result.idPedidoVenda;

        state.PauseTiming();
        timer.restart();
        {
            platform::Transaction transaction(*bench.db);
            // The header goes in first because its new id is the first parameter of the INSERT ...
            // SELECT.
            const qint64 order = bench.db->insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, { { u"ID_EMPRESA"_s, kEmpresa } });
            // The database copies the 500 lines in a single statement, with no row passing through
            // the program. ID_ORCAMENTO_ITEM serves as NUM_ITEM, which keeps the numbers distinct
            // within the order.
            bench.db->execute(u"INSERT INTO PEDIDO_VENDA_ITENS (ID_PEDIDO_VENDA, NUM_ITEM, ID_ITEM, Quantidade, Valor_Unitario, "
                              u"Valor_SubTotal) SELECT ?, ID_ORCAMENTO_ITEM, ID_ITEM, Quantidade, Valor_Unitario, Valor_SubTotal "
                              u"FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ? AND EXCLUIDO = ?"_s,
                { order, quotation, false });
            transaction.commit();
        }
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    // Has to match the line count passed to fill() above.
    state.counters["lines"] = 500;
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The engines are known only when the program runs, so the benchmarks are registered here and
    // not by the BENCHMARK macro. This must happen before runBenchmarks.
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        // The engine is passed on as the second argument of the benchmark function, and nameOn
        // builds the name from it so that results per engine can be told apart.
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_QuotationList", engine).c_str(), BM_QuotationList, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_QuotationExport", engine).c_str(), BM_QuotationExport, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    // No widgets are used, so a QCoreApplication is enough.
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
