// "Gerar Todos" over 1,000 vouchers of three instalments on SQLite and (when QUINTARA_PG_HOST
// names a server) PostgreSQL. Target: under 2 s. The counter ratio_vs_raw compares it with bare
// statements writing the same rows, committed in the same groups of 100 vouchers.
#include "common/AuditStamp.h"
#include "finance/TitleRow.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "sales/VoucherTitles.h"

#include "BenchDatabase.h"
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

constexpr int kVouchers = 1000;
constexpr qint64 kEmpresa = 1;

// Puts the table of titles and the vouchers' flags back to where they stood before any generation,
// in one transaction. It runs between the two writers, so both start from an empty title table and
// unflagged vouchers.
void resetTitles(platform::Database& db)
{
    platform::Transaction transaction(db);
    db.execute(u"DELETE FROM C_PAGAR_RECEBER"_s);
    db.execute(u"UPDATE VALES SET CReceber_Gerado = ?"_s, { false });
    transaction.commit();
}

// The baseline for the ratio: three inserts and one flag update per voucher, with no reads and a
// fixed value of 33.33 per title. The 1,000 vouchers make ten transactions, starting at indexes 0,
// 100 and so on to 900; std::min ends a shorter last group at the end of the list.
void writeRaw(platform::Database& db, const std::vector<qint64>& ids)
{
    const QVariant value = QVariant::fromValue(platform::Decimal::fromCents(3333));
    for (std::size_t first = 0; first < ids.size(); first += 100) {
        platform::Transaction transaction(db);
        for (std::size_t i = first; i < std::min(ids.size(), first + 100); ++i) {
            const qint64 id = ids[i];
            // Due dates step by 30 days from 9 February 2024, itself 30 days after the voucher
            // date used below: 9 February, 10 March, 9 April.
            for (int n = 1; n <= 3; ++n)
                db.execute(u"INSERT INTO C_PAGAR_RECEBER (ID_EMPRESA, ID_VALE, C_RECEBER, Titulo, Parcela_Atual, Parcelas_Totais, Valor, "
                       u"Valor_Inicial, Valor_Final, Valor_Saldo, Data_Vencimento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    { kEmpresa, id, true, u"%1-%2"_s.arg(id).arg(n), n, 3, value, value, value, value,
                        QDate(2024, 2, 9).addDays(30 * (n - 1)) });
            db.execute(u"UPDATE VALES SET CReceber_Gerado = ? WHERE ID_VALE = ?"_s, { true, id });
        }
        transaction.commit();
    }
}

void BM_GenerateAllVoucherTitles(benchmark::State& state, platform::Engine engine)
{
    bench::BenchDatabase database(engine);
    platform::Database& db = database.db();

    const qint64 terms = db.insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
        { { u"Descricao"_s, u"3X"_s }, { u"Parcelas"_s, 3 }, { u"Fator"_s, 30 }, { u"Incremental"_s, 30 } });
    // Totals run from 100.00 to 109.99, one cent apart, so many do not divide evenly by three.
    std::vector<QVariantList> rows;
    for (int i = 0; i < kVouchers; ++i)
        rows.push_back({ kEmpresa, i + 1, 1, terms, QDate(2024, 1, 10), QVariant::fromValue(platform::Decimal::fromCents(10000 + i)) });
    {
        platform::Transaction transaction(db);
        db.insertRows(u"VALES"_s, { u"ID_EMPRESA"_s, u"NUMERO_VALE"_s, u"ID_ENTIDADE"_s, u"ID_FORMA_PGTO"_s, u"Data_Vale"_s, u"Valor_Total_Vale"_s },
            rows);
        transaction.commit();
    }
    database.analyze();
    std::vector<qint64> ids;
    platform::Query keys = db.select(u"SELECT ID_VALE FROM VALES ORDER BY ID_VALE"_s);
    while (keys.next())
        ids.push_back(keys.int64(u"ID_VALE"_s));

    const finance::TitleAuthor author { kEmpresa, { QDate(2024, 3, 15), QTime(14, 5), u"BENCH"_s } };
    // Both sums are in nanoseconds over all iterations, so the ratio compares totals rather than
    // averaging one ratio per iteration.
    double routine = 0;
    double raw = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto result = sales::GERAR_CONTAS_TODOS_ITENS_LISTA(db, author, ids, [](const QString&, const QString&) {});
        routine += static_cast<double>(timer.nsecsElapsed());
        // The written count is compared with the number of vouchers, 1,000, not with the 3,000
        // titles they produce.
        if (result.written != kVouchers)
            state.SkipWithError("not every voucher got its titles");

        // The baseline and both resets stay out of the benchmark's own time. The first reset
        // removes the routine's titles before the timer restarts, so deleting is not charged to
        // the baseline; the second gives the next iteration unflagged vouchers again.
        state.PauseTiming();
        resetTitles(db);
        timer.restart();
        writeRaw(db, ids);
        raw += static_cast<double>(timer.nsecsElapsed());
        resetTitles(db);
        state.ResumeTiming();
    }
    state.counters["vouchers"] = kVouchers;
    // The guard avoids a division by zero when no baseline time was gathered.
    state.counters["ratio_vs_raw"] = raw > 0 ? routine / raw : 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (const platform::Engine engine : bench::BenchDatabase::engines())
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_GenerateAllVoucherTitles", engine).c_str(), BM_GenerateAllVoucherTitles,
                                     engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
