#pragma once

#include "platform/data/ServerQuestion.h"

#include <QByteArray>

class QVariant;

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

// Whether the server would take one more connection of this login now, as it counts at a log-in:
// a slot under its max_connections (but those it keeps for superusers), under the login's
// CONNECTION LIMIT and under the database's. Behind a pooler, the pooler's question needs one: a
// log-in the server refuses puts the pooler into its pause before the next (PgBouncer's
// server_login_retry), when it opens no server connection, not even the one a cancel request needs.
// The server shows a login the kind of its own processes only: another login's process in a
// database counts as a client, though it may be a worker of a parallel query (a slot counted taken
// that is free, never the other way).
inline constexpr const char* kFreeSlotQuery =
    "SELECT CASE WHEN r.rolsuper THEN count(*) < current_setting('max_connections')::int "
    "ELSE count(*) < current_setting('max_connections')::int - current_setting('superuser_reserved_connections')::int "
    "- coalesce(nullif(current_setting('reserved_connections', true), '')::int, 0) "
    "AND (r.rolconnlimit < 0 OR count(*) FILTER (WHERE a.usesysid = r.oid) < r.rolconnlimit) "
    "AND (d.datconnlimit < 0 OR count(*) FILTER (WHERE a.datid = d.oid) < d.datconnlimit) END "
    "FROM pg_stat_activity a, pg_roles r, pg_database d "
    "WHERE a.usesysid IS NOT NULL AND a.datid IS NOT NULL AND coalesce(a.backend_type, 'client backend') = 'client backend' "
    "AND r.rolname = session_user AND d.datname = current_database() "
    "GROUP BY r.rolsuper, r.rolconnlimit, r.oid, d.datconnlimit, d.oid";

// The question, run in the message that opens the connection: its answer is the last one. The
// free slot comes with it, for a link that turns out not to be direct.
[[nodiscard]] QByteArray query();

// Whether `serverView`, the question's answer on `connection`, shows a link with nothing between.
[[nodiscard]] bool holds(PGconn* connection, const AnsweredRow& serverView);

// Whether the free slot's answer (the opening question's, or kFreeSlotQuery's alone) says the server
// takes one more connection. Nothing said counts as a slot free: the pooler's question is asked.
[[nodiscard]] bool slotFree(const AnsweredRow& serverView);
[[nodiscard]] bool slotFree(const QVariant& answer);

} // namespace direct_link

} // namespace platform
