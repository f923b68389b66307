// Purchase orders on SQLite. Targets: generating the orders of 200 fit quotations of 20
// suppliers in under 1 s; the order list of a company with 20,000 orders fills in under 0.5 s.
// The counter ratio_vs_raw compares each with the bare engine doing the same rows: the plain
// inserts of the headers and lines, and the bare read of the orders.
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/widgets/ListRow.h"
#include "platform/widgets/ListView.h"
#include "purchasing/PurchaseOrderGeneration.h"
#include "purchasing/PurchaseOrders.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kEmpresa = 1;
// kQuotations must stay a multiple of this number. The bare inserts write kQuotations / kSuppliers
// lines per order, 200 / 20 = 10, and a remainder would be dropped by the integer division.
constexpr int kSuppliers = 20;
constexpr int kQuotations = 200;
constexpr int kOrders = 20000;

// A fixed stamp, so each run writes the same date, time and user.
const common::AuditStamp kStamp { QDate(2026, 2, 15), QTime(10, 0), u"COMPRADOR"_s };

// Holds the suppliers and the one item that all quotations share. fitQuotations() can be called
// repeatedly and adds a new batch to the same database each time.
struct PurchasingDatabase {
    bench::BenchDatabase database { platform::Engine::Sqlite };
    std::vector<qint64> suppliers;
    qint64 item = 0;

    PurchasingDatabase()
    {
        platform::Database& db = database.db();
        item = db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"CHAPA ACO 2MM"_s } });
        for (int i = 0; i < kSuppliers; ++i)
            suppliers.push_back(db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Fornecedor %1"_s.arg(i) } }));
    }

    // Fresh requisitions, each with one fit quotation, the suppliers taken in turn.
    std::vector<qint64> fitQuotations()
    {
        // The ids returned are those of the requisitions, not of the quotations, because
        // generatePurchaseOrders is called with requisitions.
        platform::Database& db = database.db();
        platform::Transaction transaction(db);
        std::vector<qint64> requisitions;
        for (int i = 0; i < kQuotations; ++i) {
            // The id is needed at once for the quotation that refers to it, hence single inserts
            // and not one insertRows call.
            const qint64 requisition = db.insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s,
                { { u"ID_EMPRESA"_s, kEmpresa }, { u"ID_ITEM"_s, item }, { u"APROVADA"_s, true },
                    { u"Referencia_Cliente"_s, u"OS %1"_s.arg(i) } });
            // The supplier is picked by i % 20, so quotations 0, 20, 40 and so on go to the first
            // one and each supplier ends up with ten. Gerar_Pedido is set on all of them.
            db.insert(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s,
                { { u"ID_EMPRESA"_s, kEmpresa }, { u"ID_REQUISICAO"_s, requisition }, { u"ID_ITEM"_s, item },
                    { u"ID_ENTIDADE"_s, suppliers[static_cast<std::size_t>(i % kSuppliers)] }, { u"SubTotal"_s, u"123.45"_s },
                    { u"ICMS"_s, u"18"_s }, { u"IPI"_s, u"5"_s }, { u"Gerar_Pedido"_s, true } });
            requisitions.push_back(requisition);
        }
        // Committed before the timed call, so the generation starts from stored rows and its time
        // does not include this commit.
        transaction.commit();
        return requisitions;
    }
};

// Compares generatePurchaseOrders with plain inserts of 20 headers and 200 lines. Both times are
// summed over the iterations, and only the generation runs on the library's clock.
void BM_GeneratePurchaseOrders(benchmark::State& state)
{
    // Static, so the database is built once even if the library calls the function again. The
    // tables therefore grow with every iteration.
    static PurchasingDatabase data;
    platform::Database& db = data.database.db();
    double routine = 0;
    double raw = 0;
    std::size_t orders = 0;
    for (auto _ : state) {
        // Each iteration needs requisitions of its own, and writing them must not count as
        // generation time.
        state.PauseTiming();
        const std::vector<qint64> requisitions = data.fitQuotations();
        state.ResumeTiming();
        // A second clock beside the library's, because the ratio needs the routine and the bare
        // inserts measured separately.
        QElapsedTimer timer;
        timer.start();
        // Overwritten in each iteration, so the counter reports the orders of the last one.
        orders = purchasing::generatePurchaseOrders(db, kEmpresa, kStamp, requisitions).orders.size();
        routine += static_cast<double>(timer.nsecsElapsed());

        state.PauseTiming();
        // Restarted before the transaction opens and read after its commit, so the bare side pays
        // for the commit as well.
        timer.restart();
        {
            platform::Transaction transaction(db);
            for (int s = 0; s < kSuppliers; ++s) {
                // The comparison rows are stored with EXCLUIDO set, so a read that asks for
                // EXCLUIDO = false passes over them.
                const qint64 order = db.insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
                    { { u"ID_EMPRESA"_s, kEmpresa }, { u"ID_ENTIDADE"_s, data.suppliers[static_cast<std::size_t>(s)] },
                        { u"EXCLUIDO"_s, true } });
                for (int n = 1; n <= kQuotations / kSuppliers; ++n)
                    db.insert(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s,
                        { { u"ID_PEDIDO_COMPRA"_s, order }, { u"NUM_ITEM"_s, n }, { u"ID_EMPRESA"_s, kEmpresa },
                            { u"SubTotal"_s, u"123.45"_s }, { u"EXCLUIDO"_s, true } });
            }
            transaction.commit();
        }
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["orders"] = static_cast<double>(orders);
    // A ratio of total times: 300 ms of generation against 100 ms of bare inserts gives 3. It is 0
    // when nothing was measured.
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

// One supplier with 20,000 unprinted orders of the benchmarked company, and 100 of another company
// that the list has to leave out.
struct OrderListDatabase {
    bench::BenchDatabase database { platform::Engine::Sqlite };

    OrderListDatabase()
    {
        platform::Database& db = database.db();
        const qint64 supplier = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Metalúrgica D'Ávila Ltda"_s } });
        std::vector<QVariantList> rows;
        rows.reserve(kOrders + 100);
        for (int i = 1; i <= kOrders; ++i)
            rows.push_back({ kEmpresa, supplier, QDate(2026, 1, 1).addDays(i % 365), false, false });
        // These rows differ from the others in the company that matters to the filter; a list that
        // ignored it would show 20,100 in the rows counter.
        for (int i = 1; i <= 100; ++i)
            rows.push_back({ kEmpresa + 1, supplier, QDate(2026, 1, 1), false, false });
        platform::Transaction transaction(db);
        db.insertRows(u"COMPRAS_PEDIDO"_s, { u"ID_EMPRESA"_s, u"ID_ENTIDADE"_s, u"DATA_CADASTRO"_s, u"Impresso"_s, u"EXCLUIDO"_s }, rows);
        transaction.commit();
    }
};

void BM_FillPurchaseOrderList(benchmark::State& state)
{
    // Built once and only read afterwards, so every iteration lists the same rows.
    static OrderListDatabase data;
    platform::Database& db = data.database.db();
    // The list is never shown, so the measured time covers loading and row building but no
    // painting.
    platform::ListView list;
    // The order of the captions must match the order of the texts passed to ListRow::of below.
    for (const char16_t* caption : { u"Nº Pedido", u"ID_Empresa", u"ID_Entidade_Fornecedor", u"Fornecedor" })
        list.addColumn(QString::fromUtf16(caption), 100);
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Clearing is part of the timed fill: from the second iteration on it removes the 20,000
        // rows of the one before.
        list.clear();
        std::vector<platform::ListRow> rows;
        for (const auto& order : purchasing::CARREGA_LISTVIEW_PEDIDOS_COMPRA(db, kEmpresa, {}))
            rows.push_back(platform::ListRow::of(order.ID_PEDIDO_COMPRA,
                { QString::number(order.ID_PEDIDO_COMPRA), QString::number(order.ID_EMPRESA), QString::number(order.ID_ENTIDADE),
                    order.RazaoSocial }));
        // All rows are handed over in one call, moved and not copied.
        list.appendRows(std::move(rows));
        routine += static_cast<double>(timer.nsecsElapsed());

        state.PauseTiming();
        timer.restart();
        // Uses the conditions that the seeded rows were written for: not excluded, not printed,
        // and of this company.
        platform::Query bare = db.select(
            u"SELECT * FROM COMPRAS_PEDIDO WHERE EXCLUIDO = ? AND ID_EMPRESA = ? AND Impresso = ? ORDER BY ID_PEDIDO_COMPRA DESC"_s,
            { false, kEmpresa, false });
        qint64 seen = 0;
        // Only the first column is read, and the sum gives the loop a result to keep. The ratio
        // thus sets the whole list fill against little more than fetching rows.
        while (bare.next())
            seen += bare.int64At(0);
        benchmark::DoNotOptimize(seen);
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["rows"] = list.rowCount();
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

// Registered without manual time, so the reported time is the library's own, less the paused
// sections.
BENCHMARK(BM_GeneratePurchaseOrders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillPurchaseOrderList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // ListView is a widget, so this program needs a QApplication even though no window opens.
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
