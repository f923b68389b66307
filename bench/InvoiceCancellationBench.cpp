// Cancelling an invoice of 500 items, each taken from a warehouse and a sales-order line, with
// 12 receivable titles, on SQLite and (when QUINTARA_PG_HOST names a server) PostgreSQL: the
// routine locks the header, posts every item back into stock with its movement row, lowers
// every order line and cancels the titles in one transaction. Target: under 150 ms on
// PostgreSQL. Timed by hand: median_ms is the routine's median, ratio_vs_raw compares it with
// the same writes as bare statements in one transaction, set by set, and row_by_row_median_ms
// shows the same writes one statement per row.
#include "common/AuditStamp.h"
#include "invoicing/InvoiceCancellation.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <map>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;
using platform::Decimal;

constexpr int kItems = 500;
// With 500 items dealt out in turn over 50 products, each product comes up ten times on an
// invoice. The stock writes therefore fall on 50 balance rows while the order lines stay 500.
constexpr int kProducts = 50;
constexpr int kTitles = 12;
constexpr qint64 kCompany = 1;

// Keys of the rows that the invoices of one database share; each invoice brings its own order,
// lines and titles.
struct Fixture {
    qint64 warehouse = 0;
    std::vector<qint64> products;
};

// Creates one warehouse and a balance of 100000 for every product, so each warehouse and product
// pair on an invoice has a stock row to be posted back to. The product keys keep their insertion
// order, which storedInvoice indexes by item number.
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
    // One transaction for the whole invoice spares a commit for each of its more than 500 inserts.
    platform::Transaction transaction(db);
    const qint64 order = db.insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, { { u"ID_EMPRESA"_s, kCompany } });
    const qint64 invoice = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"NUMERO_NFe"_s, number } });
    std::vector<QVariantList> items;
    for (int i = 0; i < kItems; ++i) {
        const qint64 product = fixture.products[static_cast<std::size_t>(i % kProducts)];
        // The lines are inserted one at a time because each item row needs the key of its own
        // line. The items themselves need no key back and go in together below.
        const qint64 line = db.insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
            { { u"ID_PEDIDO_VENDA"_s, order }, { u"NUM_ITEM"_s, i + 1 }, { u"ID_ITEM"_s, product },
                { u"Quantidade"_s, QVariant::fromValue(Decimal::fromInt(10)) },
                { u"Quantidade_Entregue"_s, QVariant::fromValue(Decimal::fromInt(10)) } });
        // The quantity is 2.5 of the 10 delivered, so cancelling leaves 7.5 delivered on the line.
        // The values must stay in the order of the column names passed to insertRows.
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

// What a cancellation needs of one invoice item: where the stock goes back, which order line is
// lowered, and by how much.
struct RawItem {
    qint64 warehouse;
    qint64 product;
    qint64 line;
    Decimal quantity;
};

// Reads the items into memory before the caller writes anything for them. Ordering by warehouse
// and product puts the ten items of a product side by side, and the item key last makes their
// order repeatable.
std::vector<RawItem> rawItems(platform::Database& db, qint64 invoice)
{
    std::vector<RawItem> items;
    platform::Query q = db.select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_PEDIDO_VENDA_ITEM, QUANTIDADE FROM NOTA_FISCAL_SAIDA_ITENS "
                                  u"WHERE ID_NOTA_FISCAL_SAIDA = ? ORDER BY ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        { invoice });
    while (q.next())
        items.push_back({ q.int64At(0), q.int64At(1), q.int64At(2), q.decimalAt(3) });
    return items;
}

// "(?, ?), (?, ?) ..." for count rows of the given width, each value cast as the engine needs it.
QString valuesOf(platform::Database& db, int count, const QStringList& types)
{
    QStringList values;
    for (const QString& type : types)
        values << (db.dialect().typedParameter.isEmpty() ? u"?"_s : db.dialect().typedParameter.arg(type));
    // A count of 2 with two types and no cast gives "VALUES (?, ?), (?, ?)". The count must be at
    // least 1, since VALUES with no rows is not valid SQL.
    return u"VALUES "_s + QStringList(count, u"("_s + values.join(u", "_s) + u")"_s).join(u", "_s);
}

// The same writes as bare statements, set by set as the routine writes them: the rows locked,
// then each table written in one statement.
void rawCancellation(platform::Database& db, qint64 invoice)
{
    // Makes four reads and five writes whatever the number of items: new quantities are worked out
    // in memory between reading the locked rows and writing them back. Nothing is kept unless the
    // commit at the end is reached.
    platform::Transaction transaction(db);
    (void)db.selectOne(u"SELECT CANCELADA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s + db.dialect().rowLockSuffix, { invoice });
    db.execute(u"UPDATE NOTA_FISCAL_SAIDA SET CANCELADA = ?, MOTIVO_CANCELAMENTO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        { true, u"Cancelada na medição"_s, invoice });
    const std::vector<RawItem> items = rawItems(db, invoice);

    // Delivered quantity by order line key. One entry per line matters for the UPDATE below, where
    // a line listed twice in the values would not be lowered twice.
    std::map<qint64, Decimal> lines;
    {
        QVariantList keys;
        for (const RawItem& item : items)
            keys << item.line;
        // The keys are sorted so that the rows are locked in a fixed order where the engine has
        // row locks.
        platform::Query q = db.select(u"SELECT ID_PEDIDO_VENDA_ITEM, Quantidade_Entregue FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM IN ("_s
                + QStringList(keys.size(), u"?"_s).join(u", "_s) + u") ORDER BY ID_PEDIDO_VENDA_ITEM"_s + db.dialect().rowLockSuffix,
            keys);
        while (q.next())
            lines[q.int64At(0)] = q.decimalAt(1);
    }
    // Several items on one line would add up here; in this data each line has one item, so 10
    // becomes 7.5.
    for (const RawItem& item : items)
        lines[item.line] -= item.quantity;
    QVariantList lineValues;
    for (const auto& [key, delivered] : lines)
        lineValues << key << QVariant::fromValue(delivered);
    // Both engines name the columns of a VALUES list column1 and column2; here they are the line
    // key and its new delivered quantity, in the order lineValues was filled.
    db.execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = v.column2 FROM ("_s
            + valuesOf(db, int(lines.size()), { u"BIGINT"_s, u"NUMERIC"_s }) + u") AS v WHERE ID_PEDIDO_VENDA_ITEM = v.column1"_s,
        lineValues);

    // From warehouse and product to the balance row's key and its quantity, so the 500 items come
    // down to 50 entries.
    std::map<std::pair<qint64, qint64>, std::pair<qint64, Decimal>> balances;
    {
        // The pairs repeat, ten for each product, which is harmless inside IN: each balance row
        // still comes back once.
        QVariantList pairs;
        for (const RawItem& item : items)
            pairs << item.warehouse << item.product;
        platform::Query q = db.select(u"SELECT ID_ESTOQUE_DEPOSITO_PROD, ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD "
                                      u"WHERE (ID_ESTOQUE_DEPOSITO, ID_ITEM) IN (SELECT column1, column2 FROM ("_s
                + valuesOf(db, int(items.size()), { u"BIGINT"_s, u"BIGINT"_s }) + u") AS p) ORDER BY ID_ITEM, ID_ESTOQUE_DEPOSITO"_s
                + db.dialect().rowLockSuffix,
            pairs);
        while (q.next())
            balances[{ q.int64At(1), q.int64At(2) }] = { q.int64At(0), q.decimalAt(3) };
    }
    QVariantList movements;
    for (const RawItem& item : items) {
        // Held by reference, so the next item of the same product starts from the raised balance.
        // From 100000, the first item records 100000 and 100002.5, the second 100002.5 and 100005,
        // and after ten the balance is 100025.
        auto& balance = balances[{ item.warehouse, item.product }];
        const Decimal before = balance.second;
        balance.second += item.quantity;
        movements << item.warehouse << item.product << QVariant::fromValue(before) << QVariant::fromValue(balance.second) << invoice;
    }
    // Filled after the loop over the items, so each balance row is written once, with its final
    // quantity.
    QVariantList balanceValues;
    for (const auto& [pair, balance] : balances)
        balanceValues << balance.first << QVariant::fromValue(balance.second);
    db.execute(u"UPDATE ESTOQUE_DEPOSITOS_PROD SET QUANTIDADE = v.column2 FROM ("_s
            + valuesOf(db, int(balances.size()), { u"BIGINT"_s, u"NUMERIC"_s }) + u") AS v WHERE ID_ESTOQUE_DEPOSITO_PROD = v.column1"_s,
        balanceValues);
    // One statement inserts all 500 movements. Its five placeholders per row, 2500 in all, follow
    // the order in which the loop above appended the values.
    db.execute(u"INSERT INTO ESTOQUE_MOVIMENTOS (ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, "
               u"ID_NOTA_FISCAL_SAIDA) VALUES "_s
            + QStringList(qsizetype(items.size()), u"(?, ?, ?, ?, ?)"_s).join(u", "_s),
        movements);
    db.execute(u"UPDATE C_PAGAR_RECEBER SET CANCELADA = ?, EXCLUIDO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { true, true, invoice });
    transaction.commit();
}

// The same writes one statement per row, as the cancellation wrote them before it wrote in sets.
void rowByRowCancellation(platform::Database& db, qint64 invoice)
{
    // Three statements for each of the 500 items, plus the header and the titles, make 1502
    // writes. The sums are done in SQL on the stored quantity, so no balance or line is read
    // first, and a product's balance row is updated ten times.
    platform::Transaction transaction(db);
    db.execute(u"UPDATE NOTA_FISCAL_SAIDA SET CANCELADA = ?, MOTIVO_CANCELAMENTO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        { true, u"Cancelada na medição"_s, invoice });
    for (const RawItem& item : rawItems(db, invoice)) {
        const QVariant quantity = QVariant::fromValue(item.quantity);
        db.execute(u"UPDATE ESTOQUE_DEPOSITOS_PROD SET QUANTIDADE = QUANTIDADE + ? WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
            { quantity, item.warehouse, item.product });
        db.execute(u"INSERT INTO ESTOQUE_MOVIMENTOS (ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, "
                   u"ID_NOTA_FISCAL_SAIDA) VALUES (?, ?, ?, ?, ?)"_s,
            { item.warehouse, item.product, quantity, quantity, invoice });
        db.execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = Quantidade_Entregue - ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
            { quantity, item.line });
    }
    db.execute(u"UPDATE C_PAGAR_RECEBER SET CANCELADA = ?, EXCLUIDO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { true, true, invoice });
    transaction.commit();
}

// Every run stores three new invoices of the same shape and cancels one in each way, so no way
// meets an invoice already cancelled. The stock rows are shared, and their balances rise from run
// to run. The medians come from the clock readings taken here, not from the framework's own time.
void cancelLargeInvoice(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    const Fixture fixture = prepare(db);
    const finance::TitleAuthor author { kCompany, common::AuditStamp { QDate(2024, 3, 15), QTime(14, 5), u"BENCH"_s } };
    // Goes up by three per run and is never reset, which gives every invoice in the database its
    // own number.
    qint64 number = 1;
    std::vector<double> routine;
    std::vector<double> raw;
    std::vector<double> rowByRow;
    for (auto _ : state) {
        // Storing the invoices takes far more statements than cancelling one, so it stays outside
        // the framework's time.
        state.PauseTiming();
        const qint64 forRoutine = storedInvoice(db, fixture, number++);
        const qint64 forRaw = storedInvoice(db, fixture, number++);
        const qint64 forRowByRow = storedInvoice(db, fixture, number++);
        database.analyze();
        state.ResumeTiming();

        auto started = std::chrono::steady_clock::now();
        invoicing::CANCELAR_NOTA_FISCAL(db, author, forRoutine, u"Cancelada na medição"_s);
        routine.push_back(bench::milliseconds(std::chrono::steady_clock::now() - started));

        // The two comparisons run in the same iteration as the routine, so all three work on
        // tables of the same size.
        state.PauseTiming();
        started = std::chrono::steady_clock::now();
        rawCancellation(db, forRaw);
        raw.push_back(bench::milliseconds(std::chrono::steady_clock::now() - started));
        started = std::chrono::steady_clock::now();
        rowByRowCancellation(db, forRowByRow);
        rowByRow.push_back(bench::milliseconds(std::chrono::steady_clock::now() - started));
        state.ResumeTiming();
    }
    state.counters["items"] = kItems;
    state.counters["median_ms"] = bench::median(routine);
    state.counters["raw_median_ms"] = bench::median(raw);
    // The lower bound of 0.001 ms keeps the division from failing on a zero median. A routine at
    // 120 ms against bare writes at 80 ms gives 1.5.
    state.counters["ratio_vs_raw"] = bench::median(routine) / std::max(bench::median(raw), 0.001);
    state.counters["row_by_row_median_ms"] = bench::median(rowByRow);
}

} // namespace

int main(int argc, char** argv)
{
    // The engine's name goes into the benchmark's name, so the results of each engine can be told
    // apart and filtered.
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        const std::string name = platform::Dialect::forEngine(engine).name.toStdString();
        // Nine fixed runs store 27 invoices per engine, 13,500 items, which bounds the setup and
        // gives each median nine values.
        benchmark::RegisterBenchmark(("BM_CancelInvoiceOf500Items/" + name).c_str(), cancelLargeInvoice, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
