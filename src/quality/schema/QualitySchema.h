#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace quality {

// Material certificates with their test lines, maintenance records with their stored
// files, and the PDF document store.
std::vector<platform::TableDef> qualityTables();
std::vector<platform::ViewDef> qualityViews();

} // namespace quality
