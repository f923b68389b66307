#pragma once

#include <libpq-fe.h>

#include <vector>

namespace platform::libpq {

// The program's own connections to PostgreSQL servers (PostgresConnection) open now, for the tests
// that act on a session behind the program's back as a connection pooler does. The program calls
// libpq through its own header and library.
[[nodiscard]] std::vector<PGconn*> openConnections();

} // namespace platform::libpq
