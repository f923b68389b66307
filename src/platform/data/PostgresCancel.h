#pragma once

#include <memory>

namespace platform {

// A request to stop the statement a PostgreSQL connection is running, sent from any thread.
// The calls are libpq's, found at run time in the library the Qt driver has loaded, so the
// program links no libpq of its own.
class PostgresCancel {
public:
    // For the driver's connection handle (a PGconn*); nothing when libpq's cancel calls
    // cannot be found. Made on the connection's own thread.
    static std::shared_ptr<PostgresCancel> of(void* connection);
    ~PostgresCancel();
    PostgresCancel(const PostgresCancel&) = delete;
    PostgresCancel& operator=(const PostgresCancel&) = delete;

    // Opens a short connection to the server to deliver the request: it waits for the network.
    // A connection running nothing ignores it.
    void send() const;

    // libpq's calls, once found.
    struct Calls;

private:
    PostgresCancel(const Calls& calls, void* cancel);

    const Calls& m_calls;
    void* m_cancel;
};

} // namespace platform
