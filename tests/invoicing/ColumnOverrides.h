#pragma once

#include "platform/data/Database.h"

#include <algorithm>

namespace invoicing_testing {

// A test row's columns: the defaults, each replaced by the value more gives for its column,
// then more's other columns.
inline platform::ColumnValues overriding(platform::ColumnValues defaults, const platform::ColumnValues& more)
{
    for (const auto& [column, value] : more) {
        const auto same = std::find_if(defaults.begin(), defaults.end(), [&column](const auto& entry) { return entry.first == column; });
        if (same != defaults.end())
            same->second = value;
        else
            defaults.emplace_back(column, value);
    }
    return defaults;
}

} // namespace invoicing_testing
