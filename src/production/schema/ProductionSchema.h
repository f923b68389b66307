#pragma once

#include "platform/data/SchemaWriter.h"
#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace production {

// Production planning lines, manufacturing orders with their postings, the operations and
// scrap-reason registers, the machines with their downtime history, parts used and pictures,
// and the technical sheets. Tables come in an order where enforced references point
// backwards.
std::vector<platform::TableDef> productionTables();

// One live planning line per sales-order item, so that two workstations planning the same item
// make one line. A schema step of its own, so that a database made before it gets it too: live
// repeats outside any order are first marked deleted (one stays, preferring one in an order).
void addPlanningLineIndex(platform::SchemaWriter& writer);

// The flag that tells a posting whose movement rows are tied to it from one saved before
// (MovementsTied, false for every posting already stored).
void addPostingMovementsTie(platform::SchemaWriter& writer);

// The planning lines with their product, as the planning window lists them.
std::vector<platform::ViewDef> productionViews();

} // namespace production
