#include "ProductionFixture.h"

#include "platform/data/DatabaseError.h"
#include "production/ProductionPostings.h"

#include <chrono>
#include <latch>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// Eight workstations posting production at once, each on a connection of its own, half on
// orders of a product and half on orders of its sub-assembly, which share a component. Every
// posting locks the balances it moves together, in the order of their items.
namespace {

using namespace production_test;
using production::PostingInput;

class EightWorkstations : public ProductionFixture {
protected:
    static bool overlappingWriters() { return testing_support::TestDatabase::engine() == platform::Engine::Postgres; }

    // Deadlocks the server broke in this database. A session's counts reach the statistics when it
    // ends, so the workstations' sessions are waited for first.
    qint64 deadlocks()
    {
        if (!overlappingWriters())
            return 0;
        for (int poll = 0; poll < 1000; ++poll) {
            if (count(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()"_s) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        db().scalar(u"SELECT pg_stat_clear_snapshot()"_s);
        return count(u"SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()"_s);
    }

    // Every live balance of "Principal" whose quantity is not the sum of its logged movements.
    std::vector<qint64> balancesApartFromTheirMovements()
    {
        std::map<qint64, platform::Decimal> stored;
        platform::Query rows = db().select(u"SELECT ID_ITEM, QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD WHERE EXCLUIDO = ? "
                                           "AND ID_ESTOQUE_DEPOSITO = ?"_s,
            { false, principal() });
        while (rows.next())
            stored[rows.int64(u"ID_ITEM"_s)] = rows.decimal(u"QUANTIDADE"_s);
        std::map<qint64, platform::Decimal> moved;
        platform::Query log = db().select(u"SELECT ID_ITEM, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA FROM ESTOQUE_MOVIMENTOS "
                                          "WHERE ID_ESTOQUE_DEPOSITO = ?"_s,
            { principal() });
        while (log.next())
            moved[log.int64(u"ID_ITEM"_s)] += log.decimal(u"QUANTIDADE_ALTERADA"_s) - log.decimal(u"QUANTIDADE_ORIGINAL"_s);
        std::vector<qint64> apart;
        for (const auto& [item, quantity] : stored) {
            if (quantity != moved[item])
                apart.push_back(item);
        }
        return apart;
    }
};

TEST_F(EightWorkstations, PostingAProductAndItsSubAssemblyAtOnceNeverDeadlocks)
{
    constexpr int kWorkstations = 8;
    const int rounds = overlappingWriters() ? 20 : 6;
    // Keys chosen so that the shared component sorts before the sub-assembly: the product's
    // posting reaches the component first, the sub-assembly's posting its own balance first.
    const qint64 produto = addItem(u"CONJUNTO"_s);
    const qint64 chapa = addItem(u"CHAPA"_s);
    const qint64 parafuso = addItem(u"PARAFUSO"_s);
    const qint64 subconjunto = addItem(u"SUBCONJUNTO"_s);
    addBomLine(produto, subconjunto, "1");
    addBomLine(produto, chapa, "2");
    addBomLine(subconjunto, chapa, "1");
    addBomLine(subconjunto, parafuso, "4");
    for (const qint64 item : { produto, chapa, parafuso, subconjunto })
        setBalance(item, "0");
    const qint64 worker = addPartner(u"Operador"_s, true);
    std::vector<qint64> orders;
    for (int w = 0; w < kWorkstations; ++w)
        orders.push_back(addOrder(w % 2 == 0 ? produto : subconjunto, "100000"));
    const qint64 deadlocksBefore = deadlocks();

    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::latch allConnected(kWorkstations);
    auto workstationRun = [&](int w) {
        auto own = database().openAnother();
        allConnected.arrive_and_wait();
        for (int round = 0; round < rounds; ++round) {
            PostingInput input;
            input.idOp = orders[size_t(w)];
            input.idColaborador = worker;
            input.qtdeAprovada = u"1"_s;
            try {
                const production::PostingOutcome saved = production::savePosting(*own, stamp, input);
                // Every third posting is taken back, which locks the same balances the other way.
                if (saved.idLancamento > 0 && round % 3 == 2)
                    (void)production::deletePosting(*own, stamp, saved.idLancamento);
                if (saved.refusal.refused())
                    throw platform::DatabaseError::usage(saved.refusal.text);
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
    EXPECT_EQ(deadlocks(), deadlocksBefore);
    const int kept = (kWorkstations / 2) * (rounds - rounds / 3); // live postings per product
    EXPECT_EQ(balance(produto), platform::Decimal::fromInt(kept));
    EXPECT_EQ(balance(subconjunto), platform::Decimal::fromInt(kept - kept));
    EXPECT_EQ(balance(chapa), platform::Decimal::fromInt(-2 * kept - kept));
    EXPECT_EQ(balance(parafuso), platform::Decimal::fromInt(-4 * kept));
    EXPECT_EQ(balancesApartFromTheirMovements(), std::vector<qint64>());
}

} // namespace
