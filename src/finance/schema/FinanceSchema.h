#pragma once

#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <vector>

namespace platform {
class SchemaWriter;
}

namespace finance {

// Payables and receivables with their settlements and day balances, the chart of accounts
// with the per-partner account map, and the banks with their accounts, billing agreements
// and bank slips. Tables come in an order where enforced references point backwards.
std::vector<platform::TableDef> financeTables();

// The title list, the four daily cash-flow totals, the realised settlements and the account
// map, as the ledger, the cash-flow window and the map window read them.
std::vector<platform::ViewDef> financeViews();

// The three API credential columns of the billing agreements become unbounded text, so a
// database made when they held 100 characters can keep the sealed values.
void widenCredentialColumns(platform::SchemaWriter& writer);

// The index the ledger list's count, totals and pages read alone, in place of the narrower one
// of the company, deletion flag and due date.
void addTitleListIndex(platform::SchemaWriter& writer);

} // namespace finance
