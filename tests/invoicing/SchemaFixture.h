#pragma once

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

namespace schema_fixture {

// The key of the row of `table` whose `column` equals `value`, after writing `values` into it;
// the row is added when there is none. Reference lists come seeded, so fixtures reuse their
// rows instead of adding a second one with the same code.
qint64 upsert(platform::Database& db, const QString& table, const QString& key, const QString& column,
    const QVariant& value, const platform::ColumnValues& values = {});

// An exact decimal from machine text ("1234.56"), as a value and as a bound parameter.
platform::Decimal decimal(const char* text);
QVariant dec(const char* text);

} // namespace schema_fixture
