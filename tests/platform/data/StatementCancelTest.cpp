// A statement quiet for the time-out is stopped by the session's own cancel request: only that
// statement, never the one after it; with no connection slot left on the server; and, when the
// request cannot reach the server, still told as timed out, within the program's limit.
#include "DatabaseFaultsFixture.h"
#include "FaultInjection.h"
#include "ServerLink.h"

#include "platform/data/PostgresSessionOptions.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

using namespace Qt::StringLiterals;
using namespace database_faults;

namespace {

constexpr int kTimeout = 1;
// The program's limit on a statement that hears nothing: past it the clerk would hear that the
// server does not answer.
constexpr qint64 kLimitMs = (kTimeout + platform::kAnswerGraceSeconds) * 1000;

QString sleepFor(double seconds)
{
    return u"SELECT pg_sleep(%1)"_s.arg(seconds, 0, 'f', 4);
}

// The server's sleep, around the time-out by the run's offset: from 10 ms short of it to 10 ms
// past it over the runs.
double aroundTheTimeOut(int run, int runs)
{
    return kTimeout + (-10.0 + 20.0 * run / (runs - 1)) / 1000.0;
}

// Sessions of the role still running a statement, as the server lists them.
qint64 runningOf(platform::Database& admin, const QString& role)
{
    return admin.scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE usename = ? AND state = 'active'"_s, {role}).toLongLong();
}

// A role of the test's own that logs in once at a time: while the program's connection is open,
// no other log-in is possible, as on a server with no slot left. Dropped with the test.
class SingleLoginRole {
public:
    SingleLoginRole(platform::Database& admin, const QString& name)
        : m_admin(admin)
        , m_name(name)
    {
        m_admin.executeUnprepared(u"CREATE ROLE %1 LOGIN CONNECTION LIMIT 1"_s.arg(m_name));
    }
    ~SingleLoginRole() { m_admin.executeUnprepared(u"DROP ROLE IF EXISTS %1"_s.arg(m_name)); }
    SingleLoginRole(const SingleLoginRole&) = delete;
    SingleLoginRole& operator=(const SingleLoginRole&) = delete;

    const QString& name() const { return m_name; }

private:
    platform::Database& m_admin;
    QString m_name;
};

// A statement that ends within 10 ms of the time-out, either side, followed at once by a short one,
// 30 times on its own and 30 times inside a unit: the cancel meant for the first, if it goes, stops
// the first or nothing; the short one always answers. A unit whose first statement was stopped is
// told as timed out; one whose first answered stores its row.
TEST_F(DatabaseFaults, ACancelAtTheTimeOutStopsOnlyTheStatementItWasMeantFor)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no cancel request";
    platform::ConnectionSettings settings = m_database.settings();
    settings.statementTimeoutSeconds = kTimeout;
    settings.connectTimeoutSeconds = kTimeoutSeconds;
    const auto program = platform::Database::open(settings);
    constexpr int kRuns = 30;
    const QString shortOne = sleepFor(0.2);
    const auto expectAnsweredOrTimedOut = [](const Told& told) {
        if (!told.text.isEmpty())
            expectPlainSentence(told, DatabaseFailure::TimedOut);
    };
    int stopped = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(testing::Message() << "alone, the first statement sleeping " << aroundTheTimeOut(run, kRuns) << " s");
        const Told first = attempt([&] { program->scalar(sleepFor(aroundTheTimeOut(run, kRuns))); });
        const Told next = attempt([&] { program->scalar(shortOne); });
        expectAnsweredOrTimedOut(first);
        EXPECT_TRUE(next.text.isEmpty()) << next.text.toStdString();
        stopped += first.text.isEmpty() ? 0 : 1;
    }
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(testing::Message() << "in a unit, the first statement sleeping " << aroundTheTimeOut(run, kRuns) << " s");
        const QString nome = u"unidade-%1"_s.arg(run);
        bool firstAnswered = false;
        Told next;
        const Told unit = attempt([&] {
            Transaction transaction(*program);
            program->scalar(sleepFor(aroundTheTimeOut(run, kRuns)));
            firstAnswered = true;
            next = attempt([&] { program->scalar(shortOne); });
            program->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, nome}, {u"VALOR"_s, run}});
            transaction.commit();
        });
        if (firstAnswered) {
            EXPECT_TRUE(next.text.isEmpty()) << next.text.toStdString();
            EXPECT_TRUE(unit.text.isEmpty()) << unit.text.toStdString();
        } else {
            expectPlainSentence(unit, DatabaseFailure::TimedOut);
            ++stopped;
        }
        EXPECT_EQ(storedCount(u"NOME = ?"_s, {nome}), firstAnswered ? 1 : 0);
    }
    std::cout << "first statements stopped at the time-out: " << stopped << " of " << 2 * kRuns << std::endl;
}

// No connection slot is left for anything but the program's own connection (its role logs in
// once at a time): a statement silent past the time-out is stopped by the session's request,
// which needs no log-in. The clerk hears that the server did not answer in time, before the
// program's limit (past which the clerk would hear that it does not answer at all); the server
// runs the statement no more, and the connection serves the next statement.
TEST_F(DatabaseFaults, ASilentStatementWithNoConnectionSlotLeftIsToldTimedOutAtTheTimeOut)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no connection slots";
    SingleLoginRole role(m_database.db(), u"quintara_um_"_s + randomName());
    platform::ConnectionSettings settings = m_database.settings();
    settings.user = role.name();
    settings.password.clear();
    settings.statementTimeoutSeconds = kTimeout;
    settings.connectTimeoutSeconds = kTimeoutSeconds;
    const auto program = platform::Database::open(settings);
    EXPECT_FALSE(attempt([&] { (void)platform::Database::open(settings); }).text.isEmpty()) << "no other log-in is possible";

    QElapsedTimer clock;
    clock.start();
    const Told told = attempt([&] { program->scalar(sleepFor(30)); });
    const qint64 waited = clock.elapsed();
    expectPlainSentence(told, DatabaseFailure::TimedOut);
    EXPECT_TRUE(told.text.contains(u"não respondeu a tempo"_s)) << told.text.toStdString();
    EXPECT_GE(waited, kTimeout * 1000) << "the statement had its time-out";
    EXPECT_LT(waited, kLimitMs) << "told after " << waited << " ms";

    QElapsedTimer settle;
    settle.start();
    while (runningOf(m_database.db(), role.name()) > 0 && settle.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runningOf(m_database.db(), role.name()), 0) << "the server runs the statement no more";
    EXPECT_TRUE(attempt([&] { EXPECT_EQ(program->scalar(u"SELECT 7"_s).toInt(), 7); }).text.isEmpty()) << "the connection serves on";
}

// The cancel request cannot reach the server: the route lets no new connection through (refused,
// or taken and never carried). The statement is then given up at once and still told as timed
// out, within the program's limit on it; the server stops running it with the connection, and the
// next action, the route clear again, reconnects and works. The limit leaves the cancel's own bound
// (2 s) a second to spare, and the test a second more for the program to close a socket and
// unwind, which takes it milliseconds.
TEST_F(DatabaseFaults, ACancelThatCannotReachTheServerIsStillToldTimedOutWithinTheLimit)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no cancel request";
    using testing_support::ServerLink;
    struct Case {
        const char* name;
        void (ServerLink::*block)();
        void (ServerLink::*clear)();
    };
    const Case cases[] = {{"recusada", &ServerLink::refuseNewLinks, &ServerLink::reopen},
                          {"parada", &ServerLink::stallNewLinks, &ServerLink::carry}};
    for (const Case& route : cases) {
        SCOPED_TRACE(route.name);
        ServerLink link(m_database.settings().host, m_database.settings().port);
        const auto linked = openThrough(link, [](platform::ConnectionSettings& settings) { settings.statementTimeoutSeconds = kTimeout; });
        const qint64 backend = testing_support::backendOf(*linked);
        (link.*route.block)();

        QElapsedTimer clock;
        clock.start();
        const Told told = attempt([&] { linked->scalar(sleepFor(30)); });
        const qint64 waited = clock.elapsed();
        expectPlainSentence(told, DatabaseFailure::TimedOut);
        EXPECT_GE(waited, kTimeout * 1000) << "the statement had its time-out";
        EXPECT_LE(waited, kLimitMs + 1000) << "told after " << waited << " ms";
        testing_support::awaitBackendGone(m_database.db(), backend);
        EXPECT_EQ(m_database.db().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER)"_s, {backend}).toInt(), 0)
            << "the server runs the statement no more";

        (link.*route.clear)();
        EXPECT_TRUE(attempt([&] { EXPECT_EQ(linked->scalar(u"SELECT 7"_s).toInt(), 7); }).text.isEmpty()) << "the next action reconnects";
    }
}

} // namespace
