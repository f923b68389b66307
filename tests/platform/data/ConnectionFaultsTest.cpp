// A connection that fails under the clerk: its backend ended, the server away, a link that stops
// carrying packets, a row held, a read-only database, a full disk, a refused value.
#include "DatabaseFaultsFixture.h"
#include "FaultInjection.h"

#include "platform/data/CommittedWrites.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;
using namespace database_faults;

namespace {

// The backend ended while the connection sat idle: nothing of any work was on its way, and the next
// save reconnects before it sends, stored once, nothing told.
TEST_F(DatabaseFaults, TheBackendEndedBetweenTwoSavesLosesNothingAndTheNextSaveReconnects)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server connection to lose";
    save(program(), u"primeiro"_s);
    const qint64 backend = testing_support::backendOf(program());
    PGconn* const session = testing_support::sessionOf(program());
    testing_support::endBackend(m_database, backend);
    ASSERT_TRUE(testing_support::awaitLinkEnded(session));

    EXPECT_TRUE(attempt([&] { save(program(), u"segundo"_s); }).text.isEmpty()) << "the save reconnects before it sends";
    EXPECT_EQ(stored(), u"primeiro=1, segundo=1"_s);
    EXPECT_NE(testing_support::backendOf(program()), backend);
}

// Every backend ended as by a server restart, the connection idle: the next read reconnects and
// answers, and the connection opened again carries the session's own settings.
TEST_F(DatabaseFaults, EveryBackendEndedAsByAServerRestartLosesNoActionAndKeepsTheSession)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server to restart";
    const qint64 id = save(program(), u"primeiro"_s);
    const QString timeout = program().scalar(u"SELECT current_setting('statement_timeout')"_s).toString();
    PGconn* const session = testing_support::sessionOf(program());
    testing_support::endEveryBackend(m_database);
    ASSERT_TRUE(testing_support::awaitLinkEnded(session));

    // A read reconnects as a write would.
    const Told read = attempt([&] { EXPECT_EQ(program().scalar(u"SELECT COUNT(*) FROM SAMPLE"_s).toInt(), 1); });
    EXPECT_TRUE(read.text.isEmpty()) << read.text.toStdString();
    EXPECT_TRUE(attempt([&] { change(program(), id, 7); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=7"_s);
    EXPECT_EQ(program().scalar(u"SELECT current_setting('statement_timeout')"_s).toString(), timeout);
}

TEST_F(DatabaseFaults, AServerAwayIsToldPlainlyAtEveryActionUntilItIsBack)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no server to lose";
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    const auto linked = openThrough(link);
    const qint64 id = save(*linked, u"primeiro"_s);

    PGconn* const session = testing_support::sessionOf(*linked);
    // The link cut while the connection sat idle: the first action, too, meets the server away as
    // it reconnects before sending.
    link.close();
    ASSERT_TRUE(testing_support::awaitLinkEnded(session));
    for (int action = 0; action < 3; ++action)
        expectPlainSentence(attempt([&] { change(*linked, id, 3); }), DatabaseFailure::ServerUnreachable);
    EXPECT_EQ(stored(), u"primeiro=1"_s);

    link.reopen();
    EXPECT_TRUE(attempt([&] { change(*linked, id, 4); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=4"_s);
}

// A link that stops carrying packets: the statement's cancel request cannot pass either, so the
// statement is given up once the request's bound has run out (the time-out and 2 s) and told as
// timed out, as the server's own time-out told it; the next action's reconnection, unanswered,
// ends at the connect time-out and says the server does not answer; once the link carries again
// the next save works. The 7 s allowed leave 2 s past the program's own limit on the answer (5 s)
// and 5 s past the connect time-out (2 s), for the program to close a socket and unwind, which
// takes it milliseconds on any machine.
TEST_F(DatabaseFaults, ALinkThatStopsCarryingPacketsIsGivenUpAndReconnectingDoesNotHang)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no link to a server";
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    const auto linked = openThrough(link);
    const qint64 id = save(*linked, u"primeiro"_s);

    link.stall();
    const DatabaseFailure toldAt[] = {DatabaseFailure::TimedOut, DatabaseFailure::ServerUnreachable};
    for (int action = 0; action < 2; ++action) {
        QElapsedTimer clock;
        clock.start();
        expectPlainSentence(attempt([&] { change(*linked, id, 2); }), toldAt[action]);
        EXPECT_LE(clock.elapsed(), (kTimeoutSeconds + 5) * 1000) << "action " << action;
    }
    EXPECT_EQ(stored(), u"primeiro=1"_s);

    link.carry();
    EXPECT_TRUE(attempt([&] { change(*linked, id, 4); }).text.isEmpty());
    EXPECT_EQ(stored(), u"primeiro=4"_s);
}

// A line that stops under a value still leaving, another route left open for the cancel request:
// what the program sent stays unacknowledged, and the system gives the link up once the time-out
// has passed (the program asks it to), before the program's own limit on the answer. libpq tells
// that failure in its own words, without a code of the server's, and still counts the connection
// open. The clerk reads the lost connection's sentence, never an unknown code; nothing of the unit
// is stored; the next save works. The value outgrows what the link's end and the program's socket
// hold (8 MB), so the program's sends wait on the stopped line whatever the machine.
TEST_F(DatabaseFaults, ALineThatStopsUnderAValueIsToldAsALostConnectionNeverAsAnUnknownCode)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no link to a server";
    const QByteArray marker = QByteArrayLiteral("quintara-valor-parado;");
    QByteArray value;
    while (value.size() < 8 * 1024 * 1024)
        value += marker;
    m_database.db().executeUnprepared(u"CREATE TABLE DOC (ID_DOC %1, BYTES %2)"_s.arg(m_database.db().dialect().keyColumnType,
        m_database.db().dialect().blobType));
    const qint64 doc = m_database.db().insert(u"DOC"_s, u"ID_DOC"_s, {{u"BYTES"_s, QByteArray("antes")}});
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    // The link's end takes the program's bytes through a small buffer, at a rate far above the value's.
    link.programSendsAt(256 * 1024 * 1024);
    const auto linked = openThrough(link);
    save(*linked, u"primeiro"_s);
    PGconn* const session = testing_support::sessionOf(*linked);
    link.beforeNextSending(marker, [&] { link.stallOpenLinks(); });
    ConnStatusType status = CONNECTION_OK;
    const Told told = attempt([&] {
        try {
            Transaction transaction(*linked);
            linked->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, u"perdido"_s}, {u"VALOR"_s, 1}});
            linked->writeBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, doc, value);
            transaction.commit();
        } catch (const DatabaseError&) {
            status = PQstatus(session);
            throw;
        }
    });
    ASSERT_TRUE(link.commitActionRan()) << "the value never reached the link";
    std::cout << "libpq counted the connection " << (status == CONNECTION_OK ? "open" : "closed") << " once it failed" << std::endl;
    expectPlainSentence(told, DatabaseFailure::ConnectionLost);
    EXPECT_FALSE(told.text.contains(u"código"_s)) << told.text.toStdString();
    EXPECT_EQ(stored(), u"primeiro=1"_s);
    EXPECT_TRUE(attempt([&] { save(*linked, u"depois"_s); }).text.isEmpty()) << "the next save reconnects";
    EXPECT_EQ(stored(), u"depois=1, primeiro=1"_s);
    EXPECT_EQ(m_database.openAnother()->readBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, doc), QByteArray("antes"));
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
