#pragma once

namespace desk {
class WindowRegistry;
}

namespace sales {

// The sales windows the menu opens: sales orders, price lists, price formation, the outside
// order list, tracker ids and the follow-up agenda.
void registerSalesWindows(desk::WindowRegistry& registry);

} // namespace sales
