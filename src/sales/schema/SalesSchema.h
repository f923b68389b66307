#pragma once

#include "platform/data/SchemaWriter.h"
#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace sales {

// Quotations with their lines, line structures and follow-up notes, sales orders with their
// items, price lists, customer vouchers, and the tracker ids with their movements. Tables
// come in an order where enforced references point backwards.
std::vector<platform::TableDef> salesTables();

// The unique index on the item numbers of a sales order, counted among the order's live
// items only: deleting the highest-numbered item frees its number for the next item, while
// invoicing finds an item by its order and number among the live ones. Both engines take the
// partial index; run it after salesTables() are created.
void createSalesLineNumberIndexes(platform::SchemaWriter& writer);

// Quotation, order, price-list, follow-up and tracker lists as the sales windows, the invoice
// editor, production planning and the reports read them. They join the partner, item and
// register tables and the purchase-order items: create them after every area's tables.
std::vector<platform::ViewDef> salesViews();

} // namespace sales
