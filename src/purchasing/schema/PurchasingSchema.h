#pragma once

#include "platform/data/Database.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace purchasing {

// Purchase groups, requisitions, supplier quotations, purchase orders with their lines, and
// the supplier invoices received with their item lines. Tables come in an order where
// enforced references point backwards.
std::vector<platform::TableDef> purchasingTables();

// The unique index on the line numbers of a purchase order, counted among the order's live
// lines only (a deleted top line's number is given again to the next line). Both engines take
// the partial index; run it after purchasingTables() are created.
void createPurchasingLineNumberIndexes(platform::SchemaWriter& writer);

// Requisition, purchase-order, last-purchase and supplier-invoice lists as the purchasing
// windows, the receipt window, the tracker window, the machines window and the reports read
// them. They join the partner, item and register tables: create them after every area's
// tables.
std::vector<platform::ViewDef> purchasingViews();

// The purchase groups that no window writes. Each name begins with the two-digit item type
// of the fiscal bookkeeping file, which reads those two characters.
void seedPurchasingRows(platform::Database& db);

} // namespace purchasing
