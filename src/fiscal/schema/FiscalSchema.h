#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <QString>

#include <vector>

namespace platform {
class Database;
}

namespace fiscal {

// The fiscal registers and code lists (CFOP, NCM, states and their rates, CSTs, origins,
// tax regimes, countries and municipalities), in an order where enforced references point
// backwards.
std::vector<platform::TableDef> fiscalTables();
// CON_CFOP and CON_ESTADOS_ALIQ_DESTINO.
std::vector<platform::ViewDef> fiscalViews();

// Fixed rows that no window writes and no reference file carries: the fiscal document
// models offered for supplier invoices.
void seedFiscalRows(platform::Database& db);

// Loads the official lists from the reference files in `referenceFolder` (states,
// municipalities, countries, CFOP, NCM, the CST and CSOSN codes, origins, tax regimes and
// ICMS relief reasons) and derives the interstate ICMS rate of every pair of states. Every
// file is read and checked before the first row is written, so a missing or malformed file
// throws DatabaseError naming it and writes nothing. Runs in the caller's transaction.
void seedFiscalReferenceRows(platform::Database& db, const QString& referenceFolder);

} // namespace fiscal
