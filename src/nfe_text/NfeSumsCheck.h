#pragma once

#include <QString>
#include <QStringList>

namespace nfe_text {

// The file's sums as its reader adds them, on the records a run wrote: each item's product
// value against its quantity times its unit value, each total of W02 and W04c against the
// items' fields it totals, and the invoice's value (vNF) against W02's fields. The stop naming
// the first sum that does not add up, in the run's stop form; empty when the file adds up. The
// previous layout deducts every relief; the current one those marked indDeduzDeson 1.
[[nodiscard]] QString sumsStop(const QStringList& lines, bool currentLayout);

} // namespace nfe_text
