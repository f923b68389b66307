// The bookkeeping file of a month of 2,000 outgoing invoices of 10 items each on SQLite, every
// line built and encoded (target: under 2 s), and of 10,000 invoices (BM_EfdExits10000; target:
// under 1.5 s, within 3x of the bare read, the time per line as at 2,000). The ratio is against
// reading the same item rows alone through the database layer, the least any writer has to do.
#include "bookkeeping/EfdBlockCWriter.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/text/Windows1252.h"

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Times the writing of one month's file against a plain read of the same item rows, on a SQLite
// database filled once per benchmark. Each iteration first runs the writer, encoding its lines
// into a byte buffer, then reads the item table on its own. Only the writer's time is handed to
// the benchmark library; both series are kept aside, and their medians become the counters. The
// two registered sizes share all of this and differ only in the number of invoices.
constexpr int kItemsPerInvoice = 10;
constexpr int kDistinctItems = 300;

// The parsed result is dereferenced unchecked, so the text must be a valid decimal literal such as
// "25.00".
QVariant dec(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

// Runs in a single transaction, so the tens of thousands of rows are not committed one by one.
// Parents go in before the rows that carry their keys.
void fillMonth(platform::Database& db, int invoices)
{
    platform::Transaction fill(db);
    // The company's trade name and main address, and each line's origin and ICMS situation: the
    // fields the file requires.
    const qint64 company = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Metalúrgica Exemplo Ltda"_s}, {u"Fantasia"_s, u"Exemplo"_s}, {u"CNPJ"_s, u"11222333000181"_s},
            {u"EXCLUIDO"_s, false}});
    db.insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        {{u"ID_ENTIDADE"_s, company}, {u"TIPO_END"_s, u"Principal"_s}, {u"Rua"_s, u"Rua das Flores"_s}, {u"Numero"_s, u"100"_s},
            {u"Bairro"_s, u"Centro"_s}, {u"EXCLUIDO"_s, false}});
    db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, company}, {u"EXCLUIDO"_s, false}});
    const qint64 origin = db.insert(u"ORIGEM"_s, u"ID_ORIGEM"_s, {{u"COD_ORIGEM"_s, u"0"_s}, {u"EXCLUIDO"_s, false}});
    const qint64 situation = db.insert(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, {{u"COD_CST_ICMS"_s, u"00"_s}, {u"EXCLUIDO"_s, false}});
    std::vector<qint64> customers;
    for (int c = 0; c < 200; ++c) {
        customers.push_back(db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            {{u"RazaoSocial"_s, u"Cliente %1"_s.arg(c)}, {u"CNPJ"_s, u"%1"_s.arg(34028316000000 + c)}, {u"EXCLUIDO"_s, false}}));
    }
    // Unit and CFOP are not inserted here: the lowest key already in each table is used for every
    // line.
    const QVariant unit = db.scalar(u"SELECT MIN(ID_Unidade) FROM UNIDADES"_s);
    const QVariant cfop = db.scalar(u"SELECT MIN(ID_CFOP) FROM CFOP"_s);
    // Keys are set explicitly to 5000 through 5299, so an invoice line can compute its item's key
    // without a lookup.
    for (int i = 0; i < kDistinctItems; ++i) {
        db.insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"ID_ITEM"_s, 5000 + i}, {u"COD_EXT_ITEM"_s, u"COD-%1"_s.arg(i)}, {u"DESCRI_EXT_ITEM"_s, u"ITEM %1"_s.arg(i)},
                {u"ID_Unidade"_s, unit}, {u"EXCLUIDO"_s, false}});
    }
    for (int n = 0; n < invoices; ++n) {
        // Days cycle through March: n = 0 gives the 1st, n = 30 the 31st and n = 31 the 1st again,
        // so every invoice falls inside the period the writer is given.
        const QDate day(2024, 3, 1 + n % 31);
        const qint64 invoice = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
            {{u"ID_EMPRESA"_s, 1}, {u"MODELO"_s, u"55"_s}, {u"NUMERO_NFe"_s, 10000 + n}, {u"SERIE"_s, 1},
                {u"DATA_EMISSAO"_s, day}, {u"DATA_SAIDA"_s, day}, {u"TIPO_OPERACAO"_s, u"1 - Saida"_s},
                {u"ID_ENTIDADE_CLIENTE"_s, customers[static_cast<size_t>(n) % customers.size()]},
                {u"TT_VALOR_NOTA"_s, dec("250.00")}, {u"CANCELADA"_s, false}, {u"EXCLUIDO"_s, false}});
        std::vector<QVariantList> items;
        for (int i = 0; i < kItemsPerInvoice; ++i) {
            // Ten consecutive items, wrapping at 300: invoice 42 starts at 294 and takes 5294 to
            // 5299, then 5000 to 5003, so no item repeats within an invoice. The amounts agree
            // with each other: 18% of 25.00 is 4.50, and ten lines of 25.00 make the invoice's
            // 250.00.
            items.push_back({invoice, 5000 + (n * 7 + i) % kDistinctItems, unit, cfop, origin, situation, 1, dec("2"), dec("25.00"),
                dec("25.00"), dec("18"), dec("4.50"), false});
        }
        // Values are matched to columns by position, so this list and the row built above must
        // change together.
        db.insertRows(u"NOTA_FISCAL_SAIDA_ITENS"_s,
            {u"ID_NOTA_FISCAL_SAIDA"_s, u"ID_ITEM"_s, u"ID_Unidade"_s, u"ID_CFOP"_s, u"ID_ORIGEM"_s, u"ID_CST_ICMS"_s,
                u"ID_ESTOQUE_DEPOSITO"_s, u"QUANTIDADE"_s, u"VALOR_SUBTOTAL"_s, u"VALOR_BC_ICMS"_s, u"ALIQ_ICMS"_s, u"VALOR_ICMS"_s,
                u"EXCLUIDO"_s},
            items);
    }
    fill.commit();
}

void efdExits(benchmark::State& state, int invoices)
{
    bench::BenchDatabase database(platform::Engine::Sqlite);
    platform::Database* db = &database.db();
    fillMonth(*db, invoices);
    const bookkeeping::EfdPeriod march {QDate(2024, 3, 1), QDate(2024, 3, 31), 1};

    std::vector<double> times;
    std::vector<double> raw;
    qsizetype lines = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QByteArray bytes;
        // Reset on each run, so the counter holds the lines of one file and not the sum of the
        // runs.
        lines = 0;
        bookkeeping::EfdBlockCWriter(*db, bookkeeping::EfdDirection::Exits, march).write([&](const QString& line) {
            platform::appendWindows1252(bytes, line);
            bytes += "\r\n";
            ++lines;
        });
        benchmark::DoNotOptimize(bytes);
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        times.push_back(elapsed);
        // The library expects seconds while the lists hold milliseconds: 1500 ms is passed as 1.5.
        state.SetIterationTime(elapsed / 1000.0);

        // The item rows alone, read through the database layer, after each run.
        timer.restart();
        int rows = 0;
        {
            // The inner scope destroys the query before the timer is read, so closing it counts as
            // part of the bare read.
            platform::Query items = db->select(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE EXCLUIDO = ?"_s, {false});
            while (items.next()) {
                benchmark::DoNotOptimize(items.row());
                ++rows;
            }
        }
        benchmark::DoNotOptimize(rows);
        raw.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double median = bench::median(times);
    const double bare = bench::median(raw);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["median_ms"] = median;
    // Milliseconds to microseconds, per line: 1500 ms over 100,000 lines would give 15. Zero lines
    // give 0 instead of a division by zero.
    state.counters["us_per_line"] = lines > 0 ? median * 1000.0 / static_cast<double>(lines) : 0;
    state.counters["raw_item_read_ms"] = bare;
    state.counters["ratio_vs_raw_item_read"] = bare > 0 ? median / bare : 0;
}

void BM_EfdExitsOfAMonth(benchmark::State& state)
{
    efdExits(state, 2000);
}

void BM_EfdExits10000(benchmark::State& state)
{
    efdExits(state, 10000);
}

// Manual time keeps the bare read inside the loop out of the reported figure. The fixed count
// gives each median five samples.
BENCHMARK(BM_EfdExitsOfAMonth)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_EfdExits10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
