#pragma once

#include <QString>

namespace platform {

// A read-only list the windows and reports read, in the SQL both engines share: flags
// compared with TRUE/FALSE, dates as SQL dates, no engine-only functions.
struct ViewDef {
    QString name;
    QString select;
};

} // namespace platform
