#pragma once

#include <libpq-fe.h>

class QSqlDatabase;

namespace platform::libpq {

// libpq's connection behind a connection the Qt driver opened (its handle); nullptr when the
// connection is not PostgreSQL's or is not open. The program calls libpq through its own header
// and library, which is the very library the driver has loaded.
[[nodiscard]] PGconn* connectionOf(const QSqlDatabase& db);

} // namespace platform::libpq
