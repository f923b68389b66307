// A PostgreSQL server that crashes under a save, on a cluster of the suite's own: the process
// serving the program killed as the COMMIT reaches it (the postmaster then ends every process and
// recovers), or the whole server ended at once and started again, as an immediate restart does;
// the program cannot reach it meanwhile (a relay refuses it). What the server had only in memory
// goes with it: the unit's transaction id, never written, is handed out again once it is back.
// The outcome stays unknown while the server is away; once it is back the answer holds: aborted
// for a unit that never reached the disk, even after another workstation's transaction took its id
// and committed; committed for one whose COMMIT was written before the crash.
#include "FaultInjection.h"
#include "ServerCrashFixture.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/CommittedWrites.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

using namespace Qt::StringLiterals;
using platform::CommitOutcome;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using platform::Transaction;
using testing_support::TestDatabase;
using server_crash::ServerCrash;

namespace platform {
// The outcome by name in a failure's message.
void PrintTo(const CommitOutcome& outcome, std::ostream* out)
{
    *out << (outcome == CommitOutcome::Committed ? "Committed" : outcome == CommitOutcome::Aborted ? "Aborted" : "Unknown");
}
} // namespace platform

namespace {

enum class Crash { ProcessKilled, ImmediateRestart };

struct CrashCase {
    const char* name;
    Crash crash;
    bool storedFirst; // the COMMIT done and written before the crash, its answer lost
    int otherUnits;   // another workstation's transactions once the server is back, before the question
};

const CrashCase kCrashes[] = {
    {"morto-no-commit", Crash::ProcessKilled, false, 0},
    {"reiniciado-no-commit", Crash::ImmediateRestart, false, 0},
    {"morto-no-commit-outra-estacao", Crash::ProcessKilled, false, 20},
    {"reiniciado-no-commit-outra-estacao", Crash::ImmediateRestart, false, 20},
    {"morto-depois-de-gravar", Crash::ProcessKilled, true, 20},
    {"reiniciado-depois-de-gravar", Crash::ImmediateRestart, true, 20},
};

// Waits, a minute at most, until the relay has run its action.
bool awaitAction(const testing_support::ServerLink& link)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!link.commitActionRan()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(ServerCrash, TheOutcomeIsUnknownWhileTheServerIsAwayAndTheServerSaysItOnceBackWhoeverTookTheLostId)
{
    for (const CrashCase& crash : kCrashes) {
        SCOPED_TRACE(crash.name);
        const QString name = QString::fromLatin1(crash.name);
        const qint64 backend = testing_support::backendOf(*m_program);
        // On the relay's thread, as the COMMIT reaches it (or once its answer came): the id the
        // unit runs under noted, the server crashed, and the program's link to it cut and refused.
        quint64 lost = 0;
        std::atomic<bool> crashed {false};
        const auto crashNow = [&, backend] {
            if (!crash.storedFirst)
                lost = testing_support::transactionOf(m_database->settings(), backend);
            crashed = crash.crash == Crash::ProcessKilled ? s_cluster->kill(backend) : s_cluster->stopImmediately();
            m_link->close();
        };
        if (crash.storedFirst)
            m_link->cutAfterNextCommit(crashNow);
        else
            m_link->beforeNextCommit(crashNow);

        const std::optional<DatabaseError> told = save(*m_program, name);
        ASSERT_TRUE(awaitAction(*m_link)) << "no COMMIT reached the server";
        ASSERT_TRUE(crashed);
        ASSERT_TRUE(crash.storedFirst || lost != 0) << "the unit took no transaction id";
        ASSERT_TRUE(told.has_value()) << "the save was told stored";
        EXPECT_EQ(told->failure(), DatabaseFailure::OutcomeUnknown) << told->userText().toStdString();
        platform::UnknownCommit unknown = platform::lastUnknownCommit();
        ASSERT_TRUE(unknown);
        EXPECT_EQ(unknown.heard(), CommitOutcome::Unknown);
        EXPECT_EQ(unknown.ask(std::chrono::milliseconds(1000)), CommitOutcome::Unknown) << "the server is away";

        if (crash.crash == Crash::ImmediateRestart)
            s_cluster->startAgain();
        ASSERT_TRUE(s_cluster->awaitServing()) << "the server never came back";
        m_link->reopen();
        if (crash.otherUnits > 0) {
            const auto other = m_database->openAnother();
            const std::vector<quint64> ids = testing_support::commitUnits(*other, crash.otherUnits);
            if (!crash.storedFirst) {
                EXPECT_THAT(ids, ::testing::Contains(lost)) << "the lost unit's id was not handed out again";
            }
        }
        const CommitOutcome outcome = crash.storedFirst ? CommitOutcome::Committed : CommitOutcome::Aborted;
        EXPECT_EQ(unknown.ask(), outcome);
        EXPECT_EQ(unknown.ask(), outcome) << "the answer stands";
        EXPECT_EQ(stored(name), crash.storedFirst ? 1 : 0);

        // The next save works on the same connection object: the lost unit's row saved again is
        // stored once.
        const QString next = crash.storedFirst ? name + u"-depois"_s : name;
        const std::optional<DatabaseError> nextTold = save(*m_program, next);
        EXPECT_FALSE(nextTold.has_value()) << nextTold->userText().toStdString();
        EXPECT_EQ(stored(next), 1);
    }
}

} // namespace
