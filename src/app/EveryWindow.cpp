/*
 * Fills two registries owned by the caller by handing each to the registration functions of the
 * business modules. Twelve calls receive the window registry and three the search registry; no
 * result is returned and no state is kept here.
 */
#include "app/EveryWindow.h"

#include "finance/ui/FinanceWindows.h"
#include "fiscal/ui/FiscalWindows.h"
#include "invoicing/ui/InvoicingWindows.h"
#include "items/ui/ItemWindows.h"
#include "items/ui/StockWindows.h"
#include "partners/ui/PartnersWindows.h"
#include "production/ui/ProductionWindows.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "quality/ui/QualityWindows.h"
#include "registers/ui/GeneralRegisterWindows.h"
#include "registers/ui/RegistersWindows.h"
#include "sales/ui/SalesWindows.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

namespace app {

void registerEveryWindow(desk::WindowRegistry& windows, desk::SearchWindowRegistry& searches)
{
    registers::registerWindows(windows);
    registers::registerGeneralRegisterWindows(windows);
    partners::registerWindows(windows);
    items::registerItemWindows(windows);
    items::registerStockWindows(windows);
    fiscal::registerFiscalWindows(windows);
    sales::registerSalesWindows(windows);
    finance::registerFinanceWindows(windows);
    invoicing::registerInvoicingWindows(windows);
    purchasing::registerPurchasingWindows(windows);
    production::registerProductionWindows(windows);
    quality::registerQualityWindows(windows);

    // Only partners, items and finance add search windows. These calls are separate from the ones
    // above, so a module offering both kinds of window needs a line in each group.
    partners::registerSearchWindows(searches);
    items::registerSearchWindows(searches);
    finance::registerFinanceSearchWindows(searches);
}

} // namespace app
