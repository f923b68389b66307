#include "invoicing/ui/InvoicingWindows.h"

#include "shell/ui/WindowRegistry.h"

namespace invoicing {

using namespace Qt::StringLiterals;

void registerInvoicingWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    Q_UNUSED(registry);
}

} // namespace invoicing
