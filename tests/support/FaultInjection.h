#pragma once

#include "platform/data/Database.h"

namespace testing_support {

// Makes the database refuse writes of the table on the event ("INSERT", "UPDATE"), as a full
// disk or a lost connection would, on either engine: every such write, or only those for which
// condition holds (SQL over the new row NEW and the table). The condition is test text, never a
// value.
void failWritesOf(platform::Database& db, const QString& table, const QString& event, const QString& condition = {});
// The table's writes go through again.
void stopFailingWritesOf(platform::Database& db, const QString& table);

} // namespace testing_support
