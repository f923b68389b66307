#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace platform {
class SchemaWriter;
}

namespace quality {

// Material certificates with their test lines, maintenance records with their stored
// files, and the PDF document store.
std::vector<platform::TableDef> qualityTables();
std::vector<platform::ViewDef> qualityViews();

// Certificate numbers become unique per company. Numbers stored twice before keep the oldest
// certificate's; each later one gets its key appended ("4-17"), which the numbering, counting
// whole numbers only, passes over.
void addCertificateNumberIndex(platform::SchemaWriter& writer);

} // namespace quality
