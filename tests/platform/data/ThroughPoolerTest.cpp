// The program through a connection pooler as the distribution ships it (PgBouncer, in session
// mode, nothing of it changed): connections taken, the program's settings in effect in every unit,
// which carries them, and the faults of a lost COMMIT and a silent statement handled as on a direct
// link, even after a reset of the session behind the program's back (the pooler's DISCARD ALL as a
// client leaves, anyone's RESET ALL), which takes the session's mark along: the next action is
// refused in the pooler's sentence, and the one after it works on a connection opened afresh. A
// session pooler resets a session only as its client leaves: the tests force the reset between
// units on the program's own connection.
#include "ConnectionPooler.h"
#include "DatabaseFaultsFixture.h"
#include "FaultInjection.h"

#include "platform/data/CommittedWrites.h"
#include "platform/data/PostgresSessionOptions.h"
#include "platform/data/UnknownCommit.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;
using namespace database_faults;
using testing_support::ConnectionPooler;

namespace {

const char* const kResets[] = {"DISCARD ALL", "RESET ALL"};

// A pooler in session mode in front of the test's server.
class ThroughPooler : public DatabaseFaults {
protected:
    void SetUp() override
    {
        if (!onPostgres())
            GTEST_SKIP() << "an embedded file has no server to pool";
        if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        const platform::ConnectionSettings server = m_database.settings();
        m_pooler = std::make_unique<ConnectionPooler>(server.host, server.port, server.user);
    }

    platform::ConnectionSettings settingsThroughPooler() const
    {
        platform::ConnectionSettings viaPooler = m_database.settings();
        viaPooler.port = m_pooler->port();
        viaPooler.sslMode = u"disable"_s;
        viaPooler.statementTimeoutSeconds = kTimeoutSeconds;
        viaPooler.connectTimeoutSeconds = kTimeoutSeconds;
        return viaPooler;
    }

    // The relay between the program and the pooler.
    std::unique_ptr<testing_support::ServerLink> linkToPooler() const
    {
        return std::make_unique<testing_support::ServerLink>(m_database.settings().host, m_pooler->port());
    }

    // Resets the session on the program's own connection `db` (the one connection to `port`),
    // behind the program's back; the action refused for it (expectRefusedOnceAfterAReset).
    static void reset(Database& db, int port, const char* how)
    {
        PGconn* session = testing_support::sessionOnPort(port);
        ASSERT_NE(session, nullptr);
        PGresult* result = PQexec(session, how);
        ASSERT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQresultErrorMessage(result);
        PQclear(result);
        expectRefusedOnceAfterAReset(db);
    }

    std::unique_ptr<ConnectionPooler> m_pooler;
};

// The settings the program relies on, as a unit of work sees them; run again once where a reset
// took the unit's kept statement along.
QString settingsInUnit(Database& db, Transaction::Mode mode)
{
    return TransactionRetry::run(db, [&] {
    Transaction unit(db, mode);
    const QString seen =
        db.scalar(u"SELECT concat_ws(' | ', current_setting('lock_timeout'), current_setting('idle_in_transaction_session_timeout'), "
                  u"current_setting('statement_timeout'), current_setting('DateStyle'), current_setting('plan_cache_mode'), "
                  u"current_setting('client_connection_check_interval'), current_setting('bytea_output'), "
                  u"current_setting('client_min_messages'), current_setting('client_encoding'), "
                  u"current_setting('tcp_keepalives_idle'))"_s)
            .toString();
    unit.commit();
    return seen;
    });
}

// Through the pooler, after each reset: the settings inside a unit that writes and inside one that
// reads are those of a direct connection, and a text with "ç" and a date stored and read back are
// what was given, on a database whose own defaults differ (texts in LATIN1, dates as "SQL, DMY").
TEST_F(ThroughPooler, EveryUnitHasTheSessionsSettingsAfterAReset)
{
    const QString database = m_database.settings().database;
    m_database.db().executeUnprepared(u"ALTER DATABASE \"%1\" SET client_encoding = 'LATIN1'"_s.arg(database));
    m_database.db().executeUnprepared(u"ALTER DATABASE \"%1\" SET DateStyle = 'SQL, DMY'"_s.arg(database));
    m_database.db().executeUnprepared(u"CREATE TABLE NOTA (ID_NOTA %1, TEXTO VARCHAR(40), DIA DATE)"_s.arg(m_database.db().dialect().keyColumnType));
    const auto direct = open(m_database.settings());
    const QString writing = settingsInUnit(*direct, Transaction::Mode::Write);
    const QString reading = settingsInUnit(*direct, Transaction::Mode::ReadSnapshot);
    EXPECT_TRUE(writing.startsWith(u"1s | 1min | 0 | ISO, "_s)) << writing.toStdString();
    EXPECT_TRUE(reading.contains(u"force_custom_plan | 1s | escape | warning | UTF8"_s)) << reading.toStdString();

    const auto pooled = Database::open(settingsThroughPooler());
    const QDate day(2026, 3, 9);
    for (const char* how : {"", "DISCARD ALL", "RESET ALL"}) {
        SCOPED_TRACE(how);
        if (*how)
            reset(*pooled, m_pooler->port(), how);
        EXPECT_EQ(settingsInUnit(*pooled, Transaction::Mode::Write), writing);
        if (*how)
            reset(*pooled, m_pooler->port(), how);
        EXPECT_EQ(settingsInUnit(*pooled, Transaction::Mode::ReadSnapshot), reading);
        if (*how)
            reset(*pooled, m_pooler->port(), how);
        const QString text = u"Fundição "_s + QString::fromLatin1(how);
        qint64 id = 0;
        const Told saved = attempt([&] {
            id = TransactionRetry::run(*pooled, [&] {
                Transaction transaction(*pooled);
                const qint64 key = pooled->insert(u"NOTA"_s, u"ID_NOTA"_s, {{u"TEXTO"_s, text}, {u"DIA"_s, day}});
                transaction.commit();
                return key;
            });
        });
        EXPECT_TRUE(saved.text.isEmpty()) << saved.text.toStdString();
        for (Database* reader : {pooled.get(), direct.get()}) {
            const std::optional<platform::Row> row = reader->selectOne(u"SELECT TEXTO, DIA FROM NOTA WHERE ID_NOTA = ?"_s, {id});
            ASSERT_TRUE(row);
            EXPECT_EQ(row->text(u"TEXTO"_s), text);
            EXPECT_EQ(row->date(u"DIA"_s), day);
        }
    }
}

// A COMMIT whose answer the link drops, the session reset before the unit: told as unknown, and
// the server, asked through the pooler, says it was stored.
TEST_F(ThroughPooler, ACommitWhoseAnswerIsLostIsSettled)
{
    const auto link = linkToPooler();
    const auto linked = openThrough(*link);
    for (const char* how : kResets) {
        SCOPED_TRACE(how);
        const QString name = u"salvo "_s + QString::fromLatin1(how);
        reset(*linked, link->port(), how);
        const Told told = attempt([&] {
            TransactionRetry::run(*linked, [&] {
                Transaction transaction(*linked);
                linked->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name}, {u"VALOR"_s, 5}});
                link->cutAfterNextCommit();
                transaction.commit();
            });
        });
        ASSERT_TRUE(link->commitCut());
        expectPlainSentence(told, DatabaseFailure::OutcomeUnknown);
        EXPECT_EQ(platform::lastUnknownCommit().heard(), platform::CommitOutcome::Committed);
        EXPECT_EQ(storedCount(u"NOME = ?"_s, {name}), 1);
        EXPECT_EQ(linked->scalar(u"SELECT VALOR FROM SAMPLE WHERE NOME = ?"_s, {name}).toInt(), 5);
    }
}

// A COMMIT the link swallows, both ends open, the session reset before the unit: the server ends
// the unit at the idle limit (6 s here) that the unit carries, and the
// unknown state ends by the next question past it: nothing stored, the row free again.
TEST_F(ThroughPooler, ASwallowedCommitIsEndedWithinTheIdleLimit)
{
    constexpr int kIdleSeconds = 6;
    const qint64 id = save(program(), u"primeiro"_s);
    const auto link = linkToPooler();
    const auto linked = openThrough(*link, [](platform::ConnectionSettings& settings) { settings.idleUnitSeconds = kIdleSeconds; });
    save(*linked, u"antes"_s);
    reset(*linked, link->port(), "DISCARD ALL");
    QElapsedTimer clock;
    const Told told = swallowCommitOf(*linked, *link, [&] {
        linked->update(u"SAMPLE"_s, u"ID_SAMPLE"_s, id, {{u"VALOR"_s, 5}});
        linked->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, u"engolido"_s}, {u"VALOR"_s, 1}});
    }, clock);
    ASSERT_TRUE(link->commitSwallowed());
    expectSwallowedUnitEnded(told, clock, kIdleSeconds, id);
    EXPECT_EQ(stored(), u"antes=1, primeiro=7"_s);
}

// A statement the server works on past the time-out, the session reset before it: told that the
// server did not answer in time, at the time-out, and no longer running on the server by then.
TEST_F(ThroughPooler, ASilentStatementIsStoppedOnTheServerAtTheTimeOut)
{
    const auto pooled = Database::open(settingsThroughPooler());
    reset(*pooled, m_pooler->port(), "DISCARD ALL");
    const QString tag = randomName();
    const QString silent = u"SELECT pg_sleep(%1) AS %2"_s.arg(kTimeoutSeconds * 5).arg(tag);
    QElapsedTimer clock;
    clock.start();
    const Told told = attempt([&] { (void)pooled->scalar(silent); });
    const qint64 toldAt = clock.elapsed();
    expectPlainSentence(told, DatabaseFailure::TimedOut);
    EXPECT_GE(toldAt, kTimeoutSeconds * 1000 - 50);
    EXPECT_LT(toldAt, (kTimeoutSeconds + platform::kAnswerGraceSeconds) * 1000) << "told " << toldAt << " ms after it was sent";
    const qint64 running = m_database.openAnother()
                               ->scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' AND query LIKE ?"_s,
                                   {u"%pg_sleep% AS "_s + tag})
                               .toLongLong();
    EXPECT_EQ(running, 0) << "the statement still runs on the server";
    EXPECT_EQ(pooled->scalar(u"SELECT 2"_s).toInt(), 2);
}

} // namespace
