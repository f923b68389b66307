#include "invoicing/ui/InvoicingWindows.h"

#include "invoicing/ui/Form_FATURAMENTO.h"
#include "shell/ui/WindowRegistry.h"

namespace invoicing {

using namespace Qt::StringLiterals;

void registerInvoicingWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_FATURAMENTO"_s, [] { return new Form_FATURAMENTO; });
}

} // namespace invoicing
