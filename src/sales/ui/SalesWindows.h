#pragma once

namespace shell {
class WindowRegistry;
}

namespace sales {

// The sales windows the menu opens: sales orders, price lists, price formation, the outside
// order list and tracker ids.
void registerSalesWindows(shell::WindowRegistry& registry);

} // namespace sales
