/*
 * Ties the name of each sales window to a small factory that builds it, so code holding only the
 * registry can open a window without including its class.
 */
#include "sales/ui/SalesWindows.h"

#include "sales/ui/Form_Formacao_Preco.h"
#include "sales/ui/Form_FollowUp.h"
#include "sales/ui/Form_HubTracker.h"
#include "sales/ui/Form_ListaPrecos.h"
#include "sales/ui/Form_Orcamento.h"
#include "sales/ui/Form_PedidoImportar.h"
#include "sales/ui/Form_PedidoVendas.h"
#include "sales/ui/Form_TrackerID.h"
#include "sales/ui/Form_VALES.h"
#include "common/ui/desk/WindowRegistry.h"

namespace sales {

using namespace Qt::StringLiterals;

// Builds no window itself: each captureless lambda runs its new only when called, gives a fresh
// object per call and keeps no pointer to it, so ownership passes to the caller.
void registerSalesWindows(desk::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_PedidoVendas"_s, [] { return new Form_PedidoVendas; });
    registry.registerWindow(u"Form_ListaPrecos"_s, [] { return new Form_ListaPrecos; });
    registry.registerWindow(u"Form_VALES"_s, [] { return new Form_VALES; });
    registry.registerWindow(u"Form_TrackerID"_s, [] { return new Form_TrackerID; });
    registry.registerWindow(u"Form_HubTracker"_s, [] { return new Form_HubTracker; });
    registry.registerWindow(u"Form_Formacao_Preco"_s, [] { return new Form_Formacao_Preco; });
    registry.registerWindow(u"Form_PedidoImportar"_s, [] { return new Form_PedidoImportar; });
    // The follow-up agenda also finds this window by this name, to call openQuotation, so renaming
    // the key affects more than the menu.
    registry.registerWindow(u"Form_Orcamento"_s, [] { return new Form_Orcamento; });
    registry.registerWindow(u"Form_FollowUp"_s, [] { return new Form_FollowUp; });
}

} // namespace sales
