#pragma once

namespace platform {
class RowReader;
}

namespace nfe_text {

class NfeRun;

// The tax groups of one item, in file order: ICMS (N, its variant chosen by the exact code
// text, NA), IPI and import tax (O, O07/O10/O11 or O08, P), PIS and COFINS (Q, R, S, T with
// their variants). An item whose ICMS situation has no group stops the run, naming the item by
// its number in the file.
void writeIcmsRecords(NfeRun& run, const platform::RowReader& item, int number);
void writeIpiRecords(NfeRun& run, const platform::RowReader& item);
void writePisCofinsRecords(NfeRun& run, const platform::RowReader& item);

} // namespace nfe_text
