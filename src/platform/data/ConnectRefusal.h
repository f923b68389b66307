#pragma once

namespace platform {

class DatabaseError;
enum class DatabaseFailure;

// What a refused connection to the database server asks the installer to check: the server's name
// and port, the login and its password, the database's name, or nothing of the settings (a server
// with no connection free). Told by the server's code where it sends one, by a connection pooler's
// own words (PgBouncer sends every refusal under one code, 08P01, in fixed English), and by the
// connection's own failure otherwise.
enum class ConnectRefusal {
    NotARefusal,    // the connection was taken: the failure came after it
    ServerNotFound, // the name does not resolve, nothing listens on the port, or it speaks no PostgreSQL
    NotResponding,  // the server took no connection in time, or ran nothing on it in time, or is starting or stopping
    Login,          // the login, its password, or its right to connect
    Database,       // no database of that name (or, behind a pooler, none listed for it)
    Full,           // every connection the server (or the database) allows is in use
    LoginFull,      // every connection the login allows (its CONNECTION LIMIT) is in use
    PoolerLoginPaused, // the pooler cannot log in to the server now, and tries again in a few seconds
    LoginRemade,    // the login was dropped (and made again) under a server connection a pooler still holds
    Other,          // refused for a reason none of the above tells
};

[[nodiscard]] ConnectRefusal connectRefusalOf(const DatabaseError& error);

// What a refused connection is told as: the server's limit of connections (its own, but the slots it
// keeps, or the database's), the login's, or the pooler's pause after a log-in the server refused it,
// under the server's code or in its words as a pooler passes them on under its one code; any other
// refusal in the server's own words (Refusal).
[[nodiscard]] DatabaseFailure refusedAs(const DatabaseError& error);

} // namespace platform
