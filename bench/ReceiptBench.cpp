// The goods-in desk on SQLite and (when QUINTARA_PG_HOST names a server) PostgreSQL.
// BM_ReceiptLineOn500Lines: saving one more line of an invoice of 500 lines, with its stock
// posting and the totals over every line, in one transaction; target under 100 ms.
// BM_ReceiptListKeystroke: one keystroke of the list's name search over 10,000 invoices;
// target under 50 ms. The counter ratio_vs_raw compares each with the bare statements.
#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "purchasing/ReceiptInvoiceList.h"
#include "purchasing/ReceiptLines.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;
using platform::Decimal;

// Times two purchasing routines against hand-written SQL on the same data. main registers both
// benchmarks for each engine; each one opens its own BenchDatabase, fills it, calls analyze and
// then loops, running the routine first and the bare statements second. The library's clock is
// paused for the bare half, while a QElapsedTimer times both halves, and the ratio of its two sums
// becomes ratio_vs_raw. The saving benchmark writes to one invoice in both halves, so its data
// grows as it runs; the list benchmark only reads.
constexpr qint64 kCompany = 1;
constexpr int kLines = 500;
constexpr int kInvoices = 10000;
constexpr int kSuppliers = 200;

const purchasing::ReceiptAuthor kAuthor { kCompany, common::AuditStamp { QDate(2024, 3, 15), QTime(14, 5), u"BENCH"_s } };

QVariant dec(qint64 value)
{
    return QVariant::fromValue(Decimal::fromInt(value));
}

struct LineFixture {
    qint64 invoice = 0;
    qint64 warehouse = 0;
    qint64 product = 0;
};

LineFixture prepareLines(platform::Database& db)
{
    LineFixture f;
    platform::Transaction transaction(db);
    const qint64 supplier = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"FORNECEDOR"_s } });
    // EXCLUIDO is written out as false, here and in the lines, because the bare total selects on
    // EXCLUIDO = ?, a test that a null does not pass.
    f.invoice = db.insert(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"ID_ENTIDADE"_s, supplier }, { u"NUMERO_NFe"_s, 512 }, { u"EXCLUIDO"_s, false } });
    f.warehouse = db.insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s, { { u"Nome_Deposito"_s, u"Principal"_s } });
    f.product = db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"COD_EXT_ITEM"_s, u"P-1"_s } });
    // The UPDATE in rawLine changes only a balance that exists: without this row it would match
    // nothing and the raw time would leave out that write.
    db.insert(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
        { { u"ID_ESTOQUE_DEPOSITO"_s, f.warehouse }, { u"ID_ITEM"_s, f.product }, { u"QUANTIDADE"_s, dec(1000) }, { u"EXCLUIDO"_s, false } });
    std::vector<QVariantList> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back({ f.invoice, f.product, f.warehouse, dec(2), dec(10), dec(20), false });
    db.insertRows(u"NOTA_FISCAL_ENTRADA_ITENS"_s,
        { u"ID_NOTA_FISCAL_ENTRADA"_s, u"ID_ITEM"_s, u"ID_ESTOQUE_DEPOSITO"_s, u"QUANTIDADE"_s, u"VALOR_UNITARIO"_s,
            u"VALOR_SUBTOTAL"_s, u"EXCLUIDO"_s },
        lines);
    transaction.commit();
    return f;
}

// The same writes as bare statements: the row, the balance, its movement, the totals by SUM.
void rawLine(platform::Database& db, const LineFixture& f)
{
    platform::Transaction transaction(db);
    db.execute(u"INSERT INTO NOTA_FISCAL_ENTRADA_ITENS (ID_NOTA_FISCAL_ENTRADA, ID_ITEM, ID_ESTOQUE_DEPOSITO, QUANTIDADE, "
               u"VALOR_UNITARIO, VALOR_SUBTOTAL, EXCLUIDO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
        { f.invoice, f.product, f.warehouse, dec(2), dec(10), dec(20), false });
    db.execute(u"UPDATE ESTOQUE_DEPOSITOS_PROD SET QUANTIDADE = QUANTIDADE + ? WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
        { dec(2), f.warehouse, f.product });
    db.execute(u"INSERT INTO ESTOQUE_MOVIMENTOS (ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, "
               u"ID_NOTA_FISCAL_ENTRADA) VALUES (?, ?, ?, ?, ?)"_s,
        { f.warehouse, f.product, dec(0), dec(2), f.invoice });
    // Has to follow the INSERT so that the new line is in the sum. The 500 prepared lines alone
    // give 500 x 20 = 10,000.
    const QVariant sum = db.scalar(u"SELECT SUM(VALOR_SUBTOTAL) FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA = ? "
                                   u"AND EXCLUIDO = ?"_s,
        { f.invoice, false });
    db.execute(u"UPDATE NOTA_FISCAL_ENTRADA SET TT_VALOR_PRODUTOS = ? WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s,
        { QVariant::fromValue(Decimal::fromVariant(sum).value_or(Decimal()).rounded(2)), f.invoice });
    transaction.commit();
}

// Each pass adds two lines to the invoice, one by the routine and one by rawLine, so 20 passes
// take it from 500 lines to 540. More iterations would make the later passes sum more lines than
// the benchmark's name says.
void lineOn500Lines(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    const LineFixture f = prepareLines(db);
    database.analyze();
    purchasing::ReceiptLineInput input;
    input.idNotaFiscalEntrada = f.invoice;
    input.choice.idItem = f.product;
    input.choice.idDeposito = f.warehouse;
    input.texts = { u"2"_s, u"10"_s, u"5"_s, u"18"_s, u"0"_s, {}, {} };
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(db, kAuthor, input);
        routine += static_cast<double>(timer.nsecsElapsed());
        // Stops the library's clock only. The QElapsedTimer starts again from zero, so the bare
        // statements are measured for the ratio but stay out of the reported time.
        state.PauseTiming();
        timer.restart();
        rawLine(db, f);
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

void prepareInvoices(platform::Database& db)
{
    platform::Transaction transaction(db);
    // Every tenth supplier, 20 of the 200, has SILVA in its name. At 50 invoices each, the search
    // has 1,000 of the 10,000 invoices to find.
    std::vector<QVariantList> suppliers;
    for (int i = 0; i < kSuppliers; ++i)
        suppliers.push_back({ i % 10 == 0 ? u"COMERCIAL SILVA %1"_s.arg(i) : u"FORNECEDOR %1 LTDA"_s.arg(i),
            u"%1"_s.arg(11223344000100LL + i), true, false });
    db.insertRows(u"ENTIDADE"_s, { u"RazaoSocial"_s, u"CNPJ"_s, u"Tipo_Fornecedor"_s, u"EXCLUIDO"_s }, suppliers);
    // Invoices reach their suppliers by counting up from the lowest id, so the 200 rows must have
    // consecutive ids and be the first in the table. For example, i = 205 goes to first + 5.
    const qint64 first = db.scalar(u"SELECT MIN(ID_ENTIDADE) FROM ENTIDADE"_s).toLongLong();
    std::vector<QVariantList> invoices;
    const QDate start(2024, 2, 1);
    // The dates cycle through offsets 0 to 43, which is 1 February to 15 March 2024, the same
    // range the filter asks for. The dates therefore shut out no invoice, and the name alone
    // narrows the list.
    for (int i = 0; i < kInvoices; ++i)
        invoices.push_back({ kCompany, first + i % kSuppliers, i + 1, start.addDays(i % 44), start.addDays(i % 44), dec(100 + i), false });
    db.insertRows(u"NOTA_FISCAL_ENTRADA"_s,
        { u"ID_EMPRESA"_s, u"ID_ENTIDADE"_s, u"NUMERO_NFe"_s, u"DATA_EMISSAO"_s, u"DATA_ENTRADA"_s, u"TT_VALOR_NOTA"_s, u"EXCLUIDO"_s },
        invoices);
    transaction.commit();
}

void listKeystroke(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();
    prepareInvoices(db);
    database.analyze();
    purchasing::ReceiptListFilter filter { QDate(2024, 2, 1), QDate(2024, 3, 15), 0, u"silva"_s, false };
    // Four placeholders are visible here; the fifth bound value, the %silva% pattern, belongs to
    // the one inside the dialect's match expression. The order of the conditions must stay the
    // order of the bound values.
    const QString rawSql = u"SELECT ID_NOTA_FISCAL_ENTRADA, RazaoSocial, CNPJ, NUMERO_NFe, DATA_ENTRADA, DATA_EMISSAO, TT_VALOR_NOTA "
                           u"FROM CON_NOTA_FISCAL_ENTRADA WHERE EXCLUIDO = ? AND ID_EMPRESA = ? AND DATA_EMISSAO >= ? "
                           u"AND DATA_EMISSAO <= ? AND "_s
        + db.dialect().asciiCaseInsensitiveMatch.arg(u"RazaoSocial"_s) + u" ORDER BY DATA_EMISSAO DESC"_s;
    double routine = 0;
    double raw = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        rows = purchasing::receiptListRows(db, kCompany, filter).size();
        routine += static_cast<double>(timer.nsecsElapsed());
        state.PauseTiming();
        timer.restart();
        // Steps through every matching row but takes only the name from it, so the raw time holds
        // no reading of dates or amounts.
        platform::Query q = db.select(rawSql, { false, kCompany, *filter.from, *filter.to, u"%silva%"_s });
        while (q.next())
            (void)q.text(u"RazaoSocial"_s);
        raw += static_cast<double>(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["invoices"] = kInvoices;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is fixed at 20 because the library would otherwise choose it by speed, and the
    // invoice would then grow by a different amount on each engine.
    for (const platform::Engine engine : bench::BenchDatabase::engines()) {
        const std::string name = platform::Dialect::forEngine(engine).name.toStdString();
        benchmark::RegisterBenchmark(("BM_ReceiptLineOn500Lines/" + name).c_str(), lineOn500Lines, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("BM_ReceiptListKeystroke/" + name).c_str(), listKeystroke, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
