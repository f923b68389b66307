#include "platform/data/StatementDeadline.h"

#include "platform/data/LibPq.h"

#include <QSqlDriver>
#include <QVariant>
#include <QtDebug>

#include <utility>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace platform {

namespace {

void shutSocket(int socket)
{
#ifdef Q_OS_WIN
    ::shutdown(static_cast<SOCKET>(socket), SD_BOTH);
#else
    ::shutdown(socket, SHUT_RDWR);
#endif
}

} // namespace

int postgresSocket(const QSqlDatabase& connection)
{
    using Socket = int (*)(const void* connection);
    static const auto socketOf = reinterpret_cast<Socket>(libpq::call("PQsocket"));
    if (!socketOf || !connection.driver())
        return -1;
    const QVariant handle = connection.driver()->handle();
    // The driver names the type by libpq's typedef or by its struct.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return -1;
    const void* pg = *static_cast<void* const*>(handle.constData());
    return pg ? socketOf(pg) : -1;
}

StatementDeadline::StatementDeadline(std::chrono::milliseconds limit, std::function<void()> givenUp)
    : m_limit(limit)
    , m_givenUp(std::move(givenUp))
{
}

StatementDeadline::~StatementDeadline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
}

StatementDeadline::Watch::Watch(StatementDeadline* deadline, const QSqlDatabase& connection)
    : m_deadline(deadline)
{
    if (m_deadline && m_deadline->m_lifted.load())
        m_deadline = nullptr;
    if (!m_deadline)
        return;
    const int socket = postgresSocket(connection);
    if (socket < 0)
        m_deadline = nullptr;
    else
        m_deadline->arm(socket);
}

StatementDeadline::Watch::~Watch()
{
    if (m_deadline)
        m_deadline->disarm();
}

bool StatementDeadline::expired() const
{
    const std::lock_guard lock(m_mutex);
    return m_expired;
}

void StatementDeadline::reset()
{
    const std::lock_guard lock(m_mutex);
    m_expired = false;
}

void StatementDeadline::setLifted(bool lifted)
{
    m_lifted = lifted;
}

// Each row fetched arms and disarms: neither wakes the watcher unless it sleeps with nothing
// to watch. It wakes at the due time it last saw, and looks again at the statement then.
void StatementDeadline::arm(int socket)
{
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_watcher.joinable())
            m_watcher = std::thread([this] { watch(); });
        m_socket = socket;
        m_due = std::chrono::steady_clock::now() + m_limit;
        m_armed = true;
        wake = m_idle;
    }
    if (wake)
        m_changed.notify_all();
}

void StatementDeadline::disarm()
{
    const std::lock_guard lock(m_mutex);
    m_armed = false;
}

void StatementDeadline::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_armed) {
            m_idle = true;
            m_changed.wait(lock);
            m_idle = false;
            continue;
        }
        const std::chrono::steady_clock::time_point due = m_due;
        m_changed.wait_until(lock, due, [this] { return m_stopping; });
        if (m_stopping || !m_armed || std::chrono::steady_clock::now() < m_due)
            continue;
        // Under the lock: the statement's watch has not ended, so the socket is still its own.
        qWarning().noquote() << "the database server did not answer within" << m_limit.count() << "ms: the statement is given up";
        shutSocket(m_socket);
        m_expired = true;
        m_armed = false;
        // Under the lock too: the statement's thread takes it as its watch ends, and sees it then.
        if (m_givenUp)
            m_givenUp();
    }
}

} // namespace platform
