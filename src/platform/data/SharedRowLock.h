#pragma once

#include "platform/data/Dialect.h"

namespace platform {

// The dialect's row lock (rowLockSuffix) shared: writers that only lean on the row (postings
// into a warehouse) go on side by side, while a writer locking the row itself waits for them
// all, and they for it. Empty where the engine needs none, as rowLockSuffix is.
[[nodiscard]] QString sharedRowLockSuffix(const Dialect& dialect);

} // namespace platform
