#pragma once

#include "platform/data/SchemaStep.h"
#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <QString>

#include <vector>

namespace schema {

// The folder of the official reference lists shipped beside the program.
QString referenceDataFolder();

// Every schema step of every area, in the one numbered sequence the program applies.
// Reference lists (states, cities, CFOP, NCM, tax codes) are loaded from the CSV files in
// `referenceFolder`.
platform::SchemaSteps allSchemaSteps(const QString& referenceFolder = referenceDataFolder());

// Every table and view the areas declare, in creation order.
std::vector<platform::TableDef> allTables();
std::vector<platform::ViewDef> allViews();

} // namespace schema
