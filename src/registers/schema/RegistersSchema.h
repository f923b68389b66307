#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace platform {
class Database;
}

namespace registers {

// Companies, business groups, users with their rights and companies, and the general
// registers (cost centres, payment terms, units, exchange rates, currencies, holidays).
// Enforced foreign keys point only backwards in this list.
std::vector<platform::TableDef> registersTables();

// The lists read from the company and user tables. They join the partner tables, so
// they are created once every area's tables exist.
std::vector<platform::ViewDef> registersViews();

// The currencies that no window writes: "Real" takes key 1, which the title generators
// store, then "Dolar" and "Euro", the two that get the web quote. Run once, on a new
// database.
void seedRegistersRows(platform::Database& db);

} // namespace registers
