#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace bookkeeping {

// The export writes no table of its own: the accountant it reads is kept with the partners.
std::vector<platform::TableDef> bookkeepingTables();

// The period's issued and received documents with their lines, as the fiscal bookkeeping
// export reads them. The company views and the item view it also reads belong to the areas
// that own those tables.
std::vector<platform::ViewDef> bookkeepingViews();

} // namespace bookkeeping
