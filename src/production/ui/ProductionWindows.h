#pragma once

namespace shell {
class WindowRegistry;
} // namespace shell

namespace production {

// The shop-floor windows the menu opens: planning, manufacturing orders, operations, scrap
// reasons and machines.
void registerProductionWindows(shell::WindowRegistry& registry);

} // namespace production
