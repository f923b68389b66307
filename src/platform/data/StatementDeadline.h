#pragma once

#include <QSqlDatabase>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// The program's own limit on a PostgreSQL statement, COMMIT included. A server that stops
// answering (a stopped process, a link that stops carrying packets) cancels nothing by itself:
// its statement time-out cannot fire and the host still acknowledges every packet, so libpq
// would wait for ever. Past the limit a watcher shuts the connection's socket: libpq's wait
// ends as for a connection the server closed, and the statement is given up. The server drops
// the unit with the connection; expired() tells the connection so.
class StatementDeadline {
public:
    // `givenUp` runs on the watcher's thread as a statement is given up, while the statement's
    // own thread still waits inside it: what it marks is seen there once the statement ends.
    StatementDeadline(std::chrono::milliseconds limit, std::function<void()> givenUp);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline&) = delete;
    StatementDeadline& operator=(const StatementDeadline&) = delete;

    // Bounds what a statement waits for from the server while it lives: made before the
    // statement goes, on the connection's own thread.
    class Watch {
    public:
        Watch(StatementDeadline* deadline, const QSqlDatabase& connection);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        StatementDeadline* m_deadline;
    };

    // Whether a statement was given up since the connection was last opened: the connection
    // is unusable then.
    [[nodiscard]] bool expired() const;
    // A new connection: nothing given up on it.
    void reset();
    // A schema upgrade's statements take as long as they need: while lifted, a statement that
    // starts is not watched.
    void setLifted(bool lifted);

private:
    void arm(int socket);
    void disarm();
    void watch();

    const std::chrono::milliseconds m_limit;
    const std::function<void()> m_givenUp;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_watcher; // started with the first statement
    int m_socket = -1;
    bool m_armed = false;
    bool m_expired = false;
    bool m_stopping = false;
    bool m_idle = false; // the watcher sleeps until a statement is armed
    std::chrono::steady_clock::time_point m_due;
    std::atomic<bool> m_lifted = false;
};

// The socket of the libpq connection behind a Qt connection; -1 when there is none.
[[nodiscard]] int postgresSocket(const QSqlDatabase& connection);

} // namespace platform
