#pragma once

namespace nfe_text {

class NfeRun;

// The item blocks, one per live item in key order: H, I, I05c, I80, the import declarations
// (I18 each followed by every I25 of the item), M, then the item's tax groups. An invoice
// without live items throws NfeStop.
void writeItemRecords(NfeRun& run);

} // namespace nfe_text
