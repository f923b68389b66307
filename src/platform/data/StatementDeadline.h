#pragma once

#include "platform/data/DatabaseError.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace platform {

class PostgresCancel;

// The program's own limit on a PostgreSQL statement, COMMIT included. A server that stops
// answering (a stopped process, a link that stops carrying packets) cancels nothing by itself:
// its statement time-out cannot fire and the host still acknowledges every packet, so libpq
// would wait for ever. Once a statement has heard nothing from the server for the limit, a
// watcher shuts the connection's socket: libpq's wait ends as for a connection the server
// closed, and the statement is given up. The server drops the unit with the connection;
// expired() tells the connection so. A result whose rows keep arriving is an answer, however
// long its transfer takes, and so is a value still leaving: each time bytes arrive or leave the
// statement tells the watch (heard()).
//
// The server's own statement time-out is off (it would count a result's whole transfer): a
// statement that has heard nothing for the clerk's time-out (`quiet`) is asked to stop by the
// session's cancel request, as that time-out stopped it, and is given up only at the limit. The
// request goes only while that statement still waits, and the next statement waits for it to be
// through: a late one would stop the next. A request that cannot be delivered within its bound
// gives the statement up at once, told as timed out, as the server's time-out told it.
//
// Watching costs a statement a store of a time stamp as bytes arrive and as it ends, and an
// uncontended lock as it starts: no wake-up. The watcher wakes by itself when the statement it
// last saw would reach the limit (from what it last heard then), or one limit later when it saw
// none, since a statement that starts afterwards cannot reach it sooner.
class StatementDeadline {
public:
    StatementDeadline(std::chrono::milliseconds limit, std::chrono::milliseconds quiet);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline&) = delete;
    StatementDeadline& operator=(const StatementDeadline&) = delete;

    // The socket of the connection just opened, on the connection's own thread: nothing is
    // given up on it yet.
    void watchSocket(int socket);
    // Before the connection closes: its socket number may then be given to another file.
    void forgetSocket();
    // The request that stops the statement of the connection just opened once it has been quiet
    // for `quiet`; without one the statement waits for the limit.
    void setCancel(std::shared_ptr<PostgresCancel> cancel);

    // How long the watcher waits for a cancel request to be through: a connect whose first packet
    // was lost is tried again after a second. Well within the limit's remainder.
    static constexpr std::chrono::milliseconds kCancelBound { 2000 };

    // Bounds what a statement waits for from the server while it lives: made before the
    // statement goes, on the connection's own thread.
    class Watch {
    public:
        explicit Watch(StatementDeadline* deadline) noexcept;
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

        // Bytes arrived from the server: the limit counts from now.
        void heard() noexcept
        {
            if (m_deadline)
                m_deadline->m_heard.store(now(), std::memory_order_release);
        }
        // Sends what `send` queues on the connection (a libpq PQsend... call, made without
        // blocking), telling the watch as its bytes leave; whether all of it went.
        [[nodiscard]] bool sent(PGconn* connection, const std::function<int(PGconn*)>& send);
        // Takes every result of what was just sent on the connection off the link, telling the
        // watch as bytes arrive: the first failure, else the last result (as PQexec gives it);
        // null only when libpq has none to give.
        [[nodiscard]] PGresult* results(PGconn* connection);

    private:
        StatementDeadline* m_deadline;
    };

    // Whether a statement was given up since the socket was handed over: the connection is
    // unusable then.
    [[nodiscard]] bool expired() const { return m_expired.load(std::memory_order_acquire); }
    // How a statement given up is told: as timed out when its cancel request could not be
    // delivered, the server not known to be away; as a server not answering at the limit.
    [[nodiscard]] DatabaseFailure givenUpAs() const
    {
        return m_cancelUndelivered.load(std::memory_order_acquire) ? DatabaseFailure::TimedOut : DatabaseFailure::ServerUnreachable;
    }
    // A schema upgrade's statements take as long as they need: while lifted, a statement that
    // starts is not watched.
    void setLifted(bool lifted) { m_lifted.store(lifted, std::memory_order_relaxed); }

private:
    using Clock = std::chrono::steady_clock;
    static std::int64_t now();
    void watch();
    // Shuts the socket when the statement that last heard from the server at `heard` still waits
    // without having heard more.
    void giveUp(std::int64_t heard);
    // Asks that statement to stop, if it still waits so, and waits for the request within its
    // bound.
    void stopQuiet(std::int64_t heard, const PostgresCancel& cancel);
    // Under m_socketMutex: the connection is given up, however the statement is to be told.
    void shutLocked(bool cancelUndelivered);

    // Read at each look, so that the limit may change while the connection lives; 0: none.
    std::atomic<std::int64_t> m_limit;
    const std::int64_t m_quiet;
    std::shared_ptr<PostgresCancel> m_cancel; // under m_stopMutex
    std::int64_t m_quietToldAt = 0; // the statement, by when it last heard, already asked to stop
    // When the statement now waiting started or last heard from the server (the clock's count),
    // 0 while none waits.
    std::atomic<std::int64_t> m_heard { 0 };
    std::atomic<bool> m_expired { false };
    std::atomic<bool> m_cancelUndelivered { false };
    // A cancel request on its way: a statement starts only once it is through.
    std::mutex m_cancelMutex;
    std::condition_variable m_cancelThrough;
    bool m_cancelling = false; // under m_cancelMutex
    std::atomic<bool> m_lifted { false };
    // The socket, handed over as the connection opens and closes and shut by the watcher: never
    // taken by a statement.
    std::mutex m_socketMutex;
    int m_socket = -1;
    std::mutex m_stopMutex;
    std::condition_variable m_changed; // told when the watcher is to stop
    bool m_stopping = false;
    std::thread m_watcher; // started with the first socket
};

} // namespace platform
