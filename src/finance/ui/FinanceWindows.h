#pragma once

namespace shell {
class SearchWindowRegistry;
class WindowRegistry;
} // namespace shell

namespace finance {

// The finance windows the menu opens: the ledger of titles, the cash flow, the chart of
// accounts and the account map.
void registerFinanceWindows(shell::WindowRegistry& registry);

// The chart-of-accounts search, created, filled and hidden at every login.
void registerFinanceSearchWindows(shell::SearchWindowRegistry& registry);

} // namespace finance
