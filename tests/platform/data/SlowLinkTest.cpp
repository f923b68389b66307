// A slow line: a result still arriving, or a value still leaving, is an answer however long it
// takes; a line that stops carrying in the middle is given up within the time-out and 5 s.
#include "DatabaseFaultsFixture.h"
#include "FaultInjection.h"

#include "platform/data/CommittedWrites.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace database_faults;

namespace {

// A result still arriving over a slow line is an answer, however long its transfer takes: the
// program gives a statement up only once nothing has come for its limit (the time-out and 3 s).
// The line carries the result at a rate that makes it last twice that limit at the least, so the
// transfer outlasts the limit however slow or busy the machine; the server, whose bytes the line
// takes at once, ends the statement well within its own time-out. A line that then stops carrying
// packets in the middle of a result is still given up within the time-out and 5 s of the stop,
// told as timed out: its cancel request cannot pass the line either.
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
    expectPlainSentence(stopped, DatabaseFailure::TimedOut);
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

// A line the server feels: the relay takes the server's bytes off its socket slowly, so the
// server's sends wait on the line for as long as the transfer lasts, 12 MB at 1 MB/s: far longer
// than the time-out and 5 s on any machine, what the server's socket holds taken off. Every row
// comes, nothing told: the server's own statement time-out no longer counts the transfer.
TEST_F(DatabaseFaults, AResultTheServerWaitsToSendIsReadWhole)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no link to a server";
    constexpr int kTimeout = 1;
    constexpr int kRows = 6000;
    constexpr int kWidth = 2000;
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    link.serverSendsAt(1024 * 1024);
    const auto linked = openThrough(link, [](platform::ConnectionSettings& settings) { settings.statementTimeoutSeconds = kTimeout; });
    QElapsedTimer clock;
    int count = 0;
    qint64 sum = 0;
    const Told told = attempt([&] {
        clock.start();
        platform::Query rows = linked->select(u"SELECT n, repeat('x', ?) AS texto FROM generate_series(1, ?) AS n"_s, {kWidth, kRows});
        while (rows.next()) {
            ++count;
            sum += rows.int64("n");
            ASSERT_EQ(rows.text("texto").size(), kWidth);
        }
    });
    EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString();
    EXPECT_EQ(count, kRows);
    EXPECT_EQ(sum, qint64(kRows) * (kRows + 1) / 2);
    EXPECT_GT(clock.elapsed(), (kTimeout + 5) * 1000) << "the transfer outlasted the time-out and 5 s";
}

// A value of several megabytes over a line that carries a fraction of it per time-out (8 MB at
// 800 KB/s, 10 s at the least, the program's limit on a quiet link being 6 s): the program's sends
// wait on the line, each step that moves bytes heard, and the value is stored whole. A line that
// stops carrying 2 s into such a send is given up within the time-out and 5 s of the stop, and
// the next save works. The time-out leaves a loaded server the time to write the value once it
// has arrived: that wait hears nothing, and one longer than the time-out is rightly stopped.
TEST_F(DatabaseFaults, AValueOfSeveralMegabytesIsStoredWholeOverASlowLine)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no link to a server";
    constexpr int kTimeout = 3;
    const QByteArray document = [] {
        QByteArray bytes(8 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(QRandomGenerator::global()->bounded(256));
        return bytes;
    }();
    m_database.db().executeUnprepared(u"CREATE TABLE DOC (ID_DOC %1, BYTES %2)"_s.arg(m_database.db().dialect().keyColumnType,
        m_database.db().dialect().blobType));
    const qint64 id = m_database.db().insert(u"DOC"_s, u"ID_DOC"_s, {{u"BYTES"_s, QByteArray()}});
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    link.programSendsAt(800 * 1024);
    const auto linked = openThrough(link, [](platform::ConnectionSettings& settings) { settings.statementTimeoutSeconds = kTimeout; });
    const auto store = [&] {
        TransactionRetry::run(*linked, [&] {
            Transaction transaction(*linked);
            linked->writeBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, id, document);
            transaction.commit();
        });
    };
    QElapsedTimer clock;
    clock.start();
    const Told slow = attempt(store);
    EXPECT_TRUE(slow.text.isEmpty()) << slow.text.toStdString();
    EXPECT_GT(clock.elapsed(), (kTimeout + 5) * 1000) << "the send outlasted the time-out and 5 s";
    EXPECT_EQ(m_database.openAnother()->readBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, id), document) << "stored whole";

    std::atomic<qint64> stoppedAt { -1 };
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        link.stall();
        stoppedAt = clock.elapsed();
    });
    clock.start();
    const Told stopped = attempt(store);
    const qint64 ended = clock.elapsed();
    stopper.join();
    // Given up by the program once its cancel request could not pass (timed out), or by the
    // system first (what it sent unacknowledged for the time-out): either way the clerk hears it
    // in the layer's own words.
    EXPECT_TRUE(stopped.failure == DatabaseFailure::TimedOut || stopped.failure == DatabaseFailure::ConnectionLost)
        << stopped.text.toStdString();
    expectPlainSentence(stopped, stopped.failure);
    EXPECT_LE(ended - stoppedAt, (kTimeout + 5) * 1000) << "given up " << ended - stoppedAt << " ms after the stop";
    link.carry();
}

} // namespace
