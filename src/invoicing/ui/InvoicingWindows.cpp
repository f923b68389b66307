#include "invoicing/ui/InvoicingWindows.h"

#include "invoicing/ui/Form_ParametrizaNFe.h"
#include "shell/ui/WindowRegistry.h"

namespace invoicing {

using namespace Qt::StringLiterals;

void registerInvoicingWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_ParametrizaNFe"_s, [] { return new Form_ParametrizaNFe; });
}

} // namespace invoicing
