// Cancelling an invoice of 500 items, each taken from a warehouse and a sales-order line, with
// 12 receivable titles, on SQLite and (when QUINTARA_PG_HOST names a server) PostgreSQL: the
// routine locks the header, posts every item back into stock with its movement row, lowers
// every order line and cancels the titles in one transaction. Target: under 1 s. The counter
// ratio_vs_raw compares it with the same writes as bare statements in one transaction.
#include "common/AuditStamp.h"
#include "invoicing/InvoiceCancellation.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;
using platform::Decimal;

constexpr int kItems = 500;
constexpr int kProducts = 50;
constexpr int kTitles = 12;
constexpr qint64 kCompany = 1;

struct Fixture {
    qint64 warehouse = 0;
    std::vector<qint64> products;
};

Fixture prepare(platform::Database& db)
{
    Fixture fixture;
    fixture.warehouse = db.insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s, { { u"Nome_Deposito"_s, u"Principal"_s } });
    for (int i = 0; i < kProducts; ++i) {
        const qint64 product = db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"COD_EXT_ITEM"_s, u"P-%1"_s.arg(i) } });
        fixture.products.push_back(product);
        (void)db.insert(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
            { { u"ID_ESTOQUE_DEPOSITO"_s, fixture.warehouse }, { u"ID_ITEM"_s, product },
                { u"QUANTIDADE"_s, QVariant::fromValue(Decimal::fromInt(100000)) } });
    }
    return fixture;
}

// A stored invoice with its items, their order lines and its titles.
qint64 storedInvoice(platform::Database& db, const Fixture& fixture, qint64 number)
{
    platform::Transaction transaction(db);
    const qint64 order = db.insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, { { u"ID_EMPRESA"_s, kCompany } });
    const qint64 invoice = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"NUMERO_NFe"_s, number } });
    std::vector<QVariantList> items;
    for (int i = 0; i < kItems; ++i) {
        const qint64 product = fixture.products[static_cast<std::size_t>(i % kProducts)];
        const qint64 line = db.insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
            { { u"ID_PEDIDO_VENDA"_s, order }, { u"NUM_ITEM"_s, i + 1 }, { u"ID_ITEM"_s, product },
                { u"Quantidade"_s, QVariant::fromValue(Decimal::fromInt(10)) },
                { u"Quantidade_Entregue"_s, QVariant::fromValue(Decimal::fromInt(10)) } });
        items.push_back({ invoice, product, QVariant::fromValue(Decimal::fromUnscaled(25, 1)), fixture.warehouse, line });
    }
    db.insertRows(u"NOTA_FISCAL_SAIDA_ITENS"_s,
        { u"ID_NOTA_FISCAL_SAIDA"_s, u"ID_ITEM"_s, u"QUANTIDADE"_s, u"ID_ESTOQUE_DEPOSITO"_s, u"ID_PEDIDO_VENDA_ITEM"_s }, items);
    std::vector<QVariantList> titles;
    for (int i = 0; i < kTitles; ++i)
        titles.push_back({ kCompany, invoice, true, QVariant::fromValue(Decimal::fromCents(10000)) });
    db.insertRows(u"C_PAGAR_RECEBER"_s, { u"ID_EMPRESA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, u"C_RECEBER"_s, u"Valor"_s }, titles);
    transaction.commit();
    return invoice;
}

// The same writes as bare statements, one per row as the routine writes them.
void rawCancellation(platform::Database& db, qint64 invoice)
{
    platform::Transaction transaction(db);
    db.execute(u"UPDATE NOTA_FISCAL_SAIDA SET CANCELADA = ?, MOTIVO_CANCELAMENTO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        { true, u"Cancelada na medição"_s, invoice });
    std::vector<platform::Row> items;
    {
        platform::Query q = db.select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_PEDIDO_VENDA_ITEM, QUANTIDADE FROM NOTA_FISCAL_SAIDA_ITENS "
                                      u"WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
            { invoice });
        while (q.next())
            items.push_back(q.row());
    }
    for (const platform::Row& item : items) {
        const QVariant quantity = QVariant::fromValue(item.decimal(u"QUANTIDADE"_s));
        db.execute(u"UPDATE ESTOQUE_DEPOSITOS_PROD SET QUANTIDADE = QUANTIDADE + ? WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
            { quantity, item.int64(u"ID_ESTOQUE_DEPOSITO"_s), item.int64(u"ID_ITEM"_s) });
        db.execute(u"INSERT INTO ESTOQUE_MOVIMENTOS (ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, "
                   u"ID_NOTA_FISCAL_SAIDA) VALUES (?, ?, ?, ?, ?)"_s,
            { item.int64(u"ID_ESTOQUE_DEPOSITO"_s), item.int64(u"ID_ITEM"_s), quantity, quantity, invoice });
        db.execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = Quantidade_Entregue - ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
            { quantity, item.int64(u"ID_PEDIDO_VENDA_ITEM"_s) });
    }
    db.execute(u"UPDATE C_PAGAR_RECEBER SET CANCELADA = ?, EXCLUIDO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { true, true, invoice });
    transaction.commit();
}

void cancelLargeInvoice(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    const Fixture fixture = prepare(db);
    const finance::TitleAuthor author { kCompany, common::AuditStamp { QDate(2024, 3, 15), QTime(14, 5), u"BENCH"_s } };
    qint64 number = 1;
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 forRoutine = storedInvoice(db, fixture, number++);
        const qint64 forRaw = storedInvoice(db, fixture, number++);
        database.analyze();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        invoicing::CANCELAR_NOTA_FISCAL(db, author, forRoutine, u"Cancelada na medição"_s);
        routine += static_cast<double>(timer.nsecsElapsed());

        state.PauseTiming();
        timer.restart();
        rawCancellation(db, forRaw);
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["items"] = kItems;
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        const std::string name = platform::Dialect::forEngine(engine).name.toStdString();
        benchmark::RegisterBenchmark(("BM_CancelInvoiceOf500Items/" + name).c_str(), cancelLargeInvoice, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
