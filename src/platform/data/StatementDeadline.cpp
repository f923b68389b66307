#include "platform/data/StatementDeadline.h"

#include "platform/data/LibPq.h"
#include "platform/data/PostgresCancel.h"

#include <QtDebug>

#include <algorithm>

#include <cerrno>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#include <sys/socket.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <sys/ioctl.h>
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

// Waits up to `ms` (-1: as long as it takes) for bytes to read on the socket, or for its end:
// 1 when there are, 0 when the time passed, -1 when the wait failed.
int awaitBytes(int socket, int ms)
{
    for (;;) {
#ifdef Q_OS_WIN
        WSAPOLLFD waiting { static_cast<SOCKET>(socket), POLLRDNORM, 0 };
        const int ready = ::WSAPoll(&waiting, 1, ms);
        if (ready >= 0)
            return ready > 0 ? 1 : 0;
        return -1;
#else
        pollfd waiting { socket, POLLIN, 0 };
        const int ready = ::poll(&waiting, 1, ms);
        if (ready >= 0)
            return ready > 0 ? 1 : 0;
        if (errno != EINTR)
            return -1;
#endif
    }
}

} // namespace

StatementDeadline::StatementDeadline(std::chrono::milliseconds limit, std::chrono::milliseconds quiet)
    : m_limit(std::chrono::duration_cast<Clock::duration>(limit).count())
    , m_quiet(std::chrono::duration_cast<Clock::duration>(std::min(quiet, limit)).count())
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
    m_cancelUndelivered.store(false, std::memory_order_release);
    m_expired.store(false, std::memory_order_release);
    if (!m_watcher.joinable() && socket >= 0)
        m_watcher = std::thread([this] { watch(); });
}

void StatementDeadline::forgetSocket()
{
    const std::lock_guard lock(m_socketMutex);
    m_socket = -1;
}

void StatementDeadline::setCancel(std::shared_ptr<PostgresCancel> cancel)
{
    const std::lock_guard lock(m_stopMutex);
    m_cancel = std::move(cancel);
}

StatementDeadline::Watch::Watch(StatementDeadline* deadline) noexcept
    : m_deadline(deadline && !deadline->m_lifted.load(std::memory_order_relaxed) ? deadline : nullptr)
{
    if (!deadline)
        return;
    // A cancel request still on its way would stop this statement: it goes once that one is
    // through, or the connection given up with it (the watcher waits for it within its bound).
    // Stamped under the same lock as the watcher's look before it sends one.
    std::unique_lock lock(deadline->m_cancelMutex);
    deadline->m_cancelThrough.wait_for(lock, kCancelBound + std::chrono::seconds(1), [deadline] { return !deadline->m_cancelling; });
    if (m_deadline)
        m_deadline->m_heard.store(now(), std::memory_order_release);
}

StatementDeadline::Watch::~Watch()
{
    if (m_deadline)
        m_deadline->m_heard.store(0, std::memory_order_release);
}

namespace {

// The bytes the system still holds to send on the socket, where it tells them (-1 elsewhere).
int unsentBytes(int socket)
{
#ifdef Q_OS_LINUX
    int unsent = 0;
    return ::ioctl(socket, SIOCOUTQ, &unsent) == 0 ? unsent : -1;
#else
    (void)socket;
    return -1;
#endif
}

// How often a send that waits on the link looks whether its bytes still leave: the system wakes
// the wait only once a good part of its buffer is free again, which over a slow line may take
// longer than the time-out.
constexpr int kSendLookMs = 200;

} // namespace

bool StatementDeadline::Watch::sent(PGconn* connection, const std::function<int(PGconn*)>& send)
{
    // Without blocking, libpq takes the whole message into its buffer and sends what the link
    // takes; the rest goes as the link drains, each step heard. Its buffer is empty again before
    // the connection blocks again.
    if (PQsetnonblocking(connection, 1) != 0)
        return false;
    bool whole = send(connection) != 0;
    const int socket = PQsocket(connection);
    for (int left = whole ? PQflush(connection) : -1; left != 0; left = PQflush(connection)) {
        if (left < 0) {
            whole = false;
            break;
        }
        const int unsent = unsentBytes(socket);
#ifdef Q_OS_WIN
        WSAPOLLFD waiting { static_cast<SOCKET>(socket), POLLRDNORM | POLLWRNORM, 0 };
        const int ready = ::WSAPoll(&waiting, 1, kSendLookMs);
#else
        pollfd waiting { socket, POLLIN | POLLOUT, 0 };
        const int ready = ::poll(&waiting, 1, kSendLookMs);
        if (ready < 0 && errno == EINTR)
            continue;
#endif
        if (ready < 0) {
            whole = false;
            break;
        }
        // The link took bytes (the system holds fewer to send, or has room again), or brought
        // some: either way it carries.
        const int nowUnsent = unsentBytes(socket);
        if (ready > 0 || (nowUnsent >= 0 && nowUnsent < unsent))
            heard();
        if ((waiting.revents & POLLIN) && !PQconsumeInput(connection)) {
            whole = false;
            break;
        }
    }
    if (PQsetnonblocking(connection, 0) != 0)
        whole = false;
    return whole;
}

PGresult* StatementDeadline::Watch::results(PGconn* connection)
{
    // An encrypted link may hold bytes that libpq has taken off the socket but not yet read: the
    // socket then shows nothing, so the wait looks again at short intervals. A plain link wakes
    // the wait only when bytes come (or when the watcher shuts it).
    // What was sent may still be leaving the system's buffer over a slow line: a wait that runs
    // out looks at it, each step heard, until nothing is left to leave (or the system cannot
    // tell). An answer that comes at once costs no look.
    const int lookMs = PQsslInUse(connection) || PQgssEncInUse(connection) ? 20 : -1;
    const int socket = PQsocket(connection);
    constexpr int kNotLooked = -2;
    int unsent = kNotLooked;
    PGresult* kept = nullptr;
    for (;;) {
        while (PQisBusy(connection)) {
            const bool mayLeave = unsent == kNotLooked || unsent > 0;
            const int ready = awaitBytes(socket, lookMs < 0 && mayLeave ? kSendLookMs : lookMs);
            if (ready < 0)
                break; // libpq's own wait in PQgetResult tells what failed
            if (ready == 0 && mayLeave) {
                const int nowUnsent = unsentBytes(socket);
                if (unsent > 0 && nowUnsent >= 0 && nowUnsent < unsent)
                    heard();
                unsent = nowUnsent;
            }
            if (ready > 0)
                heard();
            if (!PQconsumeInput(connection))
                break; // the connection failed: PQgetResult gives the failure
        }
        PGresult* next = PQgetResult(connection);
        if (!next)
            return kept;
        if (kept && PQresultStatus(kept) == PGRES_FATAL_ERROR) {
            PQclear(next);
            continue;
        }
        PQclear(kept);
        kept = next;
    }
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
        const std::int64_t quiet = std::min(m_quiet > 0 ? m_quiet : limit, limit);
        const std::int64_t heard = m_heard.load(std::memory_order_acquire);
        const std::int64_t at = now();
        // A statement that starts afterwards cannot be quiet sooner than that.
        std::int64_t next = at + quiet;
        if (heard != 0) {
            const std::int64_t silent = at - heard;
            if (silent >= limit) {
                giveUp(heard);
            } else if (silent >= quiet && m_quietToldAt != heard && m_cancel) {
                m_quietToldAt = heard;
                const std::shared_ptr<PostgresCancel> cancel = m_cancel;
                lock.unlock();
                stopQuiet(heard, *cancel);
                lock.lock();
                continue;
            } else {
                next = heard + (silent >= quiet ? limit : quiet);
            }
        }
        m_changed.wait_until(lock, Clock::time_point(Clock::duration(next)));
    }
}

void StatementDeadline::giveUp(std::int64_t heard)
{
    const std::lock_guard lock(m_socketMutex);
    // The same statement still waits, having heard nothing since, on the socket of the
    // connection that runs it.
    if (m_socket < 0 || m_expired.load(std::memory_order_acquire) || m_heard.load(std::memory_order_acquire) != heard)
        return;
    qWarning().noquote() << "the database server sent nothing for"
                         << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(m_limit.load())).count()
                         << "ms: the statement is given up";
    shutLocked(false);
}

void StatementDeadline::stopQuiet(std::int64_t heard, const PostgresCancel& cancel)
{
    {
        const std::lock_guard lock(m_cancelMutex);
        // Only the statement it is meant for: one that ended since, or heard more, is left alone,
        // and none starts until the request is through.
        if (m_heard.load(std::memory_order_acquire) != heard)
            return;
        m_cancelling = true;
    }
    const PostgresCancel::Delivery delivery = cancel.sendWithin(kCancelBound);
    if (delivery != PostgresCancel::Delivery::Taken) {
        const std::lock_guard lock(m_socketMutex);
        // Still on its way, the request could reach the server under the next statement: the
        // connection goes, whatever it runs by now. One that failed leaves a statement that
        // ended meanwhile alone.
        const bool stillWaits = m_heard.load(std::memory_order_acquire) == heard;
        if (m_socket >= 0 && !m_expired.load(std::memory_order_acquire) && (stillWaits || delivery == PostgresCancel::Delivery::OnItsWay)) {
            qWarning().noquote() << "the request to stop the statement quiet for the time-out did not reach the database server:"
                                 << "the statement is given up";
            shutLocked(true);
        }
    }
    {
        const std::lock_guard lock(m_cancelMutex);
        m_cancelling = false;
    }
    m_cancelThrough.notify_all();
}

void StatementDeadline::shutLocked(bool cancelUndelivered)
{
    // Marked first: the statement's thread, woken by the shut, finds it so.
    m_cancelUndelivered.store(cancelUndelivered, std::memory_order_release);
    m_expired.store(true, std::memory_order_release);
    shutSocket(m_socket);
}

} // namespace platform
