#include "sales/ui/SalesWindows.h"

#include "sales/ui/Form_ListaPrecos.h"
#include "sales/ui/Form_PedidoVendas.h"
#include "sales/ui/Form_VALES.h"
#include "shell/ui/WindowRegistry.h"

namespace sales {

using namespace Qt::StringLiterals;

void registerSalesWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_PedidoVendas"_s, [] { return new Form_PedidoVendas; });
    registry.registerWindow(u"Form_ListaPrecos"_s, [] { return new Form_ListaPrecos; });
    registry.registerWindow(u"Form_VALES"_s, [] { return new Form_VALES; });
}

} // namespace sales
