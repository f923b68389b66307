#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using platform::Database;
using platform::DatabaseError;
using platform::Transaction;
using platform::TransactionRetry;

namespace {

class TransactionRetryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().executeUnprepared(QStringLiteral("CREATE TABLE PAIRS (K INTEGER NOT NULL UNIQUE, V INTEGER NOT NULL)"));
        db().execute(QStringLiteral("INSERT INTO PAIRS (K, V) VALUES (1, 0), (2, 0)"));
    }
    Database& db() { return m_database.db(); }
    int value(int k) { return db().scalar(QStringLiteral("SELECT V FROM PAIRS WHERE K = ?"), { k }).toInt(); }

    testing_support::TestDatabase m_database;
};

// Two workstations change the same two rows in opposite orders. On PostgreSQL both hold their
// first row before reaching for the other's, so the server must break a real deadlock; the
// one it picks runs again and both changes stay. SQLite lets one writer in at a time.
TEST_F(TransactionRetryTest, CrosswiseWritersBothCommitAfterTheServerBreaksTheirDeadlock)
{
    const bool rowLocks = testing_support::TestDatabase::engine() == platform::Engine::Postgres;
    std::barrier bothHoldTheirFirstRow(2);
    std::atomic<int> attempts { 0 };
    std::atomic<int> failures { 0 };
    auto writer = [&](int first, int second) {
        auto own = m_database.openAnother();
        bool firstAttempt = true;
        try {
            TransactionRetry::run(*own, [&] {
                ++attempts;
                Transaction transaction(*own);
                own->execute(QStringLiteral("UPDATE PAIRS SET V = V + 1 WHERE K = ?"), { first });
                if (rowLocks && std::exchange(firstAttempt, false))
                    bothHoldTheirFirstRow.arrive_and_wait();
                own->execute(QStringLiteral("UPDATE PAIRS SET V = V + 1 WHERE K = ?"), { second });
                transaction.commit();
            });
        } catch (const DatabaseError& error) {
            ++failures;
            ADD_FAILURE() << error.userText().toStdString();
        }
    };
    std::thread a(writer, 1, 2);
    std::thread b(writer, 2, 1);
    a.join();
    b.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(value(1), 2);
    EXPECT_EQ(value(2), 2);
    EXPECT_EQ(attempts, rowLocks ? 3 : 2); // the deadlock's victim ran once more
}

// What runs again, and how often: only a conflict the server rolled back, only when the work
// owns its transaction, and never without end. The caller gets the last error as it was.
TEST_F(TransactionRetryTest, RunsAgainOnlyAConflictOfItsOwnTransactionAndABoundedNumberOfTimes)
{
    struct Case {
        QString code;
        bool insideCallersTransaction;
        int attempts;
    };
    std::vector<Case> cases {
        { QStringLiteral("23505"), false, 1 }, // unique violation: running again changes nothing
        { QString(), false, 1 }, // the program's own refusal
    };
    for (const QString& code : db().dialect().transientErrorCodes) {
        cases.push_back({ code, false, TransactionRetry::kMaxAttempts });
        cases.push_back({ code, true, 1 });
    }
    // A row or the file held past the lock time-out is waited for once more.
    const QString lockWait = db().engine() == platform::Engine::Postgres ? QStringLiteral("55P03") : QStringLiteral("5");
    cases.push_back({ lockWait, false, TransactionRetry::kMaxLockWaits });
    cases.push_back({ lockWait, true, 1 });
    // A lost connection is the clerk's to repeat: nothing runs on a connection that went.
    cases.push_back({ QStringLiteral("57P01"), false, 1 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + (c.insideCallersTransaction ? " inside" : " alone"));
        std::optional<Transaction> callers;
        if (c.insideCallersTransaction)
            callers.emplace(db());
        int attempts = 0;
        try {
            TransactionRetry::run(db(), [&] {
                ++attempts;
                Transaction transaction(db());
                db().execute(QStringLiteral("UPDATE PAIRS SET V = V + 1 WHERE K = 1"));
                throw DatabaseError(c.code, QStringLiteral("conflict"), QString());
            });
            ADD_FAILURE() << "no error reached the caller";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.nativeCode(), c.code);
        }
        EXPECT_EQ(attempts, c.attempts);
        callers.reset();
        EXPECT_EQ(value(1), 0);
    }
}

TEST_F(TransactionRetryTest, HandsBackTheResultOfTheRunThatSucceeded)
{
    for (const QString& code : db().dialect().transientErrorCodes) {
        SCOPED_TRACE(code.toStdString());
        int attempts = 0;
        const int result = TransactionRetry::run(db(), [&] {
            Transaction transaction(db());
            db().execute(QStringLiteral("UPDATE PAIRS SET V = V + 1 WHERE K = 2"));
            if (++attempts == 1)
                throw DatabaseError(code, QStringLiteral("conflict"), QString());
            transaction.commit();
            return 42;
        });
        EXPECT_EQ(result, 42);
        EXPECT_EQ(attempts, 2);
    }
    EXPECT_EQ(value(2), int(db().dialect().transientErrorCodes.size()));
}

} // namespace
