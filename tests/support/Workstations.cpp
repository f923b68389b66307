/*
 * Runs the same work on several database connections at once, gathers what the rounds threw, and
 * checks that the numbers read back run from 1 to an expected last one.
 */
#include "Workstations.h"

#include "platform/data/Database.h"
#include "platform/data/Query.h"

#include <gtest/gtest.h>

#include <exception>
#include <latch>
#include <mutex>
#include <thread>

namespace testing_support {

std::vector<std::string> runWorkstations(const TestDatabase& database, int count, int rounds,
                                         const std::function<void(platform::Database& own)>& work)
{
    std::mutex mutex;
    std::vector<std::string> failures;
    std::latch allConnected(count);
    auto workstation = [&] {
        auto own = database.openAnother();
        // Holds each thread until all `count` connections are open, so no round runs while another
        // workstation is still connecting.
        allConnected.arrive_and_wait();
        for (int round = 0; round < rounds; ++round) {
            try {
                work(*own);
            } catch (const std::exception& error) {
                const std::lock_guard lock(mutex);
                failures.emplace_back(error.what());
            }
        }
    };
    {
        // The end of this block destroys the jthreads, which joins them, so `failures` is read
        // without the lock only once no thread writes to it.
        std::vector<std::jthread> running;
        for (int w = 0; w < count; ++w)
            running.emplace_back(workstation);
    }
    return failures;
}

std::set<qint64> storedNumbers(platform::Database& db, const QString& sql, const QVariantList& values, const QString& column)
{
    std::set<qint64> numbers;
    platform::Query stored = db.select(sql, values);
    while (stored.next())
        numbers.insert(stored.text(column).toLongLong());
    return numbers;
}

void expectOneToAll(const std::set<qint64>& numbers, qint64 all)
{
    // The set holds distinct whole numbers, so size, least and greatest together rule out a gap:
    // {1, 2, 4} has size 3 but ends in 4.
    EXPECT_EQ(qint64(numbers.size()), all);
    EXPECT_EQ(numbers.empty() ? 0 : *numbers.begin(), 1);
    EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin(), all);
}

} // namespace testing_support
