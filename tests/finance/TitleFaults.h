#pragma once

#include "platform/data/Database.h"

namespace finance_test {

// Makes the database refuse an insert into C_PAGAR_RECEBER once the condition holds (SQL over
// the new row NEW and the table), as a full disk or a lost connection would, on either
// engine. The condition is test text, never a value.
void failTitleInsertsWhen(platform::Database& db, const QString& condition);

} // namespace finance_test
