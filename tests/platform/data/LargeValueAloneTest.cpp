// A value that takes longer to cross a slow line than the server lets a unit stay quiet, directly
// and through a connection pooler in session mode. The server arms its idle limit as it says it is
// ready for the next statement, and disarms it only once the next message has arrived whole: a
// value sent alone after BEGIN, as a kept statement's values go (the statement prepared before), is
// ended by the limit while it crosses, which the test shows first on a connection of its own (libpq,
// nothing of the program); the program, which sends it behind another message of the same batch,
// stores it whole across the same line under the same limit, with the clerk's time-out of an
// installation. Sending it alone again fails the second half.
#include "ConnectionPooler.h"
#include "DatabaseFaultsFixture.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace database_faults;
using testing_support::ConnectionPooler;

namespace {

enum class Route { Direct, ThroughPooler };

// 600 KB at 100 KB/s: six seconds on the line at the least, three times the limit, however slow
// or busy the machine (the line is paced by the clock).
// The idle limit of the test's connection, set below as '2s'.
constexpr int kIdleSeconds = 2;
constexpr int kBytesPerSecond = 100 * 1024;
constexpr int kValueBytes = 600 * 1024;

class LargeValueAlone : public DatabaseFaults, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override
    {
        if (!onPostgres())
            GTEST_SKIP() << "an embedded file has no line to a server";
        m_database.db().executeUnprepared(u"CREATE TABLE DOC (ID_DOC %1, BYTES %2)"_s.arg(
            m_database.db().dialect().keyColumnType, m_database.db().dialect().blobType));
        const platform::ConnectionSettings server = m_database.settings();
        int port = server.port;
        if (GetParam() == Route::ThroughPooler) {
            if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
                GTEST_SKIP() << why.toStdString();
            m_pooler = std::make_unique<ConnectionPooler>(server.host, server.port, server.user);
            port = m_pooler->port();
        }
        m_link = std::make_unique<testing_support::ServerLink>(server.host, port);
    }

    std::unique_ptr<ConnectionPooler> m_pooler;
    std::unique_ptr<testing_support::ServerLink> m_link;
};

TEST_P(LargeValueAlone, TheIdleLimitEndsAValueSentAloneAndTheProgramStoresItWhole)
{
    const QByteArray value = randomBytes(kValueBytes);

    // Alone after BEGIN, on a connection of the test's own across the line: ended by the server.
    const platform::ConnectionSettings viaLink = settingsThrough(*m_link);
    const QByteArray info = u"host='%1' port=%2 user='%3' password='%4' dbname='%5' sslmode=disable"_s
                                .arg(viaLink.host)
                                .arg(viaLink.port)
                                .arg(viaLink.user, viaLink.password, viaLink.database)
                                .toUtf8();
    PGconn* alone = PQconnectdb(info.constData());
    ASSERT_EQ(PQstatus(alone), CONNECTION_OK) << PQerrorMessage(alone);
    PQclear(PQexec(alone, "SET idle_in_transaction_session_timeout = '2s'"));
    PQclear(PQprepare(alone, "guardar", "INSERT INTO DOC (BYTES) VALUES ($1)", 1, nullptr));
    // Slowed once the connections are made: a pooler refuses a start-up packet that comes in parts.
    m_link->programSendsAt(kBytesPerSecond);
    PQclear(PQexec(alone, "BEGIN"));
    const char* values[] = {value.constData()};
    const int lengths[] = {int(value.size())};
    const int formats[] = {1};
    PGresult* sentAlone = PQexecPrepared(alone, "guardar", 1, values, lengths, formats, 0);
    const ExecStatusType aloneStatus = PQresultStatus(sentAlone);
    const QString aloneTold = QString::fromUtf8(PQresultErrorMessage(sentAlone)).trimmed();
    PQclear(sentAlone);
    PQfinish(alone);
    EXPECT_EQ(aloneStatus, PGRES_FATAL_ERROR) << "a value alone after BEGIN crossed the line within the idle limit";
    EXPECT_EQ(m_database.db().scalar(u"SELECT COUNT(*) FROM DOC"_s).toInt(), 0);

    // The program's unit, across the same line under the same limit: stored whole, nothing told.
    m_link->programSendsAt(0);
    const auto linked = openThrough(*m_link, [](platform::ConnectionSettings& settings) {
        settings.idleUnitSeconds = kIdleSeconds;
        settings.statementTimeoutSeconds = platform::ConnectionSettings().statementTimeoutSeconds;
    });
    m_link->programSendsAt(kBytesPerSecond);
    qint64 doc = 0;
    const Told told = attempt([&] {
        doc = TransactionRetry::run(*linked, [&] {
            Transaction unit(*linked);
            const qint64 key = linked->insert(u"DOC"_s, u"ID_DOC"_s, {{u"BYTES"_s, value}});
            unit.commit();
            return key;
        });
    });
    EXPECT_TRUE(told.text.isEmpty()) << told.text.toStdString() << "\n(" << aloneTold.toStdString() << ")";
    EXPECT_EQ(m_database.openAnother()->readBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, doc), value) << "stored whole";
    EXPECT_EQ(m_database.db().scalar(u"SELECT COUNT(*) FROM DOC"_s).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(, LargeValueAlone, ::testing::Values(Route::Direct, Route::ThroughPooler),
    [](const ::testing::TestParamInfo<Route>& info) { return info.param == Route::Direct ? "Directly" : "ThroughThePooler"; });

} // namespace
