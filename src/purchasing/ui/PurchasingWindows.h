#pragma once

namespace desk {
class WindowRegistry;
} // namespace desk

namespace purchasing {

// The purchasing windows the menu opens: requisitions, quotations, purchase orders and the
// receipt of supplier invoices.
void registerPurchasingWindows(desk::WindowRegistry& registry);

} // namespace purchasing
