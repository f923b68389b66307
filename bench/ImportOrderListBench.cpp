// The outside order list of 500 orders, each of its own customer, against the local stub
// server: 501 requests answered and read. Target: under 3 s. ratio_vs_raw compares it with
// the same 501 requests sent bare, their answers left unread.
#include "StubHttpServer.h"

#include "sales/OrderServiceClient.h"

#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// Orders get ids 1001 to 1500 and customers ids 1 to 500, so a pass asks for one list and 500
// customers, 501 requests in all.
constexpr int kOrders = 500;

// Each iteration runs the client routine and then the same requests bare, one after the other,
// adding up nanoseconds for both. The bare pass runs with the framework's timing paused, so the
// reported time covers the routine and its check.
void BM_ImportOrderList(benchmark::State& state)
{
    testing_support::StubHttpServer server;
    QByteArray orders = R"({"pedidos": [)";
    for (int i = 1; i <= kOrders; ++i) {
        orders += (i > 1 ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(1000 + i) + R"(, "id_cliente": )"
            + QByteArray::number(i) + R"(, "emissao": "2024-03-01T10:00:00", "situacao": "aberto"})";
        testing_support::StubReply customer;
        customer.body = R"({"cliente": {"razao_social": "Cliente )" + QByteArray::number(i) + R"( Ltda", "cnpj_cpf": "12.345.678/0001-95"}})";
        server.setReply("/v1/clientes/" + QByteArray::number(i), customer);
    }
    testing_support::StubReply list;
    list.body = orders + "]}";
    // The bare pass spells out this same path and query, so a change here has to be made there
    // too.
    server.setReply("/v1/pedidos/?alterado_apos=2018-01-01T08:00:00&excluido=false", list);

    const sales::OrderServiceSettings settings { server.baseUrl(), u"11111111-2222-3333-4444-555555555555"_s,
                                                 u"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"_s };
    const platform::HttpClient http;
    // Only the bare pass uses these headers; the routine is given the settings themselves.
    const platform::HttpHeaders headers { { "token_parceiro", settings.partnerToken.toUtf8() },
                                          { "token_pedidook", settings.accountToken.toUtf8() },
                                          { "Content-Type", "application/json" } };
    double routine = 0;
    double raw = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const sales::ImportedOrderList listed = sales::listImportableOrders(settings, http);
        routine += static_cast<double>(timer.nsecsElapsed());
        rows = listed.rows.size();
        // SkipWithError does not leave the loop body: the bare pass still runs once, and the loop
        // ends at its next step.
        if (!listed.message.isEmpty() || rows != kOrders)
            state.SkipWithError("the order list did not come back whole");

        state.PauseTiming();
        timer.restart();
        benchmark::DoNotOptimize(http.get(QUrl(server.baseUrl() + u"/v1/pedidos/?alterado_apos=2018-01-01T08:00:00&excluido=false"_s), headers));
        for (int i = 1; i <= kOrders; ++i)
            benchmark::DoNotOptimize(http.get(QUrl(server.baseUrl() + u"/v1/clientes/%1"_s.arg(i)), headers));
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    // Both sums cover the same number of runs, so their quotient is the ratio of the averages: 3 s
    // against 1.5 s gives 2.
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

// The count is fixed because one iteration is already two passes of 501 requests.
BENCHMARK(BM_ImportOrderList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
