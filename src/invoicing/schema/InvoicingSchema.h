#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace invoicing {

// Outgoing invoices: models, headers, items and the items' import declarations, in an
// order where every enforced reference points to a table declared before it.
std::vector<platform::TableDef> invoicingTables();

// The invoice lists: issued invoices and the items of one invoice.
std::vector<platform::ViewDef> invoicingViews();

} // namespace invoicing
