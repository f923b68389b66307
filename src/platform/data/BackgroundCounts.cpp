#include "platform/data/BackgroundCounts.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dialect.h"

#include <QMetaObject>
#include <QtDebug>

#include <exception>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#define NOMINMAX
#include <windows.h>
#endif

namespace platform {

namespace {

// The counting thread gives way to every other thread of the program: a count that reads every
// row (SQLite counts here, in the program) never slows the list's paint or the next key where
// they share a core. The count still runs whenever a core is free.
void giveWayToOtherThreads()
{
#if defined(Q_OS_LINUX)
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
#elif defined(Q_OS_WIN)
    (void)SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
#endif
}

} // namespace

BackgroundCounts::BackgroundCounts(ConnectionSettings settings)
    : m_settings(std::move(settings))
    , m_receiver(std::make_unique<QObject>())
{
}

BackgroundCounts::~BackgroundCounts()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
        if (m_runningAsker && m_database)
            m_database->interrupt();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // Answers still queued go with the receiver.
    m_receiver.reset();
}

bool BackgroundCounts::reaches(const ConnectionSettings& settings)
{
    if (Dialect::forEngine(Engine::Sqlite).qtDriver.compare(settings.driver, Qt::CaseInsensitive) != 0)
        return true;
    return !settings.database.isEmpty() && settings.database != QLatin1String(":memory:")
        && !settings.database.contains(QLatin1String("mode=memory"));
}

quint64 BackgroundCounts::newAsker()
{
    return ++m_nextAsker;
}

void BackgroundCounts::start(quint64 asker, Count count, Done done)
{
    const quint64 ticket = ++m_nextTicket;
    m_waiting[asker] = {ticket, std::move(done)};
    {
        std::lock_guard lock(m_mutex);
        dropLocked(asker);
        m_jobs.push_back({asker, ticket, std::move(count)});
        if (!m_thread.joinable())
            m_thread = std::thread([this] { work(); });
    }
    m_wake.notify_all();
}

void BackgroundCounts::cancel(quint64 asker)
{
    m_waiting.erase(asker);
    std::lock_guard lock(m_mutex);
    dropLocked(asker);
}

void BackgroundCounts::dropLocked(quint64 asker)
{
    std::erase_if(m_jobs, [asker](const Job& job) { return job.asker == asker; });
    if (m_runningAsker == asker && !m_runningDropped) {
        m_runningDropped = true;
        m_database->interrupt();
    }
}

void BackgroundCounts::work()
{
    giveWayToOtherThreads();
    std::unique_ptr<Database> database;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_runningAsker.reset();
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (!database) {
            try {
                database = Database::open(m_settings);
                database->allowInterrupts();
            } catch (const DatabaseError& error) {
                qWarning().noquote() << "no connection for counting:" << error.userText();
            }
        }
        std::optional<qint64> result;
        if (database) {
            {
                // From here on a newer request for the asker stops this count.
                std::lock_guard lock(m_mutex);
                if (m_stopping)
                    break;
                m_database = database.get();
                m_database->clearInterrupt();
                m_runningAsker = job.asker;
                m_runningDropped = false;
            }
            result = run(job);
        }
        QMetaObject::invokeMethod(
            m_receiver.get(), [this, asker = job.asker, ticket = job.ticket, result] { deliver(asker, ticket, result); },
            Qt::QueuedConnection);
    }
    std::lock_guard lock(m_mutex);
    m_database = nullptr;
    m_runningAsker.reset();
    // The connection closes here, on the thread that opened it.
    database.reset();
}

std::optional<qint64> BackgroundCounts::run(const Job& job)
{
    // A stop meant for an earlier count may reach the server while this one runs: a count that
    // fails is tried once more while it is still wanted.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return job.count(*m_database);
        } catch (const std::exception& error) {
            std::lock_guard lock(m_mutex);
            if (m_stopping || m_runningDropped)
                return std::nullopt;
            if (attempt == 1)
                qWarning().noquote() << "a count could not be made:" << error.what();
            m_database->clearInterrupt();
        }
    }
    return std::nullopt;
}

void BackgroundCounts::deliver(quint64 asker, quint64 ticket, std::optional<qint64> result)
{
    const auto waiting = m_waiting.find(asker);
    if (waiting == m_waiting.end() || waiting->second.first != ticket)
        return; // asked again or cancelled since
    Done done = std::move(waiting->second.second);
    m_waiting.erase(waiting);
    done(result);
}

} // namespace platform
