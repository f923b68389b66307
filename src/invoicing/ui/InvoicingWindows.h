#pragma once

namespace desk {
class WindowRegistry;
} // namespace desk

namespace invoicing {

// The outgoing-invoice windows the menu opens: the invoice window, its header models and
// the list of issued invoices.
void registerInvoicingWindows(desk::WindowRegistry& registry);

} // namespace invoicing
