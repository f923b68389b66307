// Two workstations, each a process of its own, through one connection pooler as the distribution
// ships it, in session mode, each saving and reading through kept statements whose texts carry its
// own mark (platform_workstation_child); the pooler switched to transaction mode under them, by its
// file changed and read again, or restarted in that mode. No answer and no row is ever the other
// workstation's: a kept statement is named for the one connection that prepared it. Each is told the
// pooler's sentence at a unit or reconnection once the switch shows, and writes nothing after.
// Through a pooler restarted in transaction mode, a workstation's units write only on the one server
// connection its session was opened on, until the first unit that lands on another is told.
#include "ConnectionPooler.h"
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using testing_support::ConnectionPooler;
using testing_support::TestDatabase;

namespace {

enum class Switch { Reload, Restart };

// What a workstation said, line by line.
struct Said {
    qint64 at = 0;
    QString what;
    QString rest;
};

class Workstation {
public:
    Workstation(const platform::ConnectionSettings& viaPooler, const QString& mark, qint64 first)
        : m_mark(mark)
    {
        m_process.setStandardErrorFile(QDir::temp().filePath(u"workstation-%1.log"_s.arg(mark)));
        m_process.start(QStringLiteral(QUINTARA_WORKSTATION_CHILD),
            {viaPooler.host, QString::number(viaPooler.port), viaPooler.database, viaPooler.user, mark, QString::number(first)});
        EXPECT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
    }
    ~Workstation() { stop(); }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    // What it said since last asked, added to the rest.
    const std::vector<Said>& said()
    {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            const QStringList parts = line.split(u' ');
            if (parts.size() >= 2)
                m_said.push_back({parts[0].toLongLong(), parts[1], parts.mid(2).join(u' ')});
        }
        return m_said;
    }
    int count(const QString& what, qint64 after = 0)
    {
        int found = 0;
        for (const Said& line : said())
            found += line.what == what && line.at > after ? 1 : 0;
        return found;
    }
    // When it was first told the pooler's sentence after `after`.
    std::optional<qint64> toldPoolerAfter(qint64 after)
    {
        const QString kind = QString::number(int(platform::DatabaseFailure::PoolerNotInSessionMode));
        for (const Said& line : said()) {
            if (line.what == u"told"_s && line.at > after && line.rest.startsWith(kind + u' '))
                return line.at;
        }
        return std::nullopt;
    }
    void awaitOutput(int ms) { m_process.waitForReadyRead(ms); }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(20000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        (void)said();
    }
    const QString& mark() const { return m_mark; }

private:
    QString m_mark;
    QProcess m_process;
    std::vector<Said> m_said;
};

class PoolerSwitch : public ::testing::TestWithParam<Switch> {
protected:
    void SetUp() override
    {
        if (TestDatabase::engine() != platform::Engine::Postgres)
            GTEST_SKIP() << "an embedded file has no server to pool";
        if (const QString why = ConnectionPooler::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_database.db().executeUnprepared(
            u"CREATE TABLE ESTACOES (ESTACAO CHAR(1) NOT NULL, N BIGINT PRIMARY KEY, INICIO TIMESTAMP WITH TIME ZONE)"_s);
        const platform::ConnectionSettings server = m_database.settings();
        m_pooler = std::make_unique<ConnectionPooler>(server.host, server.port, server.user);
    }

    platform::ConnectionSettings viaPooler() const
    {
        platform::ConnectionSettings settings = m_database.settings();
        settings.port = m_pooler->port();
        return settings;
    }

    // Lets the workstations work until `done` holds for each, at most `seconds`.
    template <typename Done>
    static bool workUntil(std::vector<std::unique_ptr<Workstation>>& workstations, int seconds, Done done)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            bool all = true;
            for (const auto& workstation : workstations)
                all = all && done(*workstation);
            if (all)
                return true;
            if (clock.elapsed() > seconds * 1000)
                return false;
            for (const auto& workstation : workstations)
                workstation->awaitOutput(50);
        }
    }

    TestDatabase m_database;
    std::unique_ptr<ConnectionPooler> m_pooler;
};

TEST_P(PoolerSwitch, NoAnswerNorRowIsTheOtherWorkstationsAndEachIsToldThePoolerSentence)
{
    const std::map<QString, qint64> firstNumber {{u"A"_s, 1000000}, {u"B"_s, 2000000}};
    std::vector<std::unique_ptr<Workstation>> workstations;
    for (const auto& [mark, first] : firstNumber)
        workstations.push_back(std::make_unique<Workstation>(viaPooler(), mark, first));
    ASSERT_TRUE(workUntil(workstations, 60, [](Workstation& w) { return w.count(u"stored"_s) >= 20; }))
        << "the workstations did not save through the pooler in session mode\n" << m_pooler->log().toStdString();

    // The switch, and when it was made by the server's clock (the rows tell when their server
    // connection began by it).
    const QString serverSwitchedAt = m_database.db().scalar(u"SELECT CAST(clock_timestamp() AS TEXT)"_s).toString();
    const qint64 switchedAt = QDateTime::currentMSecsSinceEpoch();
    if (GetParam() == Switch::Reload)
        m_pooler->reloadIn(ConnectionPooler::Mode::Transaction);
    else
        m_pooler->restartIn(ConnectionPooler::Mode::Transaction);

    const bool told = workUntil(workstations, 60, [&](Workstation& w) { return w.toldPoolerAfter(switchedAt).has_value(); });
    // A while more, in which each goes on trying.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (const auto& workstation : workstations)
        workstation->stop();
    EXPECT_TRUE(told) << m_pooler->log().toStdString();

    for (const auto& workstation : workstations) {
        SCOPED_TRACE(workstation->mark().toStdString());
        const std::optional<qint64> toldAt = workstation->toldPoolerAfter(switchedAt);
        for (const Said& line : workstation->said()) {
            EXPECT_NE(line.what, u"wrong"_s) << line.rest.toStdString();
            // Nothing stored once the pooler is told.
            if (toldAt && line.at > *toldAt) {
                EXPECT_NE(line.what, u"stored"_s) << "stored after the pooler was told: " << line.rest.toStdString();
            }
        }
        // Every row it reported stored is there under its own mark.
        const qint64 first = firstNumber.at(workstation->mark());
        for (const Said& line : workstation->said()) {
            if (line.what != u"stored"_s)
                continue;
            const qint64 n = line.rest.toLongLong();
            EXPECT_EQ(m_database.db().scalar(u"SELECT ESTACAO FROM ESTACOES WHERE N = ?"_s, {n}).toString(), workstation->mark())
                << "row " << n;
            EXPECT_GE(n, first);
        }
    }
    // No row holds one workstation's mark with the other's numbers.
    EXPECT_EQ(m_database.db()
                  .scalar(u"SELECT COUNT(*) FROM ESTACOES WHERE (ESTACAO = 'A') <> (N < 2000000)"_s)
                  .toInt(),
        0);
    if (GetParam() == Switch::Restart) {
        // Every server connection of the pooler restarted in transaction mode began after the
        // switch. A workstation reconnected through it opens its session on one of them, and its
        // units run only where they find that session, on that server connection, until the first
        // that does not is told: the rows each wrote after the switch come from one server
        // connection at most.
        for (const auto& workstation : workstations) {
            EXPECT_LE(m_database.db()
                          .scalar(u"SELECT COUNT(DISTINCT INICIO) FROM ESTACOES WHERE ESTACAO = ? AND INICIO >= CAST(? AS TIMESTAMP WITH TIME ZONE)"_s,
                              {workstation->mark(), serverSwitchedAt})
                          .toInt(),
                1)
                << workstation->mark().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, PoolerSwitch, ::testing::Values(Switch::Reload, Switch::Restart),
    [](const ::testing::TestParamInfo<Switch>& info) { return info.param == Switch::Reload ? "ReloadedInTransactionMode" : "RestartedInTransactionMode"; });

} // namespace
