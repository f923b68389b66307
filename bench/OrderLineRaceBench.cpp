// Eight workstations invoicing one sales order's two lines at once, on SQLite and (when
// QUINTARA_PG_HOST names a server) PostgreSQL: each, on its own invoice, adds an item, edits it
// keeping its line, moves it to the other line, edits it there and deletes it, over and over.
// attempts_per_s is the race's rate, single_per_s the rate of the same attempts made by one
// workstation alone, ratio_vs_single the one over the other; refused counts the attempts that
// did not store (none expected). On PostgreSQL the race runs also without the marks that settle
// lost COMMIT answers, in turn with it: unmarked_per_s, and marks_ratio the race's time with the
// marks over its time without them.
#include "common/AuditStamp.h"
#include "invoicing/InvoiceItemStore.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;
using platform::Decimal;
using Clock = std::chrono::steady_clock;

constexpr qint64 kCompany = 1;
constexpr int kWorkstations = 8;
constexpr int kSteps = 5; // add, keep the line, move to the other line, keep it, delete
constexpr int kAttempts = 4 * kSteps; // each workstation's, ending with its item deleted

struct Fixture {
    qint64 product = 0;
    qint64 warehouse = 0;
    qint64 order = 0;
    qint64 lines[2] = {};
    std::vector<qint64> invoices;
};

QVariant dec(qint64 units)
{
    return QVariant::fromValue(Decimal::fromInt(units));
}

// A customer's order of two lines, a product in stock and an invoice per workstation.
Fixture prepare(platform::Database& db)
{
    Fixture f;
    platform::Transaction transaction(db);
    const qint64 customer = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Ltda"_s } });
    f.warehouse = db.insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s, { { u"Nome_Deposito"_s, u"Principal"_s }, { u"EXCLUIDO"_s, false } });
    f.product = db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"COD_EXT_ITEM"_s, u"P-1"_s }, { u"EXCLUIDO"_s, false } });
    (void)db.insert(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
        { { u"ID_ESTOQUE_DEPOSITO"_s, f.warehouse }, { u"ID_ITEM"_s, f.product }, { u"QUANTIDADE"_s, dec(1000000) }, { u"EXCLUIDO"_s, false } });
    f.order = db.insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"ID_ENTIDADE"_s, customer }, { u"CANCELADO"_s, false }, { u"ENCERRADO"_s, false },
            { u"EXCLUIDO"_s, false } });
    for (int n = 0; n < 2; ++n)
        f.lines[n] = db.insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
            { { u"ID_PEDIDO_VENDA"_s, f.order }, { u"NUM_ITEM"_s, n + 1 }, { u"ID_ITEM"_s, f.product }, { u"Quantidade"_s, dec(1000000) },
                { u"Quantidade_Entregue"_s, dec(0) }, { u"EXCLUIDO"_s, false } });
    for (int w = 0; w < kWorkstations; ++w)
        f.invoices.push_back(db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
            { { u"ID_EMPRESA"_s, kCompany }, { u"NUMERO_NFe"_s, 100 + w }, { u"ID_ENTIDADE_CLIENTE"_s, customer }, { u"EXCLUIDO"_s, false },
                { u"CANCELADA"_s, false }, { u"DEVOLUCAO"_s, false } }));
    transaction.commit();
    return f;
}

// One workstation's item and the step it takes next.
struct Station {
    int index = 0;
    qint64 item = 0;
    int step = 0;
};

// The station's next attempt, as the item window makes it; whether it stored.
bool attempt(platform::Database& db, const Fixture& f, Station& station)
{
    static const common::AuditStamp stamp { QDate(2024, 3, 15), QTime(10, 20, 30), u"BENCH"_s };
    const int step = station.step++ % kSteps;
    const qint64 invoice = f.invoices[size_t(station.index)];
    if (step == 4) {
        common::LoadedRecord listed;
        for (const invoicing::InvoiceItemListRow& row : invoicing::listInvoiceItems(db, invoice))
            if (row.idNotaFiscalSaidaItem == station.item)
                listed = row.loaded;
        return invoicing::deleteInvoiceItem(db, kCompany, station.item, stamp, listed).ok;
    }
    // Even stations start on the first line, odd ones on the second.
    const int side = (station.index + (step >= 2 ? 1 : 0)) % 2;
    invoicing::InvoiceItemRecord r;
    r.ID_NF_Saida = invoice;
    r.ID_NF_Saida_Item = step == 0 ? 0 : station.item;
    r.ID_Item_Sel = f.product;
    r.cbo_Produtos = u"Produto"_s;
    r.txt_Qtde = step == 0 ? u"1"_s : step == 3 ? u"2"_s : u"3"_s;
    r.txt_ValorUnitario = u"10,00"_s;
    r.txt_ValorTotal = u"10,00"_s;
    r.ID_Deposito_Sel = f.warehouse;
    r.ID_Pedido_Venda_Sel = f.order;
    r.ID_Pedido_Venda_Item_Sel = f.lines[side];
    r.cbo_Item_pedido = QString::number(side + 1);
    // A stored item is opened first, as its editor does, so the save carries what was loaded.
    common::LoadedRecord loaded;
    invoicing::LoadedImportRows imports { .read = true };
    if (r.ID_NF_Saida_Item > 0)
        if (const auto opened = invoicing::loadInvoiceItem(db, kCompany, r.ID_NF_Saida_Item, {})) {
            loaded = opened->loaded;
            imports = opened->imports;
        }
    const invoicing::InvoiceItemWriteResult result = invoicing::saveInvoiceItem(db, kCompany, r, stamp, loaded, imports);
    if (result.ok && step == 0)
        station.item = result.idNotaFiscalSaidaItem;
    return result.ok;
}

// The eight workstations' race, each on a connection of its own opened before any starts: its
// seconds; the attempts that did not store are added to `refused`.
double race(const bench::BenchDatabase& database, const Fixture& f, std::atomic<int>& refused)
{
    std::vector<std::unique_ptr<platform::Database>> own;
    for (int w = 0; w < kWorkstations; ++w)
        own.push_back(platform::Database::open(database.settings()));
    std::latch ready(kWorkstations + 1);
    Clock::time_point start;
    {
        std::vector<std::jthread> running;
        for (int w = 0; w < kWorkstations; ++w)
            running.emplace_back([&, w] {
                Station station { w };
                ready.arrive_and_wait();
                for (int a = 0; a < kAttempts; ++a)
                    if (!attempt(*own[size_t(w)], f, station))
                        ++refused;
            });
        ready.arrive_and_wait();
        start = Clock::now();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void orderLineRace(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    const Fixture f = prepare(database.db());
    database.analyze();
    const bool marked = engine == platform::Engine::Postgres;
    std::vector<double> raceSeconds;
    std::vector<double> unmarkedSeconds;
    std::vector<double> singleSeconds;
    std::atomic<int> refused = 0;
    for (auto _ : state) {
        raceSeconds.push_back(race(database, f, refused));

        state.PauseTiming();
        // On the shared server, the same race without the marks that settle lost COMMIT answers
        // (their table away, as on a database that never had it), in turn with the marked one.
        if (marked) {
            database.db().executeUnprepared(u"ALTER TABLE COMMIT_MARKS RENAME TO COMMIT_MARKS_AWAY"_s);
            unmarkedSeconds.push_back(race(database, f, refused));
            database.db().executeUnprepared(u"ALTER TABLE COMMIT_MARKS_AWAY RENAME TO COMMIT_MARKS"_s);
        }
        // The same attempts by one workstation, each station's in turn.
        const auto opened = platform::Database::open(database.settings());
        const auto alone = Clock::now();
        for (int w = 0; w < kWorkstations; ++w) {
            Station station { w };
            for (int a = 0; a < kAttempts; ++a)
                if (!attempt(*opened, f, station))
                    ++refused;
        }
        singleSeconds.push_back(std::chrono::duration<double>(Clock::now() - alone).count());
        state.ResumeTiming();
    }
    constexpr double attempts = kWorkstations * kAttempts;
    const double raceMedian = std::max(bench::median(raceSeconds), 1e-6);
    const double racePerSecond = attempts / raceMedian;
    const double singlePerSecond = attempts / std::max(bench::median(singleSeconds), 1e-6);
    state.counters["attempts"] = attempts;
    state.counters["attempts_per_s"] = racePerSecond;
    state.counters["single_per_s"] = singlePerSecond;
    state.counters["ratio_vs_single"] = racePerSecond / singlePerSecond;
    state.counters["refused"] = refused.load();
    if (marked) {
        // The race's time with the marks over its time without them: at most 1.05.
        const double unmarkedMedian = std::max(bench::median(unmarkedSeconds), 1e-6);
        state.counters["unmarked_per_s"] = attempts / unmarkedMedian;
        state.counters["marks_ratio"] = raceMedian / unmarkedMedian;
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines())
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_EightWorkstationsInvoicingOneOrderLine", engine).c_str(),
                                     orderLineRace, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
