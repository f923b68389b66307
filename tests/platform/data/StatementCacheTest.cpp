/*
 * Tests that repeat, fail and roll back statements on one connection, then check both the rows and
 * the number of prepared statements left behind. A second row with the same N is the failure they
 * provoke. A Transaction left without commit() undoes its work, and one opened inside another
 * undoes only its own part.
 */
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

using platform::Database;
using platform::DatabaseError;
using platform::Transaction;

namespace {

class StatementCacheTest : public ::testing::Test {
protected:
    // N is UNIQUE so that inserting a stored value again fails on demand; Nome may be null, so
    // inserts can leave it out.
    void SetUp() override { db().executeUnprepared(QStringLiteral("CREATE TABLE LOTE (N INTEGER NOT NULL UNIQUE, Nome VARCHAR(20))")); }
    Database& db() { return m_database.db(); }
    int count() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM LOTE")).toInt(); }
    // Statements kept by the layer and, on PostgreSQL, prepared on the server for this session.
    int serverStatements()
    {
        // Without PostgreSQL's view the layer's own count stands in, so the two checks of the
        // first test then compare the same number.
        if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
            return db().preparedStatementCount();
        // The view lists only the statements of the session that asks, so this has to run on the
        // connection under test.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt();
    }
    // A transaction whose statement of the given text fails.
    void failingTransaction(const QString& sql)
    {
        // Needs a row with N = 1 already stored: the insert then throws before commit(), and
        // unwinding destroys the transaction uncommitted. Were the insert to succeed, the commit
        // would go through and the missing exception would fail the test.
        EXPECT_THROW(
            {
                Transaction transaction(db());
                db().execute(sql, {1});
                transaction.commit();
            },
            DatabaseError);
    }

    testing_support::TestDatabase m_database;
};

TEST_F(StatementCacheTest, FailedTransactionsLeaveNoStatementsBehind)
{
    // In a unit that commits, so that what a connection asks once (whether it keeps the marks of
    // its units) is asked before the count.
    {
        Transaction first(db());
        db().execute(QStringLiteral("INSERT INTO LOTE (N) VALUES (?)"), {1});
        first.commit();
    }
    const int before = serverStatements();
    // Read after serverStatements(), whose own query may be kept as well; the checks below follow
    // the same order, so it weighs equally on both sides.
    const int kept = db().preparedStatementCount();
    // 200 failures over 101 different texts: a statement left by each failure, or by each new
    // text, would show clearly in the counts.
    for (int i = 0; i < 100; ++i) {
        // The same text again and again, and a new text each time.
        failingTransaction(QStringLiteral("INSERT INTO LOTE (N) VALUES (?)"));
        failingTransaction(QStringLiteral("INSERT INTO LOTE (N, Nome) VALUES (?, 'tentativa %1')").arg(i));
    }
    EXPECT_EQ(serverStatements(), before);
    EXPECT_EQ(db().preparedStatementCount(), kept);
    // Only the first unit's row is stored. Asked after the statement counts, since this query
    // could add a statement of its own.
    EXPECT_EQ(count(), 1);
    // The connection and the statement it keeps still work.
    db().execute(QStringLiteral("INSERT INTO LOTE (N) VALUES (?)"), {2});
    EXPECT_EQ(count(), 2);
}

TEST_F(StatementCacheTest, AStatementRunsAgainWithNewValues)
{
    for (int n = 1; n <= 50; ++n)
        db().execute(QStringLiteral("INSERT INTO LOTE (N, Nome) VALUES (?, ?)"), {n, QStringLiteral("n%1").arg(n)});
    EXPECT_EQ(count(), 50);
    // Reads n = 1, 8, 15 and so on to 50, each with a value the same text has not had before.
    for (int n = 1; n <= 50; n += 7)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM LOTE WHERE N = ?"), {n}).toString(), QStringLiteral("n%1").arg(n));
    // Three texts have run here: the insert, the count and the select by N. One statement for each
    // set of values would give far more.
    EXPECT_LE(db().preparedStatementCount(), 3);
}

TEST_F(StatementCacheTest, TheSameTextOpenTwiceGivesTwoIndependentResults)
{
    for (int n = 1; n <= 3; ++n)
        db().execute(QStringLiteral("INSERT INTO LOTE (N) VALUES (?)"), {n});
    const QString sql = QStringLiteral("SELECT N FROM LOTE WHERE N >= ? ORDER BY N");
    const auto numbers = [](platform::Query& query) {
        QList<qint64> read;
        while (query.next())
            read << query.int64(QStringLiteral("N"));
        return read;
    };
    platform::Query first = db().select(sql, {1});
    const QList<qint64> all = numbers(first);
    platform::Query second = db().select(sql, {3}); // while the first still holds its statement
    EXPECT_EQ(numbers(second), QList<qint64> {3});
    EXPECT_EQ(all, (QList<qint64> {1, 2, 3}));
    // The first result still describes its own column after the second ran from the same text.
    EXPECT_EQ(first.columnCount(), 1);
}

TEST_F(StatementCacheTest, AStatementIsNotRunAgainstASchemaARollbackUndid)
{
    // This one text meets three schemas: a table with A, no table, then a table with B and C. With
    // SELECT * its columns follow the schema, so a statement kept from an earlier step would be
    // wrong.
    const QString sql = QStringLiteral("SELECT * FROM PROVISORIA");
    {
        Transaction transaction(db());
        db().executeUnprepared(QStringLiteral("CREATE TABLE PROVISORIA (A INTEGER)"));
        db().execute(QStringLiteral("INSERT INTO PROVISORIA (A) VALUES (?)"), {7});
        // Runs while the table exists only inside the transaction; the block then ends without
        // commit(), which takes the table away.
        EXPECT_EQ(db().selectOne(sql)->int64(QStringLiteral("A")), 7);
    }
    EXPECT_FALSE(db().tableExists(QStringLiteral("PROVISORIA")));
    EXPECT_THROW(db().selectOne(sql), DatabaseError);

    db().executeUnprepared(QStringLiteral("CREATE TABLE PROVISORIA (B VARCHAR(5), C INTEGER)"));
    db().execute(QStringLiteral("INSERT INTO PROVISORIA (B, C) VALUES (?, ?)"), {QStringLiteral("x"), 3});
    const auto row = db().selectOne(sql);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->columnCount(), 2);
    EXPECT_EQ(row->text(QStringLiteral("B")), QStringLiteral("x"));
}

TEST_F(StatementCacheTest, ASavepointRolledBackKeepsTheOuterWorkAndItsStatements)
{
    Transaction outer(db());
    db().execute(QStringLiteral("INSERT INTO LOTE (N) VALUES (?)"), {1});
    {
        Transaction inner(db());
        db().execute(QStringLiteral("INSERT INTO LOTE (N) VALUES (?)"), {2});
        // N = 1 clashes with the outer row, not yet committed but visible here. PostgreSQL refuses
        // further statements after an error until a rollback, so the insert of 3 works only
        // because leaving this block goes back to the savepoint.
        EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO LOTE (N) VALUES (?)"), {1}), DatabaseError);
    }
    db().execute(QStringLiteral("INSERT INTO LOTE (N) VALUES (?)"), {3});
    outer.commit();
    // Rows 1 and 3 remain; 2 went with the inner transaction.
    EXPECT_EQ(count(), 2);
}

} // namespace
