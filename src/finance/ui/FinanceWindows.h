#pragma once

namespace desk {
class SearchWindowRegistry;
class WindowRegistry;
} // namespace desk

namespace finance {

// The finance windows the menu opens: the ledger of titles, the cash flow, the chart of
// accounts and the account map.
void registerFinanceWindows(desk::WindowRegistry& registry);

// The chart-of-accounts search, created, filled and hidden at every login.
void registerFinanceSearchWindows(desk::SearchWindowRegistry& registry);

} // namespace finance
