#pragma once

namespace shell {
class WindowRegistry;
} // namespace shell

namespace purchasing {

// The purchasing windows the menu opens: requisitions, quotations, purchase orders and the
// receipt of supplier invoices.
void registerPurchasingWindows(shell::WindowRegistry& registry);

} // namespace purchasing
