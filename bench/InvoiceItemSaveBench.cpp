// The item half of a 500-item invoice, on SQLite and (when QUINTARA_PG_HOST names a server)
// PostgreSQL.
// - Saving an item with a warehouse on an invoice of 500 more: the reversal of its stored
//   quantity, its rows, the order line, the stock exit with its movement rows and the totals
//   over 501 items, in one transaction. Target (SQLite): under 250 ms. ratio_vs_raw compares
//   it with the same writes as bare statements in one transaction.
// - Filling the item list of that invoice. Target (SQLite): under 100 ms. vs_query compares
//   it with the bare query of the list's view.
// - One whole tax chain with ICMS-ST ("Convencional", final consumer in another state), with
//   the registers' answers at hand. Target: under 1 ms.
#include "common/AuditStamp.h"
#include "invoicing/InvoiceItemStLookups.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/InvoiceItemTaxRules.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QCoreApplication>

#include <chrono>
#include <optional>
#include <utility>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;
using platform::Decimal;
using Clock = std::chrono::steady_clock;

constexpr int kItems = 500;
constexpr qint64 kCompany = 1;

struct Fixture {
    qint64 invoice = 0;
    qint64 warehouse = 0;
    qint64 product = 0;
    qint64 line = 0;
};

QVariant dec(qint64 cents)
{
    return QVariant::fromValue(Decimal::fromCents(cents));
}

// An invoice of 500 items with taxes, a product in stock and an order line to deliver from.
Fixture prepare(platform::Database& db)
{
    Fixture f;
    platform::Transaction transaction(db);
    f.warehouse = db.insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s, { { u"Nome_Deposito"_s, u"Principal"_s } });
    f.product = db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"COD_EXT_ITEM"_s, u"P-1"_s }, { u"EXCLUIDO"_s, false } });
    (void)db.insert(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
        { { u"ID_ESTOQUE_DEPOSITO"_s, f.warehouse }, { u"ID_ITEM"_s, f.product }, { u"QUANTIDADE"_s, dec(100000000) } });
    const qint64 order = db.insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, { { u"ID_EMPRESA"_s, kCompany } });
    f.line = db.insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
        { { u"ID_PEDIDO_VENDA"_s, order }, { u"NUM_ITEM"_s, 1 }, { u"ID_ITEM"_s, f.product }, { u"Quantidade"_s, dec(100000000) },
            { u"Quantidade_Entregue"_s, dec(0) } });
    f.invoice = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"NUMERO_NFe"_s, 1 }, { u"EXCLUIDO"_s, false } });
    std::vector<QVariantList> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back({ f.invoice, f.product, dec(200), dec(1050), dec(2100), dec(2100), dec(378), dec(210), false });
    db.insertRows(u"NOTA_FISCAL_SAIDA_ITENS"_s,
        { u"ID_NOTA_FISCAL_SAIDA"_s, u"ID_ITEM"_s, u"QUANTIDADE"_s, u"VALOR_UNITARIO"_s, u"VALOR_SUBTOTAL"_s, u"VALOR_BC_ICMS"_s,
            u"VALOR_ICMS"_s, u"VALOR_IPI"_s, u"EXCLUIDO"_s },
        items);
    transaction.commit();
    return f;
}

invoicing::InvoiceItemRecord itemOf(const Fixture& f, qint64 key, const QString& quantity)
{
    invoicing::InvoiceItemRecord item;
    item.ID_NF_Saida = f.invoice;
    item.ID_NF_Saida_Item = key;
    item.ID_Item_Sel = f.product;
    item.ID_Deposito_Sel = f.warehouse;
    item.ID_Pedido_Venda_Item_Sel = f.line;
    item.cbo_Produtos = u"Produto"_s;
    item.cbo_Item_pedido = u"1"_s;
    item.txt_Qtde = quantity;
    item.txt_ValorUnitario = u"10,50"_s;
    item.txt_ValorTotal = u"21,00"_s;
    item.txt_BaseCalcICMSItem = u"21,00"_s;
    item.txt_ICMS = u"18"_s;
    item.txt_ValICMSItem = u"3,78"_s;
    item.txt_IPI = u"10"_s;
    item.txt_vl_IPI_Item = u"2,10"_s;
    return item;
}

// The same writes as bare statements: the reversal, the row, the line, the stock with its
// movement rows and the totals summed over the items.
void rawSave(platform::Database& db, const Fixture& f, qint64 key)
{
    platform::Transaction transaction(db);
    const QVariant two = dec(200);
    db.execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = Quantidade_Entregue - ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { two, f.line });
    for (const int sign : { 1, -1 }) {
        db.execute(u"UPDATE ESTOQUE_DEPOSITOS_PROD SET QUANTIDADE = QUANTIDADE + ? WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
            { dec(200 * sign), f.warehouse, f.product });
        db.execute(u"INSERT INTO ESTOQUE_MOVIMENTOS (ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, "
                   u"ID_NOTA_FISCAL_SAIDA) VALUES (?, ?, ?, ?, ?)"_s,
            { f.warehouse, f.product, two, two, f.invoice });
    }
    db.execute(u"UPDATE NOTA_FISCAL_SAIDA_ITENS SET QUANTIDADE = ?, VALOR_SUBTOTAL = ?, VALOR_ICMS = ? WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s,
        { two, dec(2100), dec(378), key });
    db.execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = Quantidade_Entregue + ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { two, f.line });
    const auto sums = db.selectOne(u"SELECT SUM(VALOR_SUBTOTAL) AS P, SUM(VALOR_ICMS) AS I, SUM(VALOR_IPI) AS V FROM NOTA_FISCAL_SAIDA_ITENS "
                                   u"WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s,
        { f.invoice, false });
    db.execute(u"UPDATE NOTA_FISCAL_SAIDA SET TT_VALOR_PRODUTOS = ?, TT_VALOR_ICMS = ?, TT_VALOR_IPI = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        { QVariant::fromValue(sums->decimal(u"P"_s)), QVariant::fromValue(sums->decimal(u"I"_s)),
            QVariant::fromValue(sums->decimal(u"V"_s)), f.invoice });
    transaction.commit();
}

void saveItemOn500ItemInvoice(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    const Fixture f = prepare(db);
    const common::AuditStamp stamp { QDate(2024, 3, 15), QTime(10, 20, 30), u"BENCH"_s };
    // The 501st item, saved through the frame's routine and then edited in every run.
    const auto first = invoicing::saveInvoiceItem(db, kCompany, itemOf(f, 0, u"2"_s), stamp);
    if (!first.ok) {
        state.SkipWithError(first.message.toStdString().c_str());
        return;
    }
    database.analyze();
    std::vector<double> routine;
    std::vector<double> raw;
    for (auto _ : state) {
        // Opened first, as the editor opens it, so the save carries what was loaded; the opening
        // is not part of the save's time.
        state.PauseTiming();
        const auto opened = invoicing::loadInvoiceItem(db, kCompany, first.idNotaFiscalSaidaItem, {});
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the item saved first was not found");
            return;
        }
        const auto start = Clock::now();
        const auto result = invoicing::saveInvoiceItem(db, kCompany, itemOf(f, first.idNotaFiscalSaidaItem, u"2"_s), stamp,
                                                       opened->loaded, opened->imports);
        routine.push_back(bench::milliseconds(Clock::now() - start));
        if (!result.ok) {
            state.SkipWithError(result.message.toStdString().c_str());
            return;
        }
        state.PauseTiming();
        const auto rawStart = Clock::now();
        rawSave(db, f, first.idNotaFiscalSaidaItem);
        raw.push_back(bench::milliseconds(Clock::now() - rawStart));
        state.ResumeTiming();
    }
    state.counters["items"] = kItems + 1;
    state.counters["median_ms"] = bench::median(routine);
    state.counters["ratio_vs_raw"] = bench::median(routine) / std::max(bench::median(raw), 0.001);
}

void fillItemList(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    const Fixture f = prepare(db);
    database.analyze();
    std::vector<double> times;
    std::vector<double> queryTimes;
    int rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        rows = static_cast<int>(invoicing::listInvoiceItems(db, f.invoice).size());
        times.push_back(bench::milliseconds(Clock::now() - start));
        state.PauseTiming();
        const auto queryStart = Clock::now();
        auto query = db.select(u"SELECT * FROM CON_NF_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? "
                               u"ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM"_s,
            { f.invoice, false });
        while (query.next())
            benchmark::DoNotOptimize(query.text(u"DESCRI_ITEM"_s));
        queryTimes.push_back(bench::milliseconds(Clock::now() - queryStart));
        state.ResumeTiming();
    }
    bench::setQueryRatioCounters(state, times, queryTimes, rows);
}

// A customer in RJ whose NCM is subject to ICMS-ST there, computed "Convencional".
struct FixedStLookups : invoicing::InvoiceItemStLookups {
    std::optional<QString> RETORNA_UF_ENDERECO_PRINCIPAL() override { return u"RJ"_s; }
    qint64 RETORNA_ID_NCM(const QString&) override { return 7; }
    bool RETORNA_ST_EXCECAO_NCM_ESTADO(qint64, const QString&) override { return true; }
    QString RETORNA_TIPO_CALC_ST_ESTADO(const QString&) override { return u"Convencional"_s; }
};

void wholeTaxChain(benchmark::State& state)
{
    using B = invoicing::InvoiceItemTaxBoxes;
    B item;
    const std::pair<QString B::*, QString> boxes[] = { { &B::cbo_finalidade_emissao, u"1 - NFe Normal"_s },
        { &B::cbo_consumidor_final, u"1 - Consumidor Final"_s }, { &B::cbo_NCM, u"84714900"_s }, { &B::UF_EMPRESA_LOGADA, u"SP"_s },
        { &B::txt_Qtde, u"1"_s }, { &B::txt_ValorUnitario, u"1.000,00"_s }, { &B::txt_ICMSSubs, u"18"_s },
        { &B::cbo_CFOP_Item, u"6102"_s }, { &B::cbo_CRT, u"1 - Simples Nacional"_s }, { &B::txt_IPI, u"10"_s },
        { &B::txt_ICMS, u"12"_s }, { &B::txt_N23b_Aliq_FCP_ST, u"2"_s }, { &B::txt_PercentReducao, u"10"_s },
        { &B::txt_PISItem, u"1,65"_s }, { &B::txt_COFINSItem, u"7,6"_s } };
    for (const auto& [box, text] : boxes)
        item.*box = text;
    item.Cliente_Contribuinte_ICMS = true;
    FixedStLookups lookups;
    for (auto _ : state) {
        B run = item;
        invoicing::InvoiceItemTaxRules rules(lookups);
        rules.run(invoicing::InvoiceItemTaxRules::wholeChain(), run);
        benchmark::DoNotOptimize(run.txt_ValICMSSubstitItem);
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        const std::string name = platform::Dialect::forEngine(engine).name.toStdString();
        benchmark::RegisterBenchmark(("BM_SaveItemOn500ItemInvoice/" + name).c_str(), saveItemOn500ItemInvoice, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("BM_ItemListOf500Items/" + name).c_str(), fillItemList, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    benchmark::RegisterBenchmark("BM_WholeTaxChainWithIcmsSt", wholeTaxChain)->Unit(benchmark::kMicrosecond);
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
