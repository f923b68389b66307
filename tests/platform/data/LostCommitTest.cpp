// A COMMIT whose answer is lost: told as unknown, asked of the server about the transaction
// itself, settled by the unit's mark; a lost unit the server still holds never blocks the next
// save, and the server ends one whose COMMIT never arrived.
#include "DatabaseFaultsFixture.h"
#include "FaultInjection.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/CommittedWrites.h"
#include "platform/data/UnknownCommit.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace database_faults;

namespace {

TEST_F(DatabaseFaults, ACommitWhoseAnswerIsLostIsToldAsUnknownAndTheStoredRowIsShownOnceBack)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    const auto linked = openThrough(link);

    const Told told = attempt([&] {
        TransactionRetry::run(*linked, [&] {
            Transaction transaction(*linked);
            linked->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, u"salvo"_s}, {u"VALOR"_s, 5}});
            link.cutAfterNextCommit();
            transaction.commit();
        });
    });
    ASSERT_TRUE(link.commitCut());
    expectPlainSentence(told, DatabaseFailure::OutcomeUnknown);
    EXPECT_TRUE(DatabaseError::tellsOutcomeUnknown(told.text));
    EXPECT_FALSE(told.text.contains(u"nada foi"_s, Qt::CaseInsensitive));
    // The server had stored it; the same connection, reopened, shows it.
    EXPECT_EQ(stored(), u"salvo=5"_s);
    EXPECT_EQ(linked->scalar(u"SELECT VALOR FROM SAMPLE WHERE NOME = ?"_s, {u"salvo"_s}).toInt(), 5);
}

// A unit that inserts a row, deletes it and inserts another, and loses its COMMIT's answer: the
// key given for the table is the row the unit left, never one it deleted (a register opens that
// key once the server says the unit was stored); a unit that deleted the only row it inserted
// gives none.
TEST_F(DatabaseFaults, AfterACommitWhoseAnswerIsLostTheKeyGivenIsTheRowTheUnitLeft)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    struct Case {
        const char* name;
        int inserts; // each but the last deleted again within the unit; none left when the last is too
        bool lastDeleted;
    };
    const Case cases[] = {{"apagado-e-outro", 2, false}, {"tres-vezes", 3, false}, {"apagado-sem-outro", 1, true}};
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    const auto linked = openThrough(link);
    for (const Case& unit : cases) {
        SCOPED_TRACE(unit.name);
        const QString name = QString::fromLatin1(unit.name);
        std::optional<qint64> left;
        const Told told = attempt([&] {
            Transaction transaction(*linked);
            for (int insert = 1; insert <= unit.inserts; ++insert) {
                const qint64 key = linked->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name + QString::number(insert)}, {u"VALOR"_s, insert}});
                left = key;
                if (insert < unit.inserts || unit.lastDeleted) {
                    linked->remove(u"SAMPLE"_s, u"ID_SAMPLE"_s, key);
                    left.reset();
                }
            }
            link.cutAfterNextCommit();
            transaction.commit();
        });
        ASSERT_TRUE(link.commitCut());
        expectPlainSentence(told, DatabaseFailure::OutcomeUnknown);
        platform::UnknownCommit unknown = platform::lastUnknownCommit();
        EXPECT_EQ(unknown.ask(), platform::CommitOutcome::Committed);
        EXPECT_EQ(unknown.insertInto(u"sample"_s), left);
        EXPECT_EQ(storedCount(u"NOME LIKE ?"_s, {name + u"%"_s}), left ? 1 : 0);
        if (left) {
            EXPECT_EQ(storedCount(u"ID_SAMPLE = ?"_s, {*left}), 1) << "the key given is the stored row's";
        }
    }
}

// A server process that stops answering under a save (SIGSTOP: its host still acknowledges
// every packet, and its own time-out cannot fire): the program gives the statement up within
// the time-out and a few seconds and tells the clerk the server is not answering, or, for a
// COMMIT given up, that nobody can tell whether the save was stored: the server, asked about the
// transaction itself, says it is still running. Once the process runs again it says the COMMIT
// stored the unit, whole. A process ended while the COMMIT was on its way is told as a lost
// connection that stored nothing, as the server says. The next save then works on the same
// connection object. Only the process serving the program is stopped: the cluster is shared.
// The waits are the program's own clocks (its limit on the answer, the time-out and 3 s; its
// question about the COMMIT, within the clerk's wait less half a second): the 7 s the test
// allows leave 2 s past the first, and past the second half a second, for the program to close
// a socket and unwind, which takes it milliseconds; what the server must do meanwhile (take a
// connection, answer one read) has 2 s of the question's own.
TEST_F(DatabaseFaults, AServerThatStopsAnsweringUnderASaveIsGivenUpToldAndTheNextSaveWorks)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server process to stop";
    enum class Stop { MidUnit, InsideCommit, EndedInsideCommit };
    struct Case {
        const char* name;
        Stop stop;
        DatabaseFailure told;
        qint64 storedOnceRunning; // rows of the unit's two
    };
    const Case cases[] = {{"parado-no-meio", Stop::MidUnit, DatabaseFailure::ServerUnreachable, 0},
                          {"parado-no-commit", Stop::InsideCommit, DatabaseFailure::OutcomeUnknown, 2},
                          {"encerrado-no-commit", Stop::EndedInsideCommit, DatabaseFailure::ConnectionLost, 0}};
    // Through a relay, which stops the process as the COMMIT reaches it.
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    const auto linked = openThrough(link);
    save(*linked, u"primeiro"_s);
    for (const Case& stop : cases) {
        SCOPED_TRACE(stop.name);
        const QString name = QString::fromLatin1(stop.name);
        const qint64 backend = testing_support::backendOf(*linked);
        std::optional<testing_support::StoppedProcess> stopped;
        if (stop.stop == Stop::InsideCommit)
            link.beforeNextCommit([&] { stopped.emplace(backend); });
        else if (stop.stop == Stop::EndedInsideCommit)
            link.beforeNextCommit([&] { testing_support::endBackend(m_database, backend); });
        QElapsedTimer clock;
        const Told told = attempt([&] {
            TransactionRetry::run(*linked, [&] {
                Transaction transaction(*linked);
                linked->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name + u"-1"_s}, {u"VALOR"_s, 1}});
                if (stop.stop == Stop::MidUnit)
                    stopped.emplace(backend);
                clock.start();
                linked->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name + u"-2"_s}, {u"VALOR"_s, 1}});
                transaction.commit();
            });
        });
        const qint64 waited = clock.elapsed();
        ASSERT_TRUE(stop.stop == Stop::MidUnit || link.commitActionRan());
        ASSERT_EQ(stopped.has_value(), stop.stop != Stop::EndedInsideCommit);
        expectPlainSentence(told, stop.told);
        EXPECT_LE(waited, (kTimeoutSeconds + 5) * 1000) << "told after " << waited << " ms";
        platform::UnknownCommit unknown = platform::lastUnknownCommit();
        if (stop.stop == Stop::InsideCommit) {
            EXPECT_EQ(unknown.heard(), platform::CommitOutcome::Unknown) << "stopped, the transaction still runs";
            EXPECT_EQ(unknown.ask(), platform::CommitOutcome::Unknown);
        }

        if (stopped)
            stopped->resume();
        testing_support::awaitBackendGone(m_database.db(), backend);
        EXPECT_EQ(storedCount(u"NOME IN (?, ?)"_s, {name + u"-1"_s, name + u"-2"_s}), stop.storedOnceRunning);
        if (stop.stop == Stop::InsideCommit) {
            EXPECT_EQ(unknown.ask(), platform::CommitOutcome::Committed);
        }
        EXPECT_TRUE(attempt([&] { save(*linked, name + u"-depois"_s); }).text.isEmpty()) << "the next save reconnects";
        EXPECT_EQ(storedCount(u"NOME = ?"_s, {name + u"-depois"_s}), 1);
    }
}

// The server itself says what became of a transaction: by its id while it may still run; once it
// cannot (ended, never handed out since the server started again, or handed out again to another
// workstation's unit after a crash), by the unit's mark. A server that takes no connection leaves
// it unknown within the time asked.
// The server's answers are asked with 5 s to give, which a connection and one read on it use a
// small part of however busy the machine; an answer ends the ask at once. The link that carries
// nothing is asked with 1 s: what ends the ask is the program's own wait on the socket, which
// gives up when the budget is spent (libpq's asynchronous connect enforces no time-out of its
// own); closing then sends one small message the system takes at once, so the ask ends well
// within half a second past the budget.
TEST_F(DatabaseFaults, TheOutcomeOfATransactionIsAskedOfTheServerWithinTheTimeGiven)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    using platform::CommitMarks;
    using platform::CommitOutcome;
    // The unit's mark, as a unit that may write leaves it; its id.
    const auto mark = [](Database& db, const QString& token) {
        return db.scalar(CommitMarks::markStatement(), {CommitMarks::tokenArray({}), token}).toString().toULongLong();
    };
    const auto ask = [&](const platform::ConnectionSettings& settings, quint64 id, const QString& token, int ms = 5000) {
        return platform::askCommitStatus(settings, {id, token}, std::chrono::milliseconds(ms));
    };
    const QString undoneMark = CommitMarks::newToken();
    quint64 undone = 0;
    {
        Transaction transaction(program());
        program().insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, u"desfeito"_s}, {u"VALOR"_s, 1}});
        undone = mark(program(), undoneMark);
    }
    EXPECT_EQ(ask(m_database.settings(), undone, undoneMark), CommitOutcome::Aborted);

    const QString storedMark = CommitMarks::newToken();
    Transaction transaction(program());
    program().insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, u"gravado"_s}, {u"VALOR"_s, 1}});
    const quint64 running = mark(program(), storedMark);
    EXPECT_EQ(ask(m_database.settings(), running, storedMark), CommitOutcome::Unknown) << "still running";
    transaction.commit();
    EXPECT_EQ(ask(m_database.settings(), running, storedMark), CommitOutcome::Committed);

    // The same id with another unit's mark: as after a crash, when the lost unit's id was handed
    // out again and another workstation's unit committed under it.
    EXPECT_EQ(ask(m_database.settings(), running, CommitMarks::newToken()), CommitOutcome::Aborted);
    // An id the server has not handed out yet (a unit that never reached the disk before the
    // server started again): the server refuses to tell of it, the missing mark says aborted.
    EXPECT_EQ(ask(m_database.settings(), running + 1000000, CommitMarks::newToken()), CommitOutcome::Aborted);

    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    link.stall();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ask(viaLink, running, storedMark, 1000), CommitOutcome::Unknown);
    EXPECT_LT(clock.elapsed(), 1500);
    link.carry();
}

// A unit whose COMMIT answer is lost while the server still holds it, after the connection had
// saved once: its process frozen inside the COMMIT, or the COMMIT swallowed by the network with
// both ends of the link open (the server waits inside the unit, for the idle limit: 60 s). The lost
// unit cleared the earlier save's mark and holds it; the next save of another record on the same
// connection passes it over and is stored at once, nothing told, while the server still holds the
// lost unit.
TEST_F(DatabaseFaults, ALostUnitTheServerStillHoldsNeverBlocksTheNextSave)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    enum class Loss { FrozenInCommit, Swallowed };
    struct Case {
        const char* name;
        Loss loss;
        qint64 storedOnceEnded; // rows of the lost unit once the server ended it
    };
    const Case cases[] = {{"congelado-no-commit", Loss::FrozenInCommit, 1}, {"commit-engolido", Loss::Swallowed, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
        const auto linked = openThrough(link);
        save(*linked, name + u"-antes"_s);
        const qint64 backend = testing_support::backendOf(*linked);
        std::optional<testing_support::StoppedProcess> stopped;
        if (c.loss == Loss::FrozenInCommit)
            link.beforeNextCommit([&] { stopped.emplace(backend); });
        else
            link.swallowNextCommit();
        expectPlainSentence(attempt([&] { save(*linked, name + u"-perdido"_s); }), DatabaseFailure::OutcomeUnknown);
        ASSERT_TRUE(c.loss == Loss::Swallowed ? link.commitSwallowed() : stopped.has_value());

        const Told next = attempt([&] { save(*linked, name + u"-outro"_s); });
        EXPECT_TRUE(next.text.isEmpty()) << next.text.toStdString();
        EXPECT_EQ(storedCount(u"NOME = ?"_s, {name + u"-outro"_s}), 1);
        EXPECT_EQ(m_database.db().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"_s, {backend}).toInt(), 1)
            << "the lost unit was still held while the next save ran";

        // The lost unit ends: the frozen one commits once it runs, the swallowed one is ended.
        if (stopped)
            stopped->resume();
        else
            testing_support::endBackend(m_database, backend);
        testing_support::awaitBackendGone(m_database.db(), backend);
        EXPECT_EQ(storedCount(u"NOME = ?"_s, {name + u"-perdido"_s}), c.storedOnceEnded);
        EXPECT_TRUE(attempt([&] { save(*linked, name + u"-depois"_s); }).text.isEmpty());
        EXPECT_EQ(storedCount(u"NOME = ?"_s, {name + u"-depois"_s}), 1);
    }
}

// A COMMIT the network swallows, both ends of the link open and the server up: the server's
// process waits inside the unit for a program that is gone, until the unit has been quiet for the
// idle limit (here 6 s, in place of 60 s) and the server ends it. The clerk hears the outcome is
// unknown (or, when the program's own question came after the server ended the unit, that nothing
// was stored), and the unknown state ends at the next question: nothing was stored. The bound is the idle limit and one question past the
// unit's last statement; by then the row the unit changed is free to another workstation, and
// the entry saved again is stored once.
TEST_F(DatabaseFaults, ACommitTheNetworkSwallowsIsSettledWhileTheServerIsUp)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    constexpr int kIdleSeconds = 6;
    const qint64 id = save(program(), u"primeiro"_s);
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    const auto linked = openThrough(link, [](platform::ConnectionSettings& settings) { settings.idleUnitSeconds = kIdleSeconds; });
    QElapsedTimer clock;
    const Told told = swallowCommitOf(*linked, link, [&] {
        linked->update(u"SAMPLE"_s, u"ID_SAMPLE"_s, id, {{u"VALOR"_s, 5}});
        linked->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, u"engolido"_s}, {u"VALOR"_s, 1}});
    }, clock);
    ASSERT_TRUE(link.commitSwallowed());
    expectSwallowedUnitEnded(told, clock, kIdleSeconds, id);

    EXPECT_TRUE(attempt([&] { save(*linked, u"engolido"_s); }).text.isEmpty());
    EXPECT_EQ(stored(), u"engolido=1, primeiro=7"_s);
}

// Marks do not pile up: connections that saved and closed leave no mark of theirs (each unit's
// mark clears the earlier ones, the last goes as the connection closes); a mark left behind (a
// connection that went without closing) is swept once it is a week old, and a younger one stays.
TEST_F(DatabaseFaults, MarksGoWithTheirConnectionAndTheWeekOldAreSwept)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file writes no marks";
    const auto marks = [&] {
        QStringList tokens;
        platform::Query rows = m_database.db().select(u"SELECT TOKEN FROM COMMIT_MARKS ORDER BY TOKEN"_s);
        while (rows.next())
            tokens << rows.text(u"TOKEN"_s);
        return tokens;
    };
    for (int workstation = 0; workstation < 3; ++workstation) {
        const auto own = open(m_database.settings());
        for (int unit = 0; unit < 3; ++unit)
            save(*own, u"estacao-%1-%2"_s.arg(workstation).arg(unit));
        EXPECT_EQ(marks().size(), 1) << "the last unit's mark alone, while its connection is open";
    }
    EXPECT_EQ(marks(), QStringList()) << "closed connections leave no mark";

    const auto leave = [&](const QString& token, int daysAgo) {
        m_database.db().execute(u"INSERT INTO COMMIT_MARKS (TOKEN, WRITTEN_AT) VALUES (?, CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS "
                                u"TIMESTAMP) - CAST(? AS INTEGER) * INTERVAL '1 day')"_s,
            {token, daysAgo});
    };
    leave(u"0000000000000000000000000000000a"_s, 8);
    leave(u"0000000000000000000000000000000b"_s, 6);
    platform::CommitMarks::sweepOld(program());
    EXPECT_EQ(marks(), QStringList {u"0000000000000000000000000000000b"_s});
}

} // namespace
