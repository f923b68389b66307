#pragma once

#include "bookkeeping/EfdDirection.h"

#include <QStringList>

namespace platform {
class Database;
}

namespace bookkeeping {

// Records 0000, 0001, 0002, 0005 and 0100: the file, the company and its accountant. The
// same five lines in both directions. Throws platform::DatabaseError when a query fails.
[[nodiscard]] QStringList efdOpeningLines(platform::Database& db, const EfdPeriod& period);

} // namespace bookkeeping
