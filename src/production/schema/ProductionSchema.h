#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace production {

// Production planning lines, manufacturing orders with their postings, the operations and
// scrap-reason registers, the machines with their downtime history, parts used and pictures,
// and the technical sheets. Tables come in an order where enforced references point
// backwards.
std::vector<platform::TableDef> productionTables();

// The planning lines with their product, as the planning window lists them.
std::vector<platform::ViewDef> productionViews();

} // namespace production
