#pragma once

namespace shell {
class WindowRegistry;
} // namespace shell

namespace invoicing {

// The outgoing-invoice windows the menu opens: the invoice window, its header models and
// the list of issued invoices.
void registerInvoicingWindows(shell::WindowRegistry& registry);

} // namespace invoicing
