#pragma once

#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_cancel PGcancel;

namespace platform {

// A request to stop the statement a PostgreSQL connection is running, sent from any thread.
class PostgresCancel {
public:
    // For libpq's connection; nothing when there is none. Made on the connection's own thread.
    static std::shared_ptr<PostgresCancel> of(PGconn* connection);
    ~PostgresCancel();
    PostgresCancel(const PostgresCancel&) = delete;
    PostgresCancel& operator=(const PostgresCancel&) = delete;

    // Opens a short connection to the server to deliver the request: it waits for the network.
    // A connection running nothing ignores it.
    void send() const;

private:
    explicit PostgresCancel(PGcancel* cancel);

    PGcancel* m_cancel;
};

} // namespace platform
