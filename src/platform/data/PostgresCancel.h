#pragma once

#include <chrono>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_cancel PGcancel;

namespace platform {

// A request to stop the statement a PostgreSQL connection is running, sent from any thread: the
// protocol's own, keyed to the session. It needs no connection slot nor log-in, a pooler passes
// it on to the server it belongs to, and it goes to the address the connection reached, with no
// name to look up.
class PostgresCancel : public std::enable_shared_from_this<PostgresCancel> {
public:
    // For libpq's connection; nothing when there is none. Made on the connection's own thread.
    static std::shared_ptr<PostgresCancel> of(PGconn* connection);
    ~PostgresCancel();
    PostgresCancel(const PostgresCancel&) = delete;
    PostgresCancel& operator=(const PostgresCancel&) = delete;

    // Opens a short connection to the server to deliver the request: it waits for the network.
    // A connection running nothing ignores it.
    void send() const;

    enum class Delivery {
        Taken,   // the server took the request
        Failed,  // it could not be sent
        OnItsWay // not through within the bound: it may still reach the server
    };
    // Sends the request on a thread of its own, waiting for it at most `bound`: libpq's connect
    // has no bound of its own. A request still on its way then goes on alone, holding what it
    // needs.
    [[nodiscard]] Delivery sendWithin(std::chrono::milliseconds bound) const;

private:
    explicit PostgresCancel(PGcancel* cancel);
    // Whether the request reached the server; a failure is logged.
    bool deliver() const;

    PGcancel* m_cancel;
};

} // namespace platform
