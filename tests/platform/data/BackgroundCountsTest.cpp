#include "HeldCount.h"
#include "TestDatabase.h"

#include "platform/data/BackgroundCounts.h"
#include "platform/data/DatabaseError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <vector>

using platform::BackgroundCounts;
using testing_support::HeldCount;

namespace {

using namespace Qt::StringLiterals;

class BackgroundCountsTest : public ::testing::Test {
protected:
    // Every answer, by asker, in the order they came.
    BackgroundCounts::Done recordFor(quint64 asker)
    {
        return [this, asker](std::optional<qint64> count) { answers[asker].push_back(count); };
    }
    // Lets the answers come until there are `expected` of them (the counting thread's time is
    // not measured: the bound only keeps a broken count from hanging the run).
    void waitForAnswers(std::size_t expected)
    {
        const QDeadlineTimer bound(60000);
        while (answerCount() < expected && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::size_t answerCount() const
    {
        std::size_t count = 0;
        for (const auto& [asker, list] : answers)
            count += list.size();
        return count;
    }
    // A count of the database's own, which needs the connection.
    static BackgroundCounts::Count rowsOfSeries(int rows)
    {
        return [rows](platform::Database& db) {
            return db.scalar(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             u"SELECT COUNT(*) FROM n"_s,
                         {rows})
                .toLongLong();
        };
    }

    testing_support::TestDatabase database;
    std::map<quint64, std::vector<std::optional<qint64>>> answers;
};

TEST_F(BackgroundCountsTest, OnlyTheLastCountAnAskerAskedForIsAnswered)
{
    BackgroundCounts counts(database.settings());
    const quint64 list = counts.newAsker();
    const quint64 other = counts.newAsker();

    // The thread is busy with another asker's count: the list asks three times meanwhile.
    HeldCount holding(1);
    counts.start(other, holding.count(), recordFor(other));
    holding.waitUntilRunning();
    counts.start(list, rowsOfSeries(10), recordFor(list));
    counts.start(list, rowsOfSeries(20), recordFor(list));
    counts.start(list, rowsOfSeries(30), recordFor(list));
    holding.release();
    waitForAnswers(2);
    EXPECT_EQ(answers[other], (std::vector<std::optional<qint64>>{1}));
    EXPECT_EQ(answers[list], (std::vector<std::optional<qint64>>{30}));

    // A count running when its asker asks again: its answer never comes, the newer one does.
    HeldCount running(40);
    counts.start(list, running.count(), recordFor(list));
    running.waitUntilRunning();
    counts.start(list, rowsOfSeries(50), recordFor(list));
    running.release();
    waitForAnswers(3);
    EXPECT_EQ(answers[list], (std::vector<std::optional<qint64>>{30, 50}));

    // A cancelled count is never answered; the asker's next one is.
    HeldCount cancelled(60);
    counts.start(list, cancelled.count(), recordFor(list));
    cancelled.waitUntilRunning();
    counts.cancel(list);
    cancelled.release();
    counts.start(other, rowsOfSeries(70), recordFor(other));
    waitForAnswers(4);
    EXPECT_EQ(answers[list], (std::vector<std::optional<qint64>>{30, 50}));
    EXPECT_EQ(answers[other], (std::vector<std::optional<qint64>>{1, 70}));
}

TEST_F(BackgroundCountsTest, ANewerCountStopsTheStatementOfTheOlderOne)
{
    // Without the stop the older statement would run past the wait for the answers, to its
    // time-out, and the newer count would come too late. A busy machine only makes the older
    // count longer; what must fit within the minute's wait is the stop and a count of 5 rows.
    platform::ConnectionSettings patient = database.settings();
    patient.statementTimeoutSeconds = 180;
    BackgroundCounts counts(patient);
    const quint64 list = counts.newAsker();

    std::promise<void> started;
    std::future<void> running = started.get_future();
    counts.start(
        list,
        [&started](platform::Database& db) -> qint64 {
            started.set_value();
            // Far more rows than three minutes count, on either engine.
            return rowsOfSeries(2000000000)(db);
        },
        recordFor(list));
    running.wait();
    // A cancel request that reaches PostgreSQL before the statement is lost: the statement is
    // let reach the server first.
    if (testing_support::TestDatabase::engine() == platform::Engine::Postgres) {
        const QDeadlineTimer bound(60000);
        while (database.db().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                    u"AND state = 'active' AND pid <> pg_backend_pid()"_s)
                   .toInt()
                == 0
            && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    counts.start(list, rowsOfSeries(5), recordFor(list));
    waitForAnswers(1);
    EXPECT_EQ(answers[list], (std::vector<std::optional<qint64>>{5}));
}

TEST_F(BackgroundCountsTest, AFailingCountAnswersNothingAndTheNextOneRuns)
{
    BackgroundCounts counts(database.settings());
    const quint64 list = counts.newAsker();
    counts.start(
        list, [](platform::Database& db) { return db.scalar(u"SELECT COUNT(*) FROM NO_SUCH_TABLE"_s).toLongLong(); },
        recordFor(list));
    waitForAnswers(1);
    counts.start(list, rowsOfSeries(3), recordFor(list));
    waitForAnswers(2);
    EXPECT_EQ(answers[list], (std::vector<std::optional<qint64>>{std::nullopt, 3}));

    // A database in memory is the connection's alone: no second connection reaches it.
    platform::ConnectionSettings memory;
    memory.database = u":memory:"_s;
    EXPECT_FALSE(BackgroundCounts::reaches(memory));
    EXPECT_TRUE(BackgroundCounts::reaches(database.settings()));
}

} // namespace
