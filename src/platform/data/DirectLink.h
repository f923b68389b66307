#pragma once

#include "platform/data/ServerQuestion.h"

typedef struct pg_conn PGconn;

namespace platform {

// Whether nothing stands between the program's connection and its PostgreSQL server, found on that
// connection alone. The server tells how it sees the connection: its own process, the client's
// address and port, its own address and port (nothing for either over a local socket), and the
// port it listens on. A link with nothing between is the very socket the program holds: the
// server's view of it is the socket's own, seen from the other end, and the process whose key the
// server sent at the log-in is the one answering. A pooler (or any relay) answers on a socket of
// its own towards the server and sends a key of its own, so no link through one passes.
namespace direct_link {

// The question, run in the message that opens the connection: its answer is the last one.
inline constexpr const char* kQuery =
    "SELECT pg_backend_pid(), host(inet_client_addr()), inet_client_port(), host(inet_server_addr()), inet_server_port(), "
    "current_setting('port')";

// Whether `serverView`, the question's answer on `connection`, shows a link with nothing between.
[[nodiscard]] bool holds(PGconn* connection, const AnsweredRow& serverView);

} // namespace direct_link

} // namespace platform
