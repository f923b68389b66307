/*
 * Gives the window registry a name and a factory for three invoicing windows.
 */
#include "invoicing/ui/InvoicingWindows.h"

#include "invoicing/ui/Form_FATURAMENTO.h"
#include "invoicing/ui/Form_Consulta_NFe.h"
#include "invoicing/ui/Form_ParametrizaNFe.h"
#include "common/ui/desk/WindowRegistry.h"

namespace invoicing {

using namespace Qt::StringLiterals;

void registerInvoicingWindows(desk::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_FATURAMENTO"_s, [] { return new Form_FATURAMENTO; });
    registry.registerWindow(u"Form_ParametrizaNFe"_s, [] { return new Form_ParametrizaNFe; });
    // The factory keeps a reference to the registry, so the registry must still exist whenever
    // this factory is called.
    registry.registerWindow(u"Form_Consulta_NFe"_s, [&registry] { return new Form_Consulta_NFe(nullptr, &registry); });
}

} // namespace invoicing
