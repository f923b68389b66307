#pragma once

#include "platform/data/ConnectionSettings.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// Tells when a server process waits for a lock another session holds, and when it stops
// waiting: a connection of its own, on a thread of its own, asks the server a few times a
// second. The connection it watches is busy inside its statement all the while.
class LockWaitWatch {
public:
    LockWaitWatch(ConnectionSettings settings, qint64 backend, std::function<void(bool waiting)> told);
    // Stops asking; a wait told and not ended is told ended.
    ~LockWaitWatch();
    LockWaitWatch(const LockWaitWatch&) = delete;
    LockWaitWatch& operator=(const LockWaitWatch&) = delete;

private:
    void watch();

    const ConnectionSettings m_settings;
    const qint64 m_backend;
    const std::function<void(bool waiting)> m_told;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace platform
