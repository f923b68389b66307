#include "platform/data/StatementDeadline.h"

#include "platform/data/LibPq.h"

#include <QtDebug>

#include <algorithm>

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
    const PGconn* pg = libpq::connectionOf(connection);
    return pg ? PQsocket(pg) : -1;
}

StatementDeadline::StatementDeadline(std::chrono::milliseconds limit)
    : m_limit(std::chrono::duration_cast<Clock::duration>(limit).count())
{
}

StatementDeadline::~StatementDeadline()
{
    {
        const std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
}

std::int64_t StatementDeadline::now()
{
    // Never 0, which stands for no statement.
    return std::max<std::int64_t>(Clock::now().time_since_epoch().count(), 1);
}

void StatementDeadline::watchSocket(int socket)
{
    const std::lock_guard lock(m_socketMutex);
    m_socket = socket;
    m_expired.store(false, std::memory_order_release);
    if (!m_watcher.joinable() && socket >= 0)
        m_watcher = std::thread([this] { watch(); });
}

void StatementDeadline::forgetSocket()
{
    const std::lock_guard lock(m_socketMutex);
    m_socket = -1;
}

StatementDeadline::Watch::Watch(StatementDeadline* deadline) noexcept
    : m_deadline(deadline && !deadline->m_lifted.load(std::memory_order_relaxed) ? deadline : nullptr)
{
    if (m_deadline)
        m_deadline->m_started.store(now(), std::memory_order_release);
}

StatementDeadline::Watch::~Watch()
{
    if (m_deadline)
        m_deadline->m_started.store(0, std::memory_order_release);
}

void StatementDeadline::watch()
{
    std::unique_lock lock(m_stopMutex);
    while (!m_stopping) {
        const std::int64_t limit = m_limit.load(std::memory_order_relaxed);
        if (limit <= 0) {
            m_changed.wait(lock);
            continue;
        }
        const std::int64_t started = m_started.load(std::memory_order_acquire);
        const std::int64_t at = now();
        std::int64_t next = started == 0 ? at + limit : started + limit;
        if (started != 0 && at - started >= limit) {
            giveUp(started);
            next = at + limit;
        }
        m_changed.wait_until(lock, Clock::time_point(Clock::duration(next)));
    }
}

void StatementDeadline::giveUp(std::int64_t started)
{
    const std::lock_guard lock(m_socketMutex);
    // The same statement still waits, on the socket of the connection that runs it.
    if (m_socket < 0 || m_started.load(std::memory_order_acquire) != started)
        return;
    qWarning().noquote() << "the database server did not answer within"
                         << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(m_limit.load())).count()
                         << "ms: the statement is given up";
    // Marked first: the statement's thread, woken by the shut, finds it so.
    m_expired.store(true, std::memory_order_release);
    shutSocket(m_socket);
}

} // namespace platform
