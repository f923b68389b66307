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
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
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

constexpr int kTimeoutSeconds = 2; // a lock is waited for half of it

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
        platform::SchemaWriter(m_database.db()).createTable(platform::CommitMarks::tableDef());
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
    const auto ask = [&](const platform::ConnectionSettings& settings, quint64 id, const QString& token) {
        return platform::askCommitStatus(settings, id, token, std::chrono::milliseconds(1000));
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
    EXPECT_EQ(ask(viaLink, running, storedMark), CommitOutcome::Unknown);
    // Bounded by the question's own budget of 1 s, whatever the machine's load: nothing is
    // answered on a stalled link, so the program's wait alone decides; 1.5 s leaves room for
    // closing the connection.
    EXPECT_LT(clock.elapsed(), 1500);
    link.carry();
}

// A link that stops carrying packets: the statement is given up and told as a server not
// answering; the next action's reconnection, unanswered too, ends at the connect time-out and
// says the same; once the link carries again the next save works.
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

// A read whose rows the program takes longer than the statement time-out to go through (a window
// filling its list, a report working on each row): the read gives every row, and the next save
// on the connection works, inside the unit that read and after it. The result outgrows what the
// link holds in flight, so the server waits on the program while its own time-out runs. Sorted,
// the server sends its last rows without looking at its time-out again; scanned, it looks on
// every row.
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
    platform::ConnectionSettings settings = m_database.settings();
    settings.statementTimeoutSeconds = 1;
    const auto reader = Database::open(settings);
    for (const Case& read : cases) {
        SCOPED_TRACE(read.name);
        const QString name = QString::fromLatin1(read.name);
        const Told told = attempt([&] {
            std::optional<Transaction> unit;
            if (read.inUnit)
                unit.emplace(*reader);
            platform::Query rows = reader->select(u"WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < ?) "
                                                  u"SELECT n, ? AS texto FROM g "_s + QString::fromLatin1(read.order),
                {kRows, wide});
            int count = 0;
            qint64 sum = 0;
            while (rows.next()) {
                if (count++ == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                sum += rows.int64("n");
                ASSERT_EQ(rows.text("texto").size(), wide.size());
            }
            EXPECT_EQ(count, kRows);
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

TEST_F(DatabaseFaults, ALockWaitPastTheTimeOutIsRunAgainOnce)
{
    const qint64 id = save(program(), u"primeiro"_s);
    testing_support::HeldRow held(m_database, u"SAMPLE"_s, u"ID_SAMPLE"_s, id);
    // Let go during the second wait: the first wait runs out (half the time-out), the second
    // finds the row free.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTimeoutSeconds * 750));
        held.release();
    });
    const Told told = attempt([&] { change(program(), id, 3); });
    releaser.join();
    EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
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
