#pragma once

#include <QFunctionPointer>

namespace platform::libpq {

// A call of libpq, found at run time in the library the Qt driver has loaded, so the program
// links no libpq of its own; nullptr when the library or the call cannot be found.
[[nodiscard]] QFunctionPointer call(const char* name);

} // namespace platform::libpq
