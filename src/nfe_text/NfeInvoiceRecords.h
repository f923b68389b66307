#pragma once

#include <QString>

namespace common {
struct TitlesAgainstBill;
}

namespace nfe_text {

class NfeRun;

// The records after the items, in file order: totals (W, W02, W04c), transport (X, X03,
// X04/X05, X18, X26), billing and payment (Y, Y02, Y07 per live title, YA, YA09), then Z,
// YB (current layout), ZA and ZD.
void writeTotalsRecords(NfeRun& run);
void writeTransportRecords(NfeRun& run);
void writeBillingRecords(NfeRun& run);
void writeClosingRecords(NfeRun& run);

// The stop of a run whose instalments do not add up to the bill's net value, naming both sums,
// the cause and what to do.
[[nodiscard]] QString duplicatesStop(const common::TitlesAgainstBill& against);

} // namespace nfe_text
