#include "EstoqueTestData.h"
#include "FullSchema.h"

#include "common/StockPosting.h"
#include "items/EstoqueCorrecao.h"
#include "items/EstoqueTransferencia.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

// Several workstations posting stock at the same moment, each on a connection of its own
// (PostgreSQL lets their transactions overlap; SQLite queues them one writer at a time).
// Whatever the timing, every balance ends as the sum of its movements and every posting is
// either applied or reported.
namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;
using common::StockDirection;
using platform::Database;

const common::StockPostingAuthor author { QDate(2025, 3, 4), u"estacao"_s };

class StockConcurrency : public ::testing::Test {
protected:
    Database& db() { return m_database.db(); }
    std::unique_ptr<Database> workstation() { return m_database.openAnother(); }

    static bool overlappingWriters() { return testing_support::TestDatabase::engine() == platform::Engine::Postgres; }

    // Returns once some session of this database waits for a row another one holds, so that
    // a test knows its second workstation has reached the first one's row. SQLite's second
    // writer waits before its transaction begins, which a test cannot see; it goes on at once.
    void waitForAWriterToQueue()
    {
        if (!overlappingWriters())
            return;
        for (int poll = 0; poll < 2000; ++poll) {
            if (db().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                            u"AND wait_event_type = 'Lock'"_s)
                    .toInt()
                > 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the second workstation never reached the locked row";
    }

    qint64 addDeletedBalanceRow(qint64 idDeposito, qint64 idItem, const char* quantidade)
    {
        const qint64 row = addBalanceRow(db(), idDeposito, idItem, dec(quantidade));
        db().update(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s, row, { { u"EXCLUIDO"_s, true } });
        return row;
    }

    // Every live balance whose quantity is not the sum of its logged movements, as text.
    std::vector<std::string> balancesApartFromTheirMovements()
    {
        struct Balance {
            qint64 deposito;
            qint64 item;
            platform::Decimal quantidade;
        };
        std::vector<Balance> balances; // read out first: one statement at a time per connection
        platform::Query rows
            = db().select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD WHERE EXCLUIDO = ?"_s, { false });
        while (rows.next())
            balances.push_back({ rows.int64(u"ID_ESTOQUE_DEPOSITO"_s), rows.int64(u"ID_ITEM"_s), rows.decimal(u"QUANTIDADE"_s) });
        std::vector<std::string> apart;
        for (const Balance& b : balances) {
            const platform::Decimal sum = movementSum(db(), b.deposito, b.item);
            if (b.quantidade != sum)
                apart.push_back(u"depósito %1 item %2: saldo %3, movimentos %4"_s.arg(b.deposito)
                                    .arg(b.item)
                                    .arg(b.quantidade.toSql(), sum.toSql())
                                    .toStdString());
        }
        return apart;
    }

    // A product whose bill of materials names the components in the order given, one each.
    qint64 addProduct(const QString& descricao, const std::vector<qint64>& components)
    {
        const qint64 product = addItem(db(), descricao);
        for (const qint64 component : components)
            db().insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
                { { u"ID_ITEM"_s, product }, { u"ID_ITEM_PRODUTO"_s, component }, { u"Quantidade"_s, QVariant::fromValue(dec("1")) },
                    { u"EXCLUIDO"_s, false } });
        return product;
    }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

// The first workstation has posted +5 and not committed yet when the second one starts its
// own change of the same balance; the second waits and works from the first one's result.
TEST_F(StockConcurrency, ASecondWorkstationWaitsForTheFirstAndAddsToItsResult)
{
    enum class Start { NoRow, DeletedRow, LiveRow };
    struct Case {
        const char* what;
        Start start;
        std::function<void(Database&, qint64 idDeposito, qint64 idItem)> second;
        const char* expected;
    };
    const Case cases[] = {
        { "first postings to a new pair", Start::NoRow,
            [](Database& own, qint64 d, qint64 i) { common::MOVIMENTA_ESTOQUE(own, author, d, i, dec("3"), StockDirection::In); }, "8" },
        { "postings that bring back a deleted balance", Start::DeletedRow,
            [](Database& own, qint64 d, qint64 i) { common::MOVIMENTA_ESTOQUE(own, author, d, i, dec("3"), StockDirection::In); }, "8" },
        { "a counted quantity while a posting is open", Start::LiveRow,
            [](Database& own, qint64 d, qint64 i) {
                const qint64 row = own.scalar(u"SELECT ID_ESTOQUE_DEPOSITO_PROD FROM ESTOQUE_DEPOSITOS_PROD "
                                              u"WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
                                          { d, i })
                                       .toLongLong();
                EXPECT_EQ(items::SALVA_MOVIMENTO_ESTOQUE(own, author, row, dec("20")), items::CorrecaoEstoque::Gravada);
            },
            "20" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 deposito = addDeposito(db(), u"D%1"_s.arg(++n));
        const qint64 item = addItem(db(), u"ITEM %1"_s.arg(n));
        if (c.start == Start::DeletedRow)
            addDeletedBalanceRow(deposito, item, "40");
        if (c.start == Start::LiveRow)
            receive(db(), deposito, item, dec("10"));

        auto first = workstation();
        platform::Transaction open(*first);
        common::MOVIMENTA_ESTOQUE(*first, author, deposito, item, dec("5"), StockDirection::In);

        std::string secondFailed;
        std::jthread second([&] {
            auto own = workstation();
            try {
                c.second(*own, deposito, item);
            } catch (const platform::DatabaseError& error) {
                secondFailed = error.userText().toStdString();
            }
        });
        waitForAWriterToQueue();
        open.commit();
        second.join();

        EXPECT_EQ(secondFailed, "");
        EXPECT_EQ(balance(db(), deposito, item), dec(c.expected));
        EXPECT_EQ(
            db().scalar(u"SELECT COUNT(*) FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s, { deposito, item })
                .toLongLong(),
            1);
    }
    EXPECT_EQ(balancesApartFromTheirMovements(), std::vector<std::string>());
}

// Eight workstations at once: each posts to every pair of a warehouse (half of them new,
// half with a deleted balance row), moves items back and forth between two warehouses (half
// of them in one direction, half in the other), and takes out the components of products
// whose bills of materials name the same two components in opposite orders.
TEST_F(StockConcurrency, EightWorkstationsAtOnceLoseNoPostingAndKeepEveryBalanceTheSumOfItsMovements)
{
    constexpr int kWorkstations = 8;
    // SQLite writes one transaction at a time, each waiting its turn within the busy
    // time-out: fewer rounds keep the queue short on a busy machine.
    const int rounds = overlappingWriters() ? 24 : 8;
    const qint64 ida = addDeposito(db(), u"IDA"_s);
    const qint64 volta = addDeposito(db(), u"VOLTA"_s);
    const qint64 postagens = addDeposito(db(), u"POSTAGENS"_s);
    std::vector<qint64> pairs; // items posted to in the warehouse "POSTAGENS"
    for (int i = 0; i < rounds; ++i) {
        pairs.push_back(addItem(db(), u"POSTADO %1"_s.arg(i)));
        if (i % 2 == 1)
            addDeletedBalanceRow(postagens, pairs.back(), "40");
    }
    std::vector<qint64> moved; // items moved between "IDA" and "VOLTA"
    for (int i = 0; i < 4; ++i) {
        moved.push_back(addItem(db(), u"MOVIDO %1"_s.arg(i)));
        receive(db(), ida, moved.back(), dec("1000"));
        receive(db(), volta, moved.back(), dec("1000"));
    }
    const qint64 fabrica = addDeposito(db(), u"FABRICA"_s);
    const qint64 chapa = addItem(db(), u"CHAPA"_s);
    const qint64 tubo = addItem(db(), u"TUBO"_s);
    const qint64 mesa = addProduct(u"MESA"_s, { chapa, tubo });
    const qint64 banco = addProduct(u"BANCO"_s, { tubo, chapa });

    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::latch allConnected(kWorkstations);
    auto workstationRun = [&](int w) {
        auto own = workstation();
        allConnected.arrive_and_wait();
        const bool outward = w % 2 == 0;
        for (int round = 0; round < rounds; ++round) {
            try {
                common::MOVIMENTA_ESTOQUE(*own, author, postagens, pairs[size_t((w * 3 + round) % rounds)],
                    platform::Decimal::fromInt(w + 1), StockDirection::In);
                items::MOVIMENTACAO_ESTOQUE(*own, { w + 1, u"estacao"_s },
                    { moved[size_t(w + round) % moved.size()], outward ? volta : ida, outward ? ida : volta, dec("1") });
                common::MOVIMENTA_ESTOQUE_PRODUCAO(*own, author, outward ? mesa : banco, dec("1"), StockDirection::Out, fabrica);
            } catch (const platform::DatabaseError& error) {
                const std::lock_guard lock(failuresMutex);
                failures.push_back(error.userText().toStdString());
            }
        }
    };
    {
        std::vector<std::jthread> running;
        for (int w = 0; w < kWorkstations; ++w)
            running.emplace_back(workstationRun, w);
    }

    EXPECT_EQ(failures, std::vector<std::string>());
    const platform::Decimal everyWorkstation = platform::Decimal::fromInt(kWorkstations * (kWorkstations + 1) / 2);
    for (const qint64 item : pairs)
        EXPECT_EQ(balance(db(), postagens, item), everyWorkstation) << "item " << item;
    for (const qint64 item : moved) {
        EXPECT_EQ(balance(db(), ida, item), dec("1000")) << "item " << item;
        EXPECT_EQ(balance(db(), volta, item), dec("1000")) << "item " << item;
    }
    const qint64 postings = kWorkstations * rounds;
    EXPECT_EQ(balance(db(), fabrica, chapa), platform::Decimal::fromInt(-postings));
    EXPECT_EQ(balance(db(), fabrica, tubo), platform::Decimal::fromInt(-postings));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ESTOQUE_DEPOSITOS_PROD WHERE EXCLUIDO = ?"_s, { true }).toLongLong(), 0);
    const qint64 receipts = 2 * qint64(moved.size());
    EXPECT_EQ(countRows(db(), u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s), postings);
    EXPECT_EQ(countRows(db(), u"ESTOQUE_MOVIMENTOS"_s), receipts + postings + 2 * postings + 2 * postings);
    EXPECT_EQ(balancesApartFromTheirMovements(), std::vector<std::string>());
}

} // namespace
