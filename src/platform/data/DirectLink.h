#pragma once

#include "platform/data/ServerQuestion.h"

#include <QByteArray>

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

// The question, run in the message that opens the connection: its answer is the last one. It also
// names the session's login, which fails where the login the server connection logged in as is
// gone (a pooler's server connection of a login dropped and made again).
[[nodiscard]] QByteArray query();

// Whether `serverView`, the question's answer on `connection`, shows a link with nothing between.
[[nodiscard]] bool holds(PGconn* connection, const AnsweredRow& serverView);

// The server process that answered the question: the one the session was opened on; its number,
// and its number with the server's start (kServerProcess), which no process after a restart has.
[[nodiscard]] int process(const AnsweredRow& serverView);
[[nodiscard]] QByteArray processIdentity(const AnsweredRow& serverView);

// Whether a pooler answered the log-in, as the log-in's key tells before any statement is answered.
// A server's key, carried unchanged by a relay, names the server process; PgBouncer draws a key of
// its own for each client at random, whose process number is almost never one a system hands out
// (Linux: 1 to 4194304, other systems fewer).
[[nodiscard]] bool keyOfAPooler(PGconn* connection);

// Whether the process that answered the question is not the one whose key the log-in gave: a pooler
// answered the log-in itself.
[[nodiscard]] bool answeredByAPooler(PGconn* connection, const AnsweredRow& serverView);

} // namespace direct_link

} // namespace platform
