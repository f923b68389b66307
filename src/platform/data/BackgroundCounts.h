#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QObject>
#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

class Database;

// Counts made on a thread and a connection of their own, so that the window that asks for one
// goes on answering keys while the server counts. Each asker has at most one count that
// matters: asking again, or cancelling, drops its count still waiting and stops the one
// running. Counts of different askers run one after the other. The connection opens at the
// first count and closes with this object, which belongs to the thread that made it.
class BackgroundCounts {
public:
    using Count = std::function<qint64(Database&)>;
    // The count, or nothing when it could not be made (the reason is logged).
    using Done = std::function<void(std::optional<qint64>)>;

    explicit BackgroundCounts(ConnectionSettings settings);
    ~BackgroundCounts();
    BackgroundCounts(const BackgroundCounts&) = delete;
    BackgroundCounts& operator=(const BackgroundCounts&) = delete;

    // Whether a connection of its own made with these settings reaches the same database (a
    // SQLite database in memory is the connection's alone).
    [[nodiscard]] static bool reaches(const ConnectionSettings& settings);

    // A number of its own for each asker.
    [[nodiscard]] quint64 newAsker();
    // Runs count on the thread, with its connection; done then runs on this object's thread,
    // unless the asker asked again or cancelled first. count must not touch what the asking
    // thread uses: it gets copies.
    void start(quint64 asker, Count count, Done done);
    void cancel(quint64 asker);

private:
    struct Job {
        quint64 asker = 0;
        quint64 ticket = 0;
        Count count;
    };

    void work();
    [[nodiscard]] std::optional<qint64> run(const Job& job);
    void deliver(quint64 asker, quint64 ticket, std::optional<qint64> result);
    // With m_mutex held: drops the asker's job waiting and stops its job running.
    void dropLocked(quint64 asker);

    const ConnectionSettings m_settings;
    // Lives on the owner's thread: the answers come back through its event queue.
    std::unique_ptr<QObject> m_receiver;
    // Owner's thread only: who waits for which ticket.
    std::map<quint64, std::pair<quint64, Done>> m_waiting;
    quint64 m_nextAsker = 0;
    quint64 m_nextTicket = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::optional<quint64> m_runningAsker;
    bool m_runningDropped = false; // nobody wants the running count any more
    Database* m_database = nullptr; // the thread's connection, once open
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace platform
