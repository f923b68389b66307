#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace platform {
class Database;
}

namespace partners {

// Business partners (customers, suppliers, employees, marketplaces and the group's own
// companies) with their addresses and contacts, the market segments, and the accountant
// named in the fiscal bookkeeping file. Partners are shared by every company.
std::vector<platform::TableDef> partnersTables();

// The partner lists read by other windows and reports.
std::vector<platform::ViewDef> partnersViews();

// The market segments the partner window offers; no window writes them. Run once, on a
// new database.
void seedPartnersRows(platform::Database& db);

} // namespace partners
