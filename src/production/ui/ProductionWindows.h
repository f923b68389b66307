#pragma once

namespace desk {
class WindowRegistry;
} // namespace desk

namespace production {

// The shop-floor windows the menu opens: planning, manufacturing orders, operations, scrap
// reasons and machines.
void registerProductionWindows(desk::WindowRegistry& registry);

} // namespace production
