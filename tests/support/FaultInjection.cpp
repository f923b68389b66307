#include "FaultInjection.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <QProcess>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include <poll.h>
#include <signal.h>

namespace testing_support {

using namespace Qt::StringLiterals;

void failWritesOf(platform::Database& db, const QString& table, const QString& event, const QString& condition)
{
    const QString when = condition.isEmpty() ? u"1 = 1"_s : condition;
    if (db.engine() == platform::Engine::Sqlite) {
        db.executeUnprepared(u"CREATE TRIGGER FALHA_%1 BEFORE %2 ON %1 WHEN %3 "
                             u"BEGIN SELECT RAISE(ABORT, 'falha provocada no teste'); END"_s.arg(table, event, when));
        return;
    }
    db.executeUnprepared(u"CREATE FUNCTION FALHA_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         u"IF %2 THEN RAISE EXCEPTION 'falha provocada no teste'; END IF; RETURN NEW; END $$"_s.arg(table, when));
    db.executeUnprepared(u"CREATE TRIGGER FALHA_%1 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION FALHA_%1()"_s.arg(table, event));
}

void stopFailingWritesOf(platform::Database& db, const QString& table)
{
    const bool postgres = db.engine() == platform::Engine::Postgres;
    db.executeUnprepared(u"DROP TRIGGER FALHA_%1"_s.arg(table) + (postgres ? u" ON %1"_s.arg(table) : QString()));
    // The trigger's function goes too, so the same table can be made to fail again.
    if (postgres)
        db.executeUnprepared(u"DROP FUNCTION FALHA_%1()"_s.arg(table));
}

qint64 backendOf(platform::Database& db)
{
    return db.scalar(u"SELECT pg_backend_pid()"_s).toLongLong();
}

PGconn* sessionOf(platform::Database& db)
{
    const qint64 backend = backendOf(db);
    for (PGconn* connection : platform::libpq::openConnections()) {
        if (PQbackendPID(connection) == backend)
            return connection;
    }
    return nullptr;
}

PGconn* sessionOnPort(int port)
{
    for (PGconn* connection : platform::libpq::openConnections()) {
        if (QByteArray(PQport(connection)).toInt() == port)
            return connection;
    }
    return nullptr;
}

bool awaitLinkEnded(PGconn* session)
{
    // The server sends its last words, leaves its lists, and only then lets the socket go: the
    // other end's closing is what the program looks for.
    pollfd link {PQsocket(session), POLLRDHUP, 0};
    for (int look = 0; look < 100; ++look) {
        if (::poll(&link, 1, 50) > 0 && (link.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            return true;
    }
    return false;
}

void endBackend(const TestDatabase& database, qint64 backend)
{
    const auto admin = database.openAnother();
    (void)admin->scalar(u"SELECT pg_terminate_backend(CAST(? AS INTEGER))"_s, {backend});
    awaitBackendGone(*admin, backend);
}

void awaitBackendGone(platform::Database& admin, qint64 backend)
{
    // Gone from the server's list once it has ended.
    for (int poll = 0; poll < 1000; ++poll) {
        (void)admin.scalar(u"SELECT pg_stat_clear_snapshot()"_s);
        if (admin.scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER)"_s, {backend}).toInt() == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The server lists a transaction by its 32-bit id; the id of the transaction running adds the
// count of wraparounds above (none on a test's cluster).
quint64 transactionOf(const platform::ConnectionSettings& server, qint64 backend)
{
    const auto admin = platform::Database::open(server);
    return admin
        ->scalar(u"SELECT COALESCE(CAST(CAST(backend_xid AS TEXT) AS BIGINT), 0) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER)"_s,
            {backend})
        .toULongLong();
}

std::vector<quint64> commitUnits(platform::Database& other, int units)
{
    std::vector<quint64> ids;
    for (int unit = 0; unit < units; ++unit) {
        platform::Transaction transaction(other);
        ids.push_back(other.scalar(u"SELECT CAST(CAST(pg_current_xact_id() AS TEXT) AS BIGINT) % 4294967296"_s).toULongLong());
        transaction.commit();
    }
    return ids;
}

void endEveryBackend(const TestDatabase& database)
{
    const auto admin = database.openAnother();
    platform::Query others = admin->select(
        u"SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()"_s);
    std::vector<qint64> backends;
    while (others.next())
        backends.push_back(others.int64(u"pid"_s));
    for (const qint64 backend : backends)
        endBackend(database, backend);
}

void resumeLater(const std::vector<qint64>& pids)
{
    QStringList listed;
    for (const qint64 pid : pids)
        listed << QString::number(pid);
    // Its standard streams are let go at once: a test runner reads the test's output until the
    // last process holding it ends, which would be this one, a minute on.
    QProcess::startDetached(u"sh"_s, {u"-c"_s, u"exec </dev/null >/dev/null 2>&1; sleep 60; kill -CONT %1"_s.arg(listed.join(u' '))});
}

StoppedProcess::StoppedProcess(qint64 pid)
    : m_pid(pid)
{
    // The safety net first: a process of its own resumes the server a minute on, whatever
    // becomes of this one.
    resumeLater({pid});
    if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
        throw std::runtime_error("the server process " + std::to_string(pid) + " cannot be stopped: " + std::strerror(errno));
    m_stopped = true;
}

StoppedProcess::~StoppedProcess()
{
    resume();
}

void StoppedProcess::resume()
{
    if (m_stopped)
        ::kill(pid_t(m_pid), SIGCONT);
    m_stopped = false;
}

BackendEnderOnWait::BackendEnderOnWait(const TestDatabase& database, qint64 backend)
{
    // Opened here, so the watcher is ready before the unit of work starts.
    m_watcher = database.openAnother();
    m_thread = std::thread([this, watcher = m_watcher.get(), backend] {
        for (int poll = 0; poll < 4000 && !m_stop; ++poll) {
            (void)watcher->scalar(u"SELECT pg_stat_clear_snapshot()"_s);
            if (watcher->scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER) AND wait_event_type = 'Lock'"_s,
                           {backend})
                    .toInt()
                > 0) {
                (void)watcher->scalar(u"SELECT pg_terminate_backend(CAST(? AS INTEGER))"_s, {backend});
                m_ended = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

BackendEnderOnWait::~BackendEnderOnWait()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool BackendEnderOnWait::ended()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_ended;
}

HeldRow::HeldRow(const TestDatabase& database, const QString& table, const QString& keyColumn, qint64 key)
    : m_other(database.openAnother())
{
    if (m_other->engine() == platform::Engine::Sqlite) {
        m_other->executeUnprepared(u"BEGIN IMMEDIATE"_s);
    } else {
        m_other->executeUnprepared(u"BEGIN"_s);
        (void)m_other->scalar(u"SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE"_s.arg(table, keyColumn), {key});
    }
    m_held = true;
}

HeldRow::~HeldRow()
{
    release();
}

void HeldRow::release()
{
    if (!m_held)
        return;
    m_held = false;
    m_other->executeUnprepared(u"ROLLBACK"_s);
}

} // namespace testing_support
