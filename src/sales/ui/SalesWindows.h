#pragma once

namespace shell {
class WindowRegistry;
}

namespace sales {

// The sales windows the menu opens: sales orders, price lists, price formation, the outside
// order list, tracker ids and the follow-up agenda.
void registerSalesWindows(shell::WindowRegistry& registry);

} // namespace sales
