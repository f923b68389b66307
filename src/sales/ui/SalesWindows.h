#pragma once

namespace shell {
class WindowRegistry;
}

namespace sales {

// The sales windows the menu opens: sales orders and price lists.
void registerSalesWindows(shell::WindowRegistry& registry);

} // namespace sales
