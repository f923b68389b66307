// The bulk routines of a quotation's lines on SQLite and (when QUINTARA_PG_HOST names a
// server) PostgreSQL, each against the bare statements that
// write the same rows (counter ratio_vs_raw): importing a price list of 5,000 items as lines,
// and repricing 5,000 lines by a general discount with the header totals.
#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "sales/QuotationPriceListImport.h"
#include "sales/QuotationTotals.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Sets the number of items, of price list entries and of the lines that one import is expected to
// write.
constexpr int kRows = 5000;
constexpr qint64 kEmpresa = 1;

// A fresh database with kRows items, a price list of all of them and a quotation.
struct QuotationBenchData {
    bench::BenchDatabase database;
    // A reference into the member above, which must stay declared first so that it exists when the
    // reference is bound.
    platform::Database& db;
    qint64 lista = 0;
    qint64 orcamento = 0;

    explicit QuotationBenchData(platform::Engine engine)
        : database(engine)
        , db(database.db())
    {
        platform::Transaction transaction(db);
        std::vector<QVariantList> items;
        // The item ids are written explicitly as 1 to 5,000, so the price rows below can use i as
        // the item id without reading anything back.
        for (int i = 1; i <= kRows; ++i)
            items.push_back({ i, u"ITEM %1"_s.arg(i), u"COD-%1"_s.arg(i), false });
        db.insertRows(u"ITEM"_s, { u"ID_ITEM"_s, u"DESCRI_INT_ITEM"_s, u"COD_INT_ITEM"_s, u"EXCLUIDO"_s }, items);
        lista = db.insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, { { u"ID_EMPRESA"_s, kEmpresa }, { u"EXCLUIDO"_s, false } });
        std::vector<QVariantList> prices;
        // The prices rise by one cent per item, from 10.01 for item 1 to 60.00 for item 5,000.
        for (int i = 1; i <= kRows; ++i)
            prices.push_back({ lista, kEmpresa, i, QVariant::fromValue(platform::Decimal::fromCents(1000 + i)), false });
        db.insertRows(u"LISTA_PRECO_ITENS"_s, { u"ID_LISTA_PRECO"_s, u"ID_EMPRESA"_s, u"ID_ITEM"_s, u"Valor_Unitario"_s, u"EXCLUIDO"_s },
            prices);
        // The general discount is 7.5, the unscaled 75 with one decimal. The bare repricing
        // statement below has the same 7.5 and its complement 92.5 written out, so the three must
        // change together.
        orcamento = db.insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
            { { u"ID_EMPRESA"_s, kEmpresa }, { u"Desconto_Geral"_s, QVariant::fromValue(platform::Decimal::fromUnscaled(75, 1)) },
                { u"EXCLUIDO"_s, false } });
        transaction.commit();
        database.analyze();
    }
};

const common::AuditStamp kStamp { QDate(2024, 3, 15), QTime(14, 5), u"BENCH"_s };

// Imports the whole price list into one quotation, then writes the same kind of lines with one
// INSERT ... SELECT. The bare lines go to that same quotation, which therefore grows between
// iterations.
void BM_ImportPriceListIntoQuotation(benchmark::State& state, platform::Engine engine)
{
    QuotationBenchData data(engine);
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(sales::IMPORTAR_ITENS_DA_LISTA_DE_PRECO(data.db, kEmpresa, data.orcamento, data.lista, kStamp));
        routine += static_cast<double>(timer.nsecsElapsed());

        state.PauseTiming();
        timer.restart();
        {
            platform::Transaction transaction(data.db);
            // The parameters follow the question marks: the quotation, PrazoDiasUteis true,
            // EXCLUIDO false, then the price list and its EXCLUIDO filter. The list price fills
            // both the current and the original unit price.
            data.db.execute(u"INSERT INTO ORCAMENTO_ITENS (ID_ORCAMENTO, ID_ITEM, ID_NCM, ID_Unidade, Status, PrazoDiasUteis, "
                            u"Valor_Unitario, Valor_Unitario_Original, ALIQ_ICMS, ALIQ_IPI, EXCLUIDO) "
                            u"SELECT ?, P.ID_ITEM, I.ID_NCM, I.ID_Unidade, 'Em Aberto', ?, P.Valor_Unitario, P.Valor_Unitario, "
                            u"P.Aliq_ICMS, P.Aliq_IPI, ? FROM LISTA_PRECO_ITENS P JOIN ITEM I ON I.ID_ITEM = P.ID_ITEM "
                            u"WHERE P.ID_LISTA_PRECO = ? AND P.EXCLUIDO = ?"_s,
                { data.orcamento, true, false, data.lista, false });
            transaction.commit();
        }
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

// Reprices the lines of a quotation that was filled by one import before the loop, so the import
// itself is not timed.
void BM_GeneralDiscountOverQuotationLines(benchmark::State& state, platform::Engine engine)
{
    QuotationBenchData data(engine);
    (void)sales::IMPORTAR_ITENS_DA_LISTA_DE_PRECO(data.db, kEmpresa, data.orcamento, data.lista, kStamp);
    // Gives every line a quantity and a freight value, so both enter the subtotals computed below.
    data.db.execute(u"UPDATE ORCAMENTO_ITENS SET Quantidade = 3, Valor_Frete = 1"_s);
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Called on the same lines in every iteration, with the discount stored in the quotation
        // header by the constructor.
        benchmark::DoNotOptimize(sales::ATUALIZAR_VALORES_COM_BASE_DESCONTO(data.db, kEmpresa, data.orcamento, kStamp));
        routine += static_cast<double>(timer.nsecsElapsed());

        state.PauseTiming();
        timer.restart();
        {
            platform::Transaction transaction(data.db);
            // Starts from Valor_Unitario_Original, so repeating it does not compound the discount.
            // For a price of 10.01 the unit price becomes 9.25925 and the subtotal 3 * 9.25925 + 1
            // = 28.77775, rounded to 28.78.
            data.db.execute(u"UPDATE ORCAMENTO_ITENS SET Aliq_Desconto = 7.5, "
                            u"Valor_Unitario = ROUND(Valor_Unitario_Original * 92.5 / 100, 9), "
                            u"Valor_SubTotal = ROUND(Quantidade * ROUND(Valor_Unitario_Original * 92.5 / 100, 9) + Valor_Frete, 2) "
                            u"WHERE ID_ORCAMENTO = ? AND EXCLUIDO = ?"_s,
                { data.orcamento, false });
            // Has to follow the update of the lines, because it sums the subtotals just written.
            // The quotation id is passed twice, once for the sum and once for the header row.
            data.db.execute(u"UPDATE ORCAMENTO SET Valor_Total = (SELECT SUM(Valor_SubTotal) FROM ORCAMENTO_ITENS "
                            u"WHERE ID_ORCAMENTO = ? AND EXCLUIDO = ?) WHERE ID_ORCAMENTO = ?"_s,
                { data.orcamento, false, data.orcamento });
            transaction.commit();
        }
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    // Both sums cover the same iterations, so their quotient equals the ratio of the averages.
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Registers both benchmarks once per available engine, each under a name of its own. Each run
    // then builds its own database, so the two do not see each other's lines.
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_ImportPriceListIntoQuotation", engine).c_str(),
                                     BM_ImportPriceListIntoQuotation, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_GeneralDiscountOverQuotationLines", engine).c_str(),
                                     BM_GeneralDiscountOverQuotationLines, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
