#pragma once

#include "platform/data/Database.h"

namespace sales_test {

// Makes the database refuse every write of the table on the event ("INSERT", "UPDATE"), as a
// full disk or a lost connection would, on either engine.
void failWritesOf(platform::Database& db, const QString& table, const QString& event);

} // namespace sales_test
