/*
 * Checks the scope guard around database work: what a commit keeps, what a guard that ends
 * uncommitted takes away, how guards nest, and what a read snapshot sees. The fixture creates the
 * table before each test, and the guards, the inserts and the counts share one connection. That
 * connection would also see its own uncommitted rows, so tests of a rollback let the guard's scope
 * end before they count. A second connection is opened where the view from outside matters.
 */
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

#include <stdexcept>

using platform::Database;
using platform::DatabaseError;
using platform::Transaction;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    // UNIQUE gives the tests a statement that the database refuses: adding the same number twice.
    void SetUp() override { db().executeUnprepared(QStringLiteral("CREATE TABLE MOVES (N INTEGER NOT NULL UNIQUE)")); }
    Database& db() { return m_database.db(); }
    int count() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM MOVES")).toInt(); }
    void add(int n) { db().execute(QStringLiteral("INSERT INTO MOVES (N) VALUES (?)"), {n}); }

    testing_support::TestDatabase m_database;
};

TEST_F(TransactionTest, CommittedWorkStaysAndIsSeenByAnotherConnection)
{
    {
        Transaction transaction(db());
        add(1);
        add(2);
        transaction.commit();
    }
    EXPECT_EQ(count(), 2);
    // Only committed rows are visible here, so 2 shows that the commit reached the database.
    auto other = m_database.openAnother();
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM MOVES")).toInt(), 2);
}

TEST_F(TransactionTest, AnExceptionRollsEverythingBack)
{
    try {
        Transaction transaction(db());
        add(1);
        throw std::runtime_error("stock posting failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(TransactionTest, AFailedStatementLeavesNothingHalfWritten)
{
    add(5);
    // The 5 above was stored without a guard and stays. The second 5 throws before the commit is
    // reached, so the 6 goes with the guard and one row is left.
    EXPECT_THROW(
        {
            Transaction transaction(db());
            add(6);
            add(5); // unique: refused
            transaction.commit();
        },
        DatabaseError);
    EXPECT_EQ(count(), 1);
    // The connection is usable after the rollback.
    add(7);
    EXPECT_EQ(count(), 2);
}

TEST_F(TransactionTest, AnInnerGuardJoinsTheOuterTransaction)
{
    {
        Transaction outer(db());
        add(1);
        {
            Transaction inner(db());
            add(2);
            // not committed: only the inner work is undone
        }
        {
            Transaction inner(db());
            add(3);
            inner.commit();
        }
        outer.commit();
    }
    QList<int> numbers;
    auto query = db().select(QStringLiteral("SELECT N FROM MOVES ORDER BY N"));
    while (query.next())
        numbers << int(query.int64(QStringLiteral("N")));
    EXPECT_EQ(numbers, (QList<int> {1, 3}));
}

TEST_F(TransactionTest, InnerWorkIsLostWhenTheOuterRollsBack)
{
    {
        // Locals are destroyed in reverse order: inner ends first, already committed, then outer
        // ends uncommitted and takes the 1 with it.
        Transaction outer(db());
        Transaction inner(db());
        add(1);
        inner.commit();
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(TransactionTest, CommittingTwiceIsRefused)
{
    Transaction transaction(db());
    add(1);
    transaction.commit();
    EXPECT_THROW(transaction.commit(), DatabaseError);
    EXPECT_EQ(count(), 1);
}

TEST_F(TransactionTest, AReadSnapshotSeesNothingCommittedMeanwhileAndWritesNothing)
{
    if (testing_support::TestDatabase::engine() == platform::Engine::Sqlite)
        GTEST_SKIP() << "a SQLite transaction holds the file's write lock: no other connection commits meanwhile";
    add(1);
    auto other = m_database.openAnother();
    {
        Transaction snapshot(db(), Transaction::Mode::ReadSnapshot);
        EXPECT_EQ(count(), 1);
        // No guard is open on this connection, so the row is committed at once, while the snapshot
        // is still being read.
        other->execute(QStringLiteral("INSERT INTO MOVES (N) VALUES (?)"), {2});
        EXPECT_EQ(count(), 1) << "the second read agrees with the first";
        EXPECT_THROW(add(3), DatabaseError);
    }
    // Rows 1 and 2; the 3 refused inside the snapshot left nothing.
    EXPECT_EQ(count(), 2);
}

} // namespace
