#pragma once

#include "platform/data/Database.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace items {

// Items, bills of materials, routings, process sheets, warehouses and stock: items and
// their structures are shared by every company of the database.
std::vector<platform::TableDef> itemsTables();
std::vector<platform::ViewDef> itemsViews();

// The purposes "VENDA", "COMPRA" and "AMBOS", the live warehouse "Principal" and the one
// row of characteristic captions. Rows already there are left alone, so it may run again.
void seedItemsRows(platform::Database& db);

// Ties each movement row to the production posting that made it (0 for every other row, and
// for the rows written before), so that deleting a posting moves back what it moved.
void addProductionPostingTie(platform::SchemaWriter& writer);

} // namespace items
