#include "platform/data/LockWaitWatch.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <QDebug>

#include <chrono>

namespace platform {

namespace {
// Often enough that the clerk sees a wait begin and end about as it happens.
constexpr std::chrono::milliseconds kPollInterval(250);
} // namespace

LockWaitWatch::LockWaitWatch(ConnectionSettings settings, qint64 backend, std::function<void(bool waiting)> told)
    : m_settings(std::move(settings))
    , m_backend(backend)
    , m_told(std::move(told))
    , m_thread([this] { watch(); })
{
}

LockWaitWatch::~LockWaitWatch()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    m_thread.join();
}

void LockWaitWatch::watch()
{
    bool waiting = false;
    try {
        // Opened, used and closed on this thread alone.
        const std::unique_ptr<Database> watcher = Database::open(m_settings);
        const QString& query = watcher->dialect().lockWaitQuery;
        std::unique_lock lock(m_mutex);
        while (!m_stopped.wait_for(lock, kPollInterval, [this] { return m_stopping; })) {
            lock.unlock();
            const bool now = watcher->scalar(query, {m_backend}).toBool();
            if (now != waiting) {
                waiting = now;
                m_told(waiting);
            }
            lock.lock();
        }
    } catch (const DatabaseError& error) {
        // The waits are still waited for; only the clerk is not told of them.
        qWarning().noquote() << "the waits of the schema upgrade cannot be watched:" << error.reason();
    }
    if (waiting)
        m_told(false);
}

} // namespace platform
