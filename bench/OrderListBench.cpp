// Filling the sales order list with 20,000 orders of the logged company among 20,000 of
// another company, on SQLite: from the fill to the list holding every order and painted.
// Target: under 300 ms. vs_query: the fill against the bare list query with every shown
// column read.
#include "BenchDatabase.h"
#include "BenchTiming.h"

#include "common/Configuration.h"
#include "common/Session.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ListView.h"
#include "sales/PedidoVendaFilter.h"
#include "sales/ui/PedidoVendaListScreen.h"

#include "BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// Times refilling the sales order list of one logged company and painting it, while the table
// holds as many orders of a second company. The setup inserts the companies, customers and orders,
// logs the first company in and shows one screen, which is then refilled in each iteration. The
// fill passes its own elapsed time to the library, and the bare query over the same company is
// timed while the clock is paused. A final count checks that the list holds as many orders as one
// company has.
constexpr int kOrdersPerCompany = 20000;
constexpr int kCustomers = 500;

using bench::milliseconds;

void fillOrders(platform::Database& db, qint64 empresa, qint64 otherEmpresa, QDate day)
{
    // One transaction covers the whole load, which spares SQLite a commit per statement.
    platform::Transaction transaction(db);
    const qint64 forma = db.insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, { { u"Descricao"_s, u"30/60 DIAS"_s } });
    std::vector<QVariantList> customers;
    for (int i = 0; i < kCustomers; ++i)
        customers.push_back({ u"Cliente %1 Indústria e Comércio Ltda"_s.arg(i), u"%1"_s.arg(11222333000100LL + i, 14, 10, QChar(u'0')), true });
    db.insertRows(u"ENTIDADE"_s, { u"RazaoSocial"_s, u"CNPJ"_s, u"Tipo_Cliente"_s }, customers);
    // The orders below count on from this id, so they rely on the 500 customers having received
    // consecutive ids.
    const qint64 firstCustomer = db.scalar(u"SELECT MIN(ID_ENTIDADE) FROM ENTIDADE WHERE Tipo_Cliente = ?"_s, { true }).toLongLong();
    std::vector<QVariantList> orders;
    // The companies alternate, which gives each 20,000 orders. For i = 41 the order belongs to the
    // other company and to the customer at offset 41, is dated 13 days before day and is worth
    // 100.41. Dates go back 27 days at most, which stays inside a period starting on the first of
    // the previous month: on 1 March that start is at least 28 days back.
    for (int i = 0; i < 2 * kOrdersPerCompany; ++i) {
        orders.push_back({ i % 2 == 0 ? empresa : otherEmpresa, firstCustomer + i % kCustomers, forma, day.addDays(-(i % 28)),
            u"FOB - por conta do Cliente"_s, QVariant::fromValue(platform::Decimal::fromCents(10000 + i)) });
    }
    db.insertRows(u"PEDIDO_VENDA"_s,
        { u"ID_EMPRESA"_s, u"ID_ENTIDADE"_s, u"ID_FORMA_PGTO"_s, u"Data_Pedido"_s, u"Tipo_Frete"_s, u"Valor_Total_Pedido"_s }, orders);
    transaction.commit();
}

// The list's query alone, every shown column read.
double rawQuery(platform::Database& db, qint64 empresa, const QDate& from, const QDate& to)
{
    const auto start = std::chrono::steady_clock::now();
    // Both date bounds are inclusive. The company and period have to match those of the screen's
    // fill for the ratio to compare equal work.
    platform::Query rows = db.select(u"SELECT * FROM CON_PEDIDO_VENDA WHERE ID_EMPRESA = ? AND EXCLUIDO = ? "
                                     u"AND Data_Pedido >= ? AND Data_Pedido <= ? ORDER BY ID_PEDIDO_VENDA DESC"_s,
        { empresa, false, from, to });
    qint64 read = 0;
    while (rows.next()) {
        benchmark::DoNotOptimize(rows.int64(u"ID_PEDIDO_VENDA"_s));
        benchmark::DoNotOptimize(rows.date(u"Data_Pedido"_s));
        for (const QString& column : { u"Cliente"_s, u"CNPJ"_s, u"FormaPgto"_s, u"Tipo_Frete"_s, u"Transportadora"_s })
            benchmark::DoNotOptimize(rows.text(column));
        benchmark::DoNotOptimize(rows.decimal(u"Valor_Total_Pedido"_s));
        ++read;
    }
    benchmark::DoNotOptimize(read);
    return milliseconds(std::chrono::steady_clock::now() - start);
}

void BM_OrderListFillsWithTheCompanysOrders(benchmark::State& state)
{
    bench::BenchDatabase database(platform::Engine::Sqlite);
    common::Session session(common::LE_CONFIGURACAO(database.folder()), database.takeConnection(), database.folder());
    session.INICIA_GLOBAIS();
    common::setCurrentSession(&session);
    platform::Database& db = session.database();
    const qint64 partner = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
    const qint64 empresa = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
    const qint64 other = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
    // Set before the screen is built and filled, since the count expected at the end is that of
    // this company alone.
    session.login.ID_EMPRESA_LOGADA = empresa;
    // Every order inside the proposed period, from the first of the previous month on.
    fillOrders(db, empresa, other, session.DATA_SERVIDOR);

    sales::PedidoVendaListScreen screen;
    screen.resize(1200, 700);
    screen.show();
    screen.IMPUT_DATA();
    const QDate from = sales::inicioPeriodoProposto(session.DATA_SERVIDOR);
    std::vector<double> fillTimes;
    std::vector<double> queryTimes;
    int rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        screen.CARREGA_LISTVIEW_PEDIDOS();
        screen.pedidos()->viewport()->repaint();
        const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
        // The library takes seconds, so 180 ms goes in as 0.18; with UseManualTime this value is
        // what gets reported.
        state.SetIterationTime(elapsed / 1000.0);
        fillTimes.push_back(elapsed);
        rows = screen.pedidos()->rowCount();
        state.PauseTiming();
        queryTimes.push_back(rawQuery(db, empresa, from, session.DATA_SERVIDOR));
        state.ResumeTiming();
    }
    common::setCurrentSession(nullptr);
    bench::setQueryRatioCounters(state, fillTimes, queryTimes, rows);
    // A count of 40,000 would mean that the other company's orders were listed too.
    if (rows != kOrdersPerCompany)
        state.SkipWithError("the list does not hold the company's orders");
}

BENCHMARK(BM_OrderListFillsWithTheCompanysOrders)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, true);
}
