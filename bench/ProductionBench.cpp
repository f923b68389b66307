// The shop floor on SQLite: a completing posting of a product with 500 components (target
// under 500 ms), the orders window listing 20,000 orders (under 500 ms) and the planning window
// listing 10,000 waiting sales-order items (under 300 ms). vs_query: the list fill against its
// bare query with every shown column read.
#include "BenchDatabase.h"
#include "BenchTiming.h"

#include "common/AuditStamp.h"
#include "common/Configuration.h"
#include "common/Session.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ListView.h"
#include "production/ProductionPostings.h"
#include "production/ui/Form_OF.h"
#include "production/ui/Form_PCP.h"

#include "BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using bench::milliseconds;
using platform::Decimal;

// Also the number of structure rows, since the posting benchmark links each of these items to the
// product once.
constexpr int kComponents = 500;
constexpr int kOrders = 20000;
// Must stay a multiple of 4, because fillWaitingItems inserts kWaitingItems / 4 orders and gives
// each four lines. With 10,001 the last line would point at order firstOrder + 2500, which was not
// inserted.
constexpr int kWaitingItems = 10000;

// A session over a fresh SQLite database, current while it lives.
struct BenchSession {
    // Declared before the session, which takes its connection and folder from it. Members are
    // destroyed in reverse order, so the session goes first.
    bench::BenchDatabase database { platform::Engine::Sqlite };
    common::Session session { common::LE_CONFIGURACAO(database.folder()), database.takeConnection(), database.folder() };
    BenchSession()
    {
        session.INICIA_GLOBAIS();
        session.login.USUARIO_LOGADO = u"bench"_s;
        // The windows and AuditStamp::fromSession() are given no session argument, so the current
        // session has to be set before either is used.
        common::setCurrentSession(&session);
    }
    // The destructor body runs before the members are destroyed, so the current-session pointer is
    // cleared while the session still exists.
    ~BenchSession() { common::setCurrentSession(nullptr); }
    platform::Database& db() { return session.database(); }
};

qint64 addItem(platform::Database& db, const QString& description)
{
    return db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, description } });
}

// Posts the same quantity to one production order again and again, timing each savePosting call by
// hand. The setup stays outside the measured loop.
void BM_CompletingPostingOf500Components(benchmark::State& state)
{
    BenchSession bench;
    platform::Database& db = bench.db();
    // Inserted before the components, so that its id can be excluded when the structure rows are
    // built from the ITEM table.
    const qint64 product = addItem(db, u"CONJUNTO"_s);
    {
        platform::Transaction transaction(db);
        std::vector<QVariantList> items;
        for (int i = 0; i < kComponents; ++i)
            items.push_back({ u"COMPONENTE %1"_s.arg(i) });
        db.insertRows(u"ITEM"_s, { u"DESCRI_EXT_ITEM"_s }, items);
        std::vector<QVariantList> bom;
        // Reads the components inside the same transaction that inserted them, because insertRows
        // is used here without getting their ids back. Every item except the product becomes a
        // component.
        platform::Query components = db.select(u"SELECT ID_ITEM FROM ITEM WHERE ID_ITEM <> ?"_s, { product });
        // Each component is needed at 0.3333 per unit: the unscaled number 3333 with four
        // decimals.
        while (components.next())
            bom.push_back({ product, components.int64(u"ID_ITEM"_s), QVariant::fromValue(Decimal::fromUnscaled(3333, 4)) });
        db.insertRows(u"ITEM_ESTRUTURA"_s, { u"ID_ITEM"_s, u"ID_ITEM_PRODUTO"_s, u"Quantidade"_s }, bom);
        transaction.commit();
    }
    // The order is far larger than the run needs: ten iterations of 12.5 post 125 of 1,000,000
    // units, so the same order can take every posting.
    const qint64 order = db.insert(u"ORDEM_PRODUCAO"_s, u"ID_OP"_s,
        { { u"ID_ITEM"_s, product }, { u"Quantidade_OP"_s, QVariant::fromValue(Decimal::fromInt(1000000)) },
            { u"Prazo_Entrega"_s, QDate(2026, 4, 1) } });
    const qint64 worker = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Operador"_s } });
    production::PostingInput input;
    input.idOp = order;
    input.idColaborador = worker;
    // The quantity is text with a decimal comma, as the posting input holds it, not a Decimal.
    input.qtdeAprovada = u"12,5"_s;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const production::PostingOutcome outcome = production::savePosting(db, common::AuditStamp::fromSession(), input);
        const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
        // Google Benchmark expects seconds here while elapsed is in milliseconds, so 250 ms is
        // passed as 0.25. The value counts because the benchmark is registered with UseManualTime.
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);
        // A zero id means that nothing was saved. The error keeps the time of a refused posting
        // from being reported as a result.
        if (outcome.idLancamento == 0)
            state.SkipWithError("the posting was not saved");
    }
    state.counters["median_ms"] = bench::median(times);
    // Average number of stock movement rows per posting: 5,010 rows after 10 postings would give
    // 501. The lower bound of 1 avoids a division by zero when no iteration ran.
    state.counters["movements"] = db.scalar(u"SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS"_s).toDouble() / std::max<double>(times.size(), 1);
}

// Times a window's list fill with its painting against the bare query, and checks the count.
template <typename Fill, typename Raw>
void timeListFill(benchmark::State& state, platform::ListView* list, Fill fill, Raw raw, int expected)
{
    std::vector<double> times;
    std::vector<double> queryTimes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The fill must replace the rows of the previous iteration, not add to them, or the count
        // check after the loop fails.
        fill();
        // repaint() paints before it returns, so the painting falls inside the measured time.
        // update() would only schedule it for the event loop, after the clock was read.
        list->viewport()->repaint();
        const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);
        // The reported time comes from SetIterationTime. The pause keeps the bare query out of the
        // library's own clock as well.
        state.PauseTiming();
        // raw() returns its own elapsed milliseconds, so each iteration adds one entry to both
        // vectors and the two stay paired.
        queryTimes.push_back(raw());
        state.ResumeTiming();
    }
    bench::setQueryRatioCounters(state, times, queryTimes, list->rowCount());
    // Checked once, on the rows left by the last fill. A fill that appended would hold 200,000
    // orders after ten iterations and fail here too.
    if (list->rowCount() != expected)
        state.SkipWithError("the list does not hold every row");
}

void fillOrders(platform::Database& db)
{
    platform::Transaction transaction(db);
    std::vector<QVariantList> items;
    for (int i = 0; i < 200; ++i)
        items.push_back({ u"PRODUTO %1 USINADO EM AÇO INOX"_s.arg(i) });
    db.insertRows(u"ITEM"_s, { u"DESCRI_EXT_ITEM"_s }, items);
    // The orders compute their item ids from this one, which relies on the 200 items having
    // consecutive ids.
    const qint64 firstItem = db.scalar(u"SELECT MIN(ID_ITEM) FROM ITEM"_s).toLongLong();
    std::vector<QVariantList> orders;
    // Spreads the values by remainder. For i = 250 the order gets item firstItem + 50, quantity
    // 4.00, order quantity 10 + 70 = 80 and the due date 2026-09-08.
    for (int i = 0; i < kOrders; ++i)
        orders.push_back({ firstItem + i % 200, QVariant::fromValue(Decimal::fromCents(150 + i)),
            QVariant::fromValue(Decimal::fromInt(10 + i % 90)), QDate(2026, 1, 1).addDays(i % 365), QDate(2025, 12, 1), u"0"_s });
    db.insertRows(u"ORDEM_PRODUCAO"_s,
        { u"ID_ITEM"_s, u"Quantidade"_s, u"Quantidade_OP"_s, u"Prazo_Entrega"_s, u"DATA_CADASTRO"_s, u"IDs_PCP_Consulta"_s }, orders);
    transaction.commit();
}

// Runs the bare query for the orders window and returns its milliseconds. The clock covers the
// select and the reading of every row, so rows fetched lazily are counted too.
double rawOrders(platform::Database& db)
{
    const auto start = std::chrono::steady_clock::now();
    // fillOrders writes neither EXCLUIDO nor ENCERRADA, so its rows pass this filter only through
    // the column defaults of the table.
    platform::Query rows = db.select(u"SELECT O.ID_OP, O.ID_ITEM, I.DESCRI_EXT_ITEM, O.Quantidade, O.Prazo_Entrega, O.Quantidade_OP, "
                                     "O.DATA_CADASTRO, O.Quantidade_Produzida, O.Quantidade_Liberada, O.Quantidade_Refugo "
                                     "FROM ORDEM_PRODUCAO O LEFT JOIN ITEM I ON I.ID_ITEM = O.ID_ITEM "
                                     "WHERE O.EXCLUIDO = ? AND O.ENCERRADA = ? ORDER BY O.ID_OP DESC"_s,
        { false, false });
    while (rows.next()) {
        // DoNotOptimize makes each value count as used, so the compiler cannot drop the reads that
        // the comparison is about.
        benchmark::DoNotOptimize(rows.int64(u"ID_OP"_s));
        benchmark::DoNotOptimize(rows.text(u"DESCRI_EXT_ITEM"_s));
        for (const QString& column : { u"Quantidade"_s, u"Quantidade_OP"_s, u"Quantidade_Produzida"_s, u"Quantidade_Liberada"_s,
                 u"Quantidade_Refugo"_s })
            benchmark::DoNotOptimize(rows.decimal(column));
        benchmark::DoNotOptimize(rows.date(u"Prazo_Entrega"_s));
        benchmark::DoNotOptimize(rows.date(u"DATA_CADASTRO"_s));
    }
    return milliseconds(std::chrono::steady_clock::now() - start);
}

// A window opened over the rows populate wrote, its list filled again and again.
template <typename Window>
void benchListWindow(benchmark::State& state, void (*populate)(platform::Database&), const QString& listName, void (Window::*fill)(),
    double (*raw)(platform::Database&), int expected)
{
    // Declared before the window, so the window is destroyed first, while its session is still
    // current.
    BenchSession bench;
    // The rows are written before the window is constructed, so anything it loads while opening
    // already finds them.
    populate(bench.db());
    Window window;
    window.resize(1200, 700);
    // The window has to be visible, because Qt ignores repaint() on a hidden widget and the
    // painting would cost nothing. The fixed size keeps the painted area the same between runs.
    window.show();
    // The list is found by its Qt object name, so a renamed widget in the form has to be renamed
    // in the caller too. The template keyword is needed because the type of window depends on a
    // template parameter.
    timeListFill(
        state, window.template findChild<platform::ListView*>(listName), [&] { (window.*fill)(); }, [&] { return raw(bench.db()); },
        expected);
}

void BM_OrdersWindowLists20000Orders(benchmark::State& state)
{
    benchListWindow(state, &fillOrders, u"LstV_OP"_s, &production::Form_OF::CARREGA_LISTVIEW_ORDEM_PROD, &rawOrders, kOrders);
}

void fillWaitingItems(platform::Database& db)
{
    platform::Transaction transaction(db);
    std::vector<QVariantList> customers;
    for (int i = 0; i < 300; ++i)
        customers.push_back({ u"Cliente %1 Indústria e Comércio Ltda"_s.arg(i) });
    db.insertRows(u"ENTIDADE"_s, { u"RazaoSocial"_s }, customers);
    const qint64 firstCustomer = db.scalar(u"SELECT MIN(ID_ENTIDADE) FROM ENTIDADE"_s).toLongLong();
    std::vector<QVariantList> items;
    for (int i = 0; i < 200; ++i)
        items.push_back({ u"PRODUTO %1 USINADO EM AÇO INOX"_s.arg(i) });
    db.insertRows(u"ITEM"_s, { u"DESCRI_EXT_ITEM"_s }, items);
    const qint64 firstItem = db.scalar(u"SELECT MIN(ID_ITEM) FROM ITEM"_s).toLongLong();
    std::vector<QVariantList> orders;
    // One order for every four waiting items, 2,500 in all, handed to the 300 customers in turn.
    for (int i = 0; i < kWaitingItems / 4; ++i)
        orders.push_back({ 1, firstCustomer + i % 300 });
    db.insertRows(u"PEDIDO_VENDA"_s, { u"ID_EMPRESA"_s, u"ID_ENTIDADE"_s }, orders);
    const qint64 firstOrder = db.scalar(u"SELECT MIN(ID_PEDIDO_VENDA) FROM PEDIDO_VENDA"_s).toLongLong();
    std::vector<QVariantList> lines;
    // Four consecutive values of i share an order. For i = 10 the line goes to order firstOrder +
    // 2 as number 3, with item firstItem + 10, quantity 10.10 and the date 2026-04-11.
    for (int i = 0; i < kWaitingItems; ++i)
        lines.push_back({ firstOrder + i / 4, i % 4 + 1, firstItem + i % 200, QVariant::fromValue(Decimal::fromCents(1000 + i)),
            QDate(2026, 4, 1).addDays(i % 60) });
    db.insertRows(u"PEDIDO_VENDA_ITENS"_s, { u"ID_PEDIDO_VENDA"_s, u"NUM_ITEM"_s, u"ID_ITEM"_s, u"Quantidade"_s, u"Prazo_Entrega"_s }, lines);
    transaction.commit();
}

// Counterpart of rawOrders for the planning window: it selects whole rows from
// CON_PEDIDO_VENDA_ITENS, then reads the listed columns by name and type. The sort by customer is
// part of the measured time.
double rawWaitingItems(platform::Database& db)
{
    const auto start = std::chrono::steady_clock::now();
    platform::Query rows = db.select(u"SELECT * FROM CON_PEDIDO_VENDA_ITENS WHERE EXCLUIDO = ? AND Adicionado_PCP = ? AND Ocultar_PCP = ? "
                                     "ORDER BY RazaoSocialCliente"_s,
        { false, false, false });
    while (rows.next()) {
        for (const QString& column : { u"ID_PEDIDO_VENDA_ITEM"_s, u"ID_PEDIDO_VENDA"_s, u"NUM_ITEM"_s, u"ID_ITEM"_s, u"ID_PCP"_s })
            benchmark::DoNotOptimize(rows.int64(column));
        for (const QString& column : { u"RazaoSocialCliente"_s, u"DESCRI_EXT_ITEM"_s, u"RazaoSocial"_s })
            benchmark::DoNotOptimize(rows.text(column));
        benchmark::DoNotOptimize(rows.decimal(u"Quantidade"_s));
        benchmark::DoNotOptimize(rows.date(u"Prazo_Entrega"_s));
    }
    return milliseconds(std::chrono::steady_clock::now() - start);
}

void BM_PlanningWindowLists10000WaitingItems(benchmark::State& state)
{
    benchListWindow(state, &fillWaitingItems, u"LstV_PCP"_s, &production::Form_PCP::CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA,
        &rawWaitingItems, kWaitingItems);
}

// The fixed ten iterations give ten samples for the median and bound how many postings pile up on
// the one order.
BENCHMARK(BM_CompletingPostingOf500Components)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdersWindowLists20000Orders)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanningWindowLists10000WaitingItems)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The windows are widgets, which Qt allows only under a QApplication.
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
