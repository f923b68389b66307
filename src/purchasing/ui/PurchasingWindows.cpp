/*
 * Hands the desk registry one factory per purchasing window, keyed by a name. Registering builds
 * no window: each factory call creates a new one without a parent and keeps no pointer to it, so
 * its lifetime rests with the caller.
 */
#include "purchasing/ui/PurchasingWindows.h"

#include "purchasing/ui/Form_Cotacao.h"
#include "purchasing/ui/Form_PedidoCompras.h"
#include "purchasing/ui/Form_RecebimentoMaterial.h"
#include "purchasing/ui/form_Requisicao.h"
#include "common/ui/desk/WindowRegistry.h"

namespace purchasing {

using namespace Qt::StringLiterals;

void registerPurchasingWindows(desk::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_RecebimentoMaterial"_s, [] { return new Form_RecebimentoMaterial; });
    registry.registerWindow(u"Form_PedidoCompras"_s, [] { return new Form_PedidoCompras; });
    registry.registerWindow(u"form_Requisicao"_s, [] { return new form_Requisicao; });
    registry.registerWindow(u"Form_Cotacao"_s, [] { return new Form_Cotacao; });
}

} // namespace purchasing
