// The database failing under a working clerk: each failure is told in one plain Portuguese
// sentence (never the engine's words, never an empty reason), nothing of the failed unit
// stays, and the next action once the fault is gone works on the same connection object,
// reopened by itself. On PostgreSQL a server restart is played two ways: every backend of the
// program ended by the server (pg_terminate_backend), and a relay on 127.0.0.1 that cuts the
// links and refuses new ones until the server is "back"; the test's cluster is shared, so it
// is never restarted itself.
#include "FaultInjection.h"
#include "ServerLink.h"
#include "TestDatabase.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/CommittedWrites.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using platform::Transaction;
using platform::TransactionRetry;
using testing_support::TestDatabase;

namespace {

// A lock is waited for half of it. The tests' own statements are small (a row written or read by
// key): a few milliseconds each, a hundredth of the limit however busy the machine.
constexpr int kTimeoutSeconds = 2;

bool onPostgres()
{
    return TestDatabase::engine() == platform::Engine::Postgres;
}

// What the clerk reads of a failed action; empty when it worked.
struct Told {
    QString text;
    DatabaseFailure failure = DatabaseFailure::Refusal;
};

Told attempt(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseError& error) {
        return {error.userText(), error.failure()};
    }
    return {};
}

// A sentence of the database layer, not the engine's words.
void expectPlainSentence(const Told& told, DatabaseFailure failure)
{
    EXPECT_EQ(told.failure, failure) << told.text.toStdString();
    EXPECT_EQ(told.text, DatabaseError::sentence(failure)) << told.text.toStdString();
    EXPECT_FALSE(told.text.startsWith(u"Erro "_s)) << told.text.toStdString();
}

class DatabaseFaults : public ::testing::Test {
protected:
    DatabaseFaults()
    {
        m_database.db().executeUnprepared(u"CREATE TABLE SAMPLE (ID_SAMPLE %1, NOME VARCHAR(60) NOT NULL, VALOR INTEGER NOT NULL)"_s.arg(
            m_database.db().dialect().keyColumnType));
        m_database.db().executeUnprepared(u"CREATE UNIQUE INDEX SAMPLE_NOME ON SAMPLE (NOME)"_s);
        m_database.db().executeUnprepared(u"CREATE TABLE CHILD (ID_CHILD %1, ID_SAMPLE BIGINT REFERENCES SAMPLE (ID_SAMPLE))"_s.arg(
            m_database.db().dialect().keyColumnType));
        // As every database the program makes: lost COMMIT answers are settled by the marks.
        m_database.db().executeUnprepared(platform::CommitMarks::createTableSql());
        m_program = open(m_database.settings());
    }

    static std::unique_ptr<Database> open(platform::ConnectionSettings settings)
    {
        settings.statementTimeoutSeconds = kTimeoutSeconds;
        settings.connectTimeoutSeconds = kTimeoutSeconds;
        return Database::open(settings);
    }

    Database& program() { return *m_program; }

    // A save as the program's routines make it: one unit of work, run through the retry.
    static qint64 save(Database& db, const QString& nome, int valor = 1)
    {
        return TransactionRetry::run(db, [&] {
            Transaction transaction(db);
            const qint64 id = db.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, nome}, {u"VALOR"_s, valor}});
            transaction.commit();
            return id;
        });
    }

    static void change(Database& db, qint64 id, int valor)
    {
        TransactionRetry::run(db, [&] {
            Transaction transaction(db);
            db.update(u"SAMPLE"_s, u"ID_SAMPLE"_s, id, {{u"VALOR"_s, valor}});
            transaction.commit();
        });
    }

    // What is stored, read on a connection of its own.
    QString stored()
    {
        const auto reader = m_database.openAnother();
        QStringList rows;
        platform::Query q = reader->select(u"SELECT NOME, VALOR FROM SAMPLE ORDER BY NOME"_s);
        while (q.next())
            rows << q.text(u"NOME"_s) + u'=' + QString::number(q.int64(u"VALOR"_s));
        return rows.join(u", "_s);
    }

    // How many stored rows meet the condition, read on a connection of its own.
    qint64 storedCount(const QString& where, const QVariantList& params)
    {
        return m_database.openAnother()->scalar(u"SELECT COUNT(*) FROM SAMPLE WHERE "_s + where, params).toLongLong();
    }

    static QString randomName()
    {
        QString name;
        for (int i = 0; i < 12; ++i)
            name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
        return name;
    }

    TestDatabase m_database;
    std::unique_ptr<Database> m_program;
};

TEST_F(DatabaseFaults, TheBackendEndedBetweenTwoSavesIsToldAndTheNextSaveReconnects)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server connection to lose";
    save(program(), u"primeiro"_s);
    testing_support::endBackend(m_database, testing_support::backendOf(program()));

    expectPlainSentence(attempt([&] { save(program(), u"segundo"_s); }), DatabaseFailure::ConnectionLost);
    EXPECT_EQ(stored(), u"primeiro=1"_s);
    EXPECT_TRUE(attempt([&] { save(program(), u"segundo"_s); }).text.isEmpty()) << "the next action reconnects";
    EXPECT_EQ(stored(), u"primeiro=1, segundo=1"_s);
}

TEST_F(DatabaseFaults, EveryBackendEndedAsByAServerRestartLosesOneActionAndKeepsTheSession)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server to restart";
    const qint64 id = save(program(), u"primeiro"_s);
    const QString timeout = program().scalar(u"SELECT current_setting('statement_timeout')"_s).toString();
    testing_support::endEveryBackend(m_database);

    // A read meets the loss as a write would; the unit that met it wrote nothing.
    expectPlainSentence(attempt([&] { (void)program().scalar(u"SELECT COUNT(*) FROM SAMPLE"_s); }), DatabaseFailure::ConnectionLost);
    EXPECT_TRUE(attempt([&] { change(program(), id, 7); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=7"_s);
    // The reopened connection carries the session's own settings again.
    EXPECT_EQ(program().scalar(u"SELECT current_setting('statement_timeout')"_s).toString(), timeout);
}

TEST_F(DatabaseFaults, AServerAwayIsToldPlainlyAtEveryActionUntilItIsBack)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server to lose";
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    viaLink.sslMode = u"disable"_s;
    const auto linked = open(viaLink);
    const qint64 id = save(*linked, u"primeiro"_s);

    link.close();
    expectPlainSentence(attempt([&] { change(*linked, id, 2); }), DatabaseFailure::ConnectionLost);
    for (int action = 0; action < 2; ++action)
        expectPlainSentence(attempt([&] { change(*linked, id, 3); }), DatabaseFailure::ServerUnreachable);
    EXPECT_EQ(stored(), u"primeiro=1"_s);

    link.reopen();
    EXPECT_TRUE(attempt([&] { change(*linked, id, 4); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=4"_s);
}

TEST_F(DatabaseFaults, ACommitWhoseAnswerIsLostIsToldAsUnknownAndTheStoredRowIsShownOnceBack)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    viaLink.sslMode = u"disable"_s;
    const auto linked = open(viaLink);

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
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    viaLink.sslMode = u"disable"_s;
    const auto linked = open(viaLink);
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
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    viaLink.sslMode = u"disable"_s;
    const auto linked = open(viaLink);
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
// nothing is asked with 500 ms, and the ask must end before libpq's own shortest connect time-out
// (2 s) could end it: 1.5 s past the program's own clock for it to close a socket.
TEST_F(DatabaseFaults, TheOutcomeOfATransactionIsAskedOfTheServerWithinTheTimeGiven)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    using platform::CommitMarks;
    using platform::CommitOutcome;
    // The unit's mark, as a writing unit leaves it before its COMMIT; its id.
    const auto mark = [](Database& db, const QString& token) {
        return db.scalar(CommitMarks::markStatement(), {CommitMarks::tokenArray({}), token}).toString().toULongLong();
    };
    const auto ask = [&](const platform::ConnectionSettings& settings, quint64 id, const QString& token, int ms = 5000) {
        return platform::askCommitStatus(settings, id, token, std::chrono::milliseconds(ms));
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
    EXPECT_EQ(ask(viaLink, running, storedMark, 500), CommitOutcome::Unknown);
    EXPECT_LT(clock.elapsed(), 2000);
    link.carry();
}

// A link that stops carrying packets: the statement is given up and told as a server not
// answering; the next action's reconnection, unanswered too, ends at the connect time-out and
// says the same; once the link carries again the next save works. The 7 s allowed leave 2 s past
// the program's own limit on the answer (5 s) and 5 s past the connect time-out (2 s), for the
// program to close a socket and unwind, which takes it milliseconds on any machine.
TEST_F(DatabaseFaults, ALinkThatStopsCarryingPacketsIsGivenUpAndReconnectingDoesNotHang)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no link to a server";
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    viaLink.sslMode = u"disable"_s;
    const auto linked = open(viaLink);
    const qint64 id = save(*linked, u"primeiro"_s);

    link.stall();
    for (int action = 0; action < 2; ++action) {
        QElapsedTimer clock;
        clock.start();
        expectPlainSentence(attempt([&] { change(*linked, id, 2); }), DatabaseFailure::ServerUnreachable);
        EXPECT_LE(clock.elapsed(), (kTimeoutSeconds + 5) * 1000) << "action " << action;
    }
    EXPECT_EQ(stored(), u"primeiro=1"_s);

    link.carry();
    EXPECT_TRUE(attempt([&] { change(*linked, id, 4); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=4"_s);
}

// A result still arriving over a slow line is an answer, however long its transfer takes: the
// program gives a statement up only once nothing has come for its limit (the time-out and 3 s).
// The line carries the result at a rate that makes it last twice that limit at the least, so the
// transfer outlasts the limit however slow or busy the machine; the server, whose bytes the line
// takes at once, ends the statement well within its own time-out. A line that then stops carrying
// packets in the middle of a result is still given up within the time-out and 5 s of the stop.
TEST_F(DatabaseFaults, AResultStillArrivingIsAnAnswerHoweverLongAndALinkStoppingMidResultIsGivenUp)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no link to a server";
    constexpr int kTimeout = 1;
    constexpr qint64 kLimitMs = (kTimeout + 3) * 1000;
    // 4,000 rows of 400 characters, over 1.6 MB: at 200 KB/s, 8 s at the least.
    constexpr int kRows = 4000;
    constexpr int kWidth = 400;
    constexpr int kBytesPerSecond = 200 * 1024;
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    viaLink.sslMode = u"disable"_s;
    viaLink.statementTimeoutSeconds = kTimeout;
    viaLink.connectTimeoutSeconds = kTimeoutSeconds;
    const auto linked = Database::open(viaLink);
    const QString read = u"SELECT n, repeat('x', ?) AS texto FROM generate_series(1, ?) AS n"_s;
    QElapsedTimer clock;
    // Every row, each whole; nothing told.
    const auto readAll = [&](int& count) {
        count = 0;
        qint64 sum = 0;
        clock.start();
        platform::Query rows = linked->select(read, {kWidth, kRows});
        while (rows.next()) {
            ++count;
            sum += rows.int64("n");
            ASSERT_EQ(rows.text("texto").size(), kWidth);
        }
        EXPECT_EQ(sum, qint64(kRows) * (kRows + 1) / 2);
    };

    link.slowTo(kBytesPerSecond);
    int count = 0;
    const Told slow = attempt([&] { readAll(count); });
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(slow.text.isEmpty()) << slow.text.toStdString();
    EXPECT_EQ(count, kRows);
    EXPECT_GT(took, kLimitMs) << "the transfer outlasted the limit";

    // Stopped 2 s into a transfer of 8 s at the least: in its middle, whatever the machine.
    std::atomic<qint64> stoppedAt { -1 };
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        link.stall();
        stoppedAt = clock.elapsed();
    });
    const Told stopped = attempt([&] { readAll(count); });
    const qint64 ended = clock.elapsed();
    stopper.join();
    expectPlainSentence(stopped, DatabaseFailure::ServerUnreachable);
    EXPECT_LT(count, kRows);
    EXPECT_LE(ended - stoppedAt, (kTimeout + 5) * 1000) << "given up " << ended - stoppedAt << " ms after the stop";

    link.carry();
    link.slowTo(0);
    EXPECT_TRUE(attempt([&] { readAll(count); }).text.isEmpty()) << "the next action reconnects";
    EXPECT_EQ(count, kRows);
}

// A read whose rows the program takes longer than the statement time-out to go through (a window
// filling its list, a report working on each row): the read gives every row, and the next save
// on the connection works, inside the unit that read and after it. The result outgrows what the
// link holds in flight, so the server waits on the program while its own time-out runs. Sorted,
// the server sends its last rows without looking at its time-out again; scanned, it looks on
// every row.
// What must fit inside the time-out is the server's work (and SQLite's, which sorts in the
// program) until the rows are in hand: each case's time-out is made from that same read timed
// just before without one, ten times over and at least 1 s, so a machine no busier than when
// timed keeps the work within a tenth of the limit. The program's pause on the rows is the
// limit and 100 ms more, by its own clock: no machine shortens it.
TEST_F(DatabaseFaults, AReadSlowerThanTheTimeOutGivesEveryRowAndTheNextSaveWorks)
{
    constexpr int kRows = 16000;
    const QString wide(1500, u'x'); // 24 MB in all
    struct Case {
        const char* name;
        const char* order;
        bool inUnit;
    };
    const Case cases[] = {{"ordenada", "ORDER BY n DESC", false}, {"varrida", "", true}};
    // The rows in hand: what the time-out bounds, the server's work (and on SQLite the sort).
    const auto select = [&](Database& db, const Case& c) {
        return db.select(u"WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < ?) "
                         u"SELECT n, ? AS texto FROM g "_s + QString::fromLatin1(c.order),
            {kRows, wide});
    };
    platform::ConnectionSettings untimed = m_database.settings();
    untimed.statementTimeoutSeconds = 600; // as good as none, for the timing
    const auto timing = Database::open(untimed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        (void)select(*timing, c);
        const qint64 inHand = clock.elapsed();
        platform::ConnectionSettings settings = m_database.settings();
        settings.statementTimeoutSeconds = std::max(1, int((inHand * 10 + 999) / 1000));
        std::cout << c.name << ": the rows in hand after " << inHand << " ms; a time-out of " << settings.statementTimeoutSeconds
                  << " s" << std::endl;
        const auto reader = Database::open(settings);
        const QString name = QString::fromLatin1(c.name);
        const Told told = attempt([&] {
            std::optional<Transaction> unit;
            if (c.inUnit)
                unit.emplace(*reader);
            platform::Query rows = select(*reader, c);
            int count = 0;
            int cut = 0;
            qint64 sum = 0;
            while (rows.next()) {
                if (count++ == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(settings.statementTimeoutSeconds * 1000 + 100));
                sum += rows.int64("n");
                cut += rows.text("texto").size() != wide.size() ? 1 : 0;
            }
            EXPECT_EQ(count, kRows);
            EXPECT_EQ(cut, 0) << "rows whose text came cut";
            EXPECT_EQ(sum, qint64(kRows) * (kRows + 1) / 2);
            reader->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name}, {u"VALOR"_s, count}});
            if (unit)
                unit->commit();
        });
        EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
        EXPECT_TRUE(attempt([&] { save(*reader, name + u"-depois"_s); }).text.isEmpty());
        EXPECT_EQ(storedCount(u"NOME IN (?, ?)"_s, {name, name + u"-depois"_s}), 2);
    }
}

// The server forgets the session's prepared statements behind the program's back, as a connection
// pooler's reset does between two uses of the session (DISCARD ALL, which also resets the
// session's settings, or DEALLOCATE ALL alone): every kept statement works on, prepared again
// silently, whether a read or a write alone meets the reset first or a unit of several statements
// does (the server then spoils the unit, which runs again once, nothing of it having stayed); and
// the session's own settings come back. No other failure is run again.
TEST_F(DatabaseFaults, KeptStatementsTheServerForgotArePreparedAgainSilently)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file keeps its statements in the program";
    struct Case {
        const char* reset;
        bool unitFirst;
    };
    const Case cases[] = {{"DISCARD ALL", false}, {"DISCARD ALL", true}, {"DEALLOCATE ALL", false}, {"DEALLOCATE ALL", true}};
    Database& db = program();
    const qint64 id = save(db, u"primeiro"_s);
    const auto settings = [&] {
        return db.scalar(u"SELECT current_setting('statement_timeout') || ' ' || current_setting('lock_timeout') || ' ' || "
                         u"current_setting('plan_cache_mode') || ' ' || current_setting('client_min_messages')"_s)
            .toString();
    };
    const QString ownSettings = settings();
    const auto read = [&] { return db.scalar(u"SELECT VALOR FROM SAMPLE WHERE ID_SAMPLE = ?"_s, {id}).toInt(); };
    const auto write = [&](int valor) { return db.update(u"SAMPLE"_s, u"ID_SAMPLE"_s, id, {{u"VALOR"_s, valor}}); };
    int runs = 0;
    // A read, an insert, a change of the row inserted and a read of it.
    const auto unit = [&](const QString& nome) {
        runs = 0;
        return TransactionRetry::run(db, [&] {
            ++runs;
            Transaction transaction(db);
            const int before = read();
            const qint64 added = db.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, nome}, {u"VALOR"_s, 0}});
            db.update(u"SAMPLE"_s, u"ID_SAMPLE"_s, added, {{u"VALOR"_s, before}});
            const int stored = db.scalar(u"SELECT VALOR FROM SAMPLE WHERE ID_SAMPLE = ?"_s, {added}).toInt();
            transaction.commit();
            return stored;
        });
    };
    // Every statement kept before the first reset.
    write(1);
    EXPECT_EQ(unit(u"antes"_s), 1);
    int valor = 1;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.reset) + (c.unitFirst ? u" unidade"_s : u" avulso"_s);
        SCOPED_TRACE(name.toStdString());
        PGresult* reset = PQexec(testing_support::sessionOf(db), c.reset);
        ASSERT_EQ(PQresultStatus(reset), PGRES_COMMAND_OK) << PQresultErrorMessage(reset);
        PQclear(reset);
        const Told unitFirst = c.unitFirst ? attempt([&] { EXPECT_EQ(unit(name), valor); }) : Told();
        EXPECT_TRUE(unitFirst.text.isEmpty()) << unitFirst.text.toStdString();
        EXPECT_LE(runs, 2) << "run again once at most";
        ++valor;
        const Told alone = attempt([&] {
            EXPECT_EQ(write(valor), 1);
            EXPECT_EQ(read(), valor);
        });
        EXPECT_TRUE(alone.text.isEmpty()) << alone.text.toStdString();
        if (!c.unitFirst) {
            EXPECT_TRUE(attempt([&] { EXPECT_EQ(unit(name), valor); }).text.isEmpty());
            EXPECT_EQ(runs, 1) << "the statements forgotten were known before the unit began";
        }
        EXPECT_EQ(storedCount(u"NOME = ?"_s, {name}), 1);
        EXPECT_EQ(settings(), ownSettings);
    }
    // A unit that fails otherwise (a name stored already) runs once, and is told.
    const Told duplicate = attempt([&] { unit(u"antes"_s); });
    EXPECT_EQ(duplicate.failure, DatabaseFailure::Duplicate) << duplicate.text.toStdString();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(storedCount(u"NOME = ?"_s, {u"antes"_s}), 1);
}

// The row is held until the save has been told, however long the machine takes to tell it.
TEST_F(DatabaseFaults, ARowOrFileHeldPastTheTimeOutIsToldInUseAndTheNextSaveWorks)
{
    const qint64 id = save(program(), u"primeiro"_s);
    {
        testing_support::HeldRow held(m_database, u"SAMPLE"_s, u"ID_SAMPLE"_s, id);
        expectPlainSentence(attempt([&] { change(program(), id, 9); }), DatabaseFailure::RecordInUse);
        EXPECT_EQ(stored(), u"primeiro=1"_s);
    }
    EXPECT_TRUE(attempt([&] { change(program(), id, 9); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=9"_s);
}

// The first run of the unit waits for the held row until its wait runs out (half the time-out);
// the row is let go as the unit runs again, by the unit's own second run rather than by a
// clock, so no wait of the test's can be too short for a busy machine.
TEST_F(DatabaseFaults, ALockWaitPastTheTimeOutIsRunAgainOnce)
{
    const qint64 id = save(program(), u"primeiro"_s);
    testing_support::HeldRow held(m_database, u"SAMPLE"_s, u"ID_SAMPLE"_s, id);
    int runs = 0;
    const Told told = attempt([&] {
        TransactionRetry::run(program(), [&] {
            if (++runs == 2)
                held.release();
            Transaction transaction(program());
            program().update(u"SAMPLE"_s, u"ID_SAMPLE"_s, id, {{u"VALOR"_s, 3}});
            transaction.commit();
        });
    });
    EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(stored(), u"primeiro=3"_s);
}

TEST_F(DatabaseFaults, AReadOnlyDatabaseIsToldAndWritesAgainOnceWritable)
{
    save(program(), u"primeiro"_s);
    std::unique_ptr<Database> reader;
    QString role;
    if (onPostgres()) {
        // A role that may only read.
        role = u"quintara_leitura_"_s + randomName();
        program().executeUnprepared(u"CREATE ROLE %1 LOGIN"_s.arg(role));
        program().executeUnprepared(u"GRANT SELECT ON SAMPLE TO %1"_s.arg(role));
        platform::ConnectionSettings settings = m_database.settings();
        settings.user = role;
        reader = open(settings);
    } else {
        reader = open(m_database.settings());
        reader->executeUnprepared(u"PRAGMA query_only = ON"_s);
    }
    expectPlainSentence(attempt([&] { save(*reader, u"segundo"_s); }), DatabaseFailure::ReadOnly);
    EXPECT_EQ(stored(), u"primeiro=1"_s);

    if (onPostgres()) {
        program().executeUnprepared(u"GRANT INSERT ON SAMPLE TO %1"_s.arg(role));
        program().executeUnprepared(u"GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1"_s.arg(role));
    } else {
        reader->executeUnprepared(u"PRAGMA query_only = OFF"_s);
    }
    EXPECT_TRUE(attempt([&] { save(*reader, u"segundo"_s); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=1, segundo=1"_s);
    if (onPostgres()) {
        reader.reset();
        program().executeUnprepared(u"DROP OWNED BY %1"_s.arg(role));
        program().executeUnprepared(u"DROP ROLE %1"_s.arg(role));
    }
}

TEST_F(DatabaseFaults, AFullDiskIsToldAndTheNextSaveWorksOnceThereIsRoom)
{
    if (onPostgres())
        GTEST_SKIP() << "filling the server's disk needs a device of its own";
    save(program(), u"primeiro"_s);
    // The file may not grow by a page more: as a full disk leaves it.
    const qint64 pages = program().scalar(u"PRAGMA page_count"_s).toLongLong();
    program().executeUnprepared(u"PRAGMA max_page_count = %1"_s.arg(pages));
    const Told told = attempt([&] {
        TransactionRetry::run(program(), [&] {
            Transaction transaction(program());
            for (int i = 0; i < 400; ++i)
                program().insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, randomName() + randomName() + randomName()}, {u"VALOR"_s, i}});
            transaction.commit();
        });
    });
    expectPlainSentence(told, DatabaseFailure::DiskFull);
    EXPECT_EQ(stored(), u"primeiro=1"_s);

    program().executeUnprepared(u"PRAGMA max_page_count = 1073741823"_s);
    EXPECT_TRUE(attempt([&] { save(program(), u"segundo"_s); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=1, segundo=1"_s);
}

TEST_F(DatabaseFaults, ConstraintsAndOtherFailuresAreToldInPlainWords)
{
    const qint64 id = save(program(), u"primeiro"_s);
    program().insert(u"CHILD"_s, u"ID_CHILD"_s, {{u"ID_SAMPLE"_s, id}});

    try {
        save(program(), u"primeiro"_s);
        FAIL() << "a second row of the same name was stored";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.failure(), DatabaseFailure::Duplicate);
        EXPECT_EQ(error.userText(), u"Já existe um registro com este valor."_s);
        ASSERT_EQ(error.keyColumns().size(), 1);
        EXPECT_EQ(error.keyColumns().front().toUpper(), u"NOME"_s);
        // Named by the caption the window gives the column.
        const auto captionOf = [](const QString& column) { return column.toUpper() == u"NOME"_s ? u"Nome do Cliente"_s : QString(); };
        EXPECT_EQ(error.userText(captionOf), u"Já existe um registro com este valor de Nome do Cliente."_s);
    }
    expectPlainSentence(attempt([&] { program().insert(u"CHILD"_s, u"ID_CHILD"_s, {{u"ID_SAMPLE"_s, id + 1000}}); }),
        DatabaseFailure::ReferenceGone);
    expectPlainSentence(attempt([&] { program().remove(u"SAMPLE"_s, u"ID_SAMPLE"_s, id); }), DatabaseFailure::StillReferenced);

    // Anything else: the code, for support, and no engine text.
    const Told other = attempt([&] { (void)program().scalar(u"SELECT NADA FROM SAMPLE"_s); });
    EXPECT_EQ(other.failure, DatabaseFailure::Other);
    EXPECT_TRUE(other.text.startsWith(u"Erro no banco de dados (código "_s)) << other.text.toStdString();
    EXPECT_FALSE(other.text.contains(u"NADA"_s, Qt::CaseInsensitive)) << other.text.toStdString();
    EXPECT_EQ(stored(), u"primeiro=1"_s);
}

} // namespace
