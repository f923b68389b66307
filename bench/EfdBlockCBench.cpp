// The bookkeeping file of a month of 2,000 outgoing invoices of 10 items each on SQLite, every
// line built and encoded. Target: under 2 s. The ratio is against reading the same item rows
// alone through the database layer, the least any writer has to do.
#include "bookkeeping/EfdBlockCWriter.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/text/Windows1252.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInvoices = 2000;
constexpr int kItemsPerInvoice = 10;
constexpr int kDistinctItems = 300;

QVariant dec(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

void fillMonth(platform::Database& db)
{
    platform::Transaction fill(db);
    const qint64 company = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Metalúrgica Exemplo Ltda"_s}, {u"CNPJ"_s, u"11222333000181"_s}, {u"EXCLUIDO"_s, false}});
    db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, company}, {u"EXCLUIDO"_s, false}});
    std::vector<qint64> customers;
    for (int c = 0; c < 200; ++c) {
        customers.push_back(db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            {{u"RazaoSocial"_s, u"Cliente %1"_s.arg(c)}, {u"CNPJ"_s, u"%1"_s.arg(34028316000000 + c)}, {u"EXCLUIDO"_s, false}}));
    }
    const QVariant unit = db.scalar(u"SELECT MIN(ID_Unidade) FROM UNIDADES"_s);
    const QVariant cfop = db.scalar(u"SELECT MIN(ID_CFOP) FROM CFOP"_s);
    for (int i = 0; i < kDistinctItems; ++i) {
        db.insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"ID_ITEM"_s, 5000 + i}, {u"COD_EXT_ITEM"_s, u"COD-%1"_s.arg(i)}, {u"DESCRI_EXT_ITEM"_s, u"ITEM %1"_s.arg(i)},
                {u"ID_Unidade"_s, unit}, {u"EXCLUIDO"_s, false}});
    }
    for (int n = 0; n < kInvoices; ++n) {
        const QDate day(2024, 3, 1 + n % 31);
        const qint64 invoice = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
            {{u"ID_EMPRESA"_s, 1}, {u"MODELO"_s, u"55"_s}, {u"NUMERO_NFe"_s, 10000 + n}, {u"SERIE"_s, 1},
                {u"DATA_EMISSAO"_s, day}, {u"DATA_SAIDA"_s, day}, {u"TIPO_OPERACAO"_s, u"1 - Saida"_s},
                {u"ID_ENTIDADE_CLIENTE"_s, customers[static_cast<size_t>(n) % customers.size()]},
                {u"TT_VALOR_NOTA"_s, dec("250.00")}, {u"CANCELADA"_s, false}, {u"EXCLUIDO"_s, false}});
        for (int i = 0; i < kItemsPerInvoice; ++i) {
            db.insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
                {{u"ID_NOTA_FISCAL_SAIDA"_s, invoice}, {u"ID_ITEM"_s, 5000 + (n * 7 + i) % kDistinctItems},
                    {u"ID_Unidade"_s, unit}, {u"ID_CFOP"_s, cfop}, {u"ID_ESTOQUE_DEPOSITO"_s, 1},
                    {u"QUANTIDADE"_s, dec("2")}, {u"VALOR_SUBTOTAL"_s, dec("25.00")}, {u"VALOR_BC_ICMS"_s, dec("25.00")},
                    {u"ALIQ_ICMS"_s, dec("18")}, {u"VALOR_ICMS"_s, dec("4.50")}, {u"EXCLUIDO"_s, false}});
        }
    }
    fill.commit();
}

void BM_EfdExitsOfAMonth(benchmark::State& state)
{
    bench::BenchDatabase database(platform::Engine::Sqlite);
    platform::Database* db = &database.db();
    fillMonth(*db);
    const bookkeeping::EfdPeriod march {QDate(2024, 3, 1), QDate(2024, 3, 31), 1};

    QElapsedTimer raw;
    raw.start();
    int rows = 0;
    {
        platform::Query items = db->select(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE EXCLUIDO = ?"_s, {false});
        while (items.next()) {
            (void)items.row();
            ++rows;
        }
    }
    const double rawNs = static_cast<double>(raw.nsecsElapsed());

    double totalNs = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QByteArray bytes;
        lines = 0;
        bookkeeping::EfdBlockCWriter(*db, bookkeeping::EfdDirection::Exits, march).write([&](const QString& line) {
            bytes += platform::toWindows1252(line);
            bytes += "\r\n";
            ++lines;
        });
        benchmark::DoNotOptimize(bytes);
        totalNs += static_cast<double>(timer.nsecsElapsed());
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["ratio_vs_raw_item_read"] = totalNs / static_cast<double>(state.iterations()) / rawNs;
}

BENCHMARK(BM_EfdExitsOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
