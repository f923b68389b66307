#include "bookkeeping/ui/GerarTxtBlocoC.h"
#include "finance/CredentialSealing.h"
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
#include "schema/SchemaCatalog.h"
#include "shell/ui/Application.h"
#include "shell/ui/QuintaraApplication.h"
#include "shell/ui/SearchWindowRegistry.h"
#include "shell/ui/WindowRegistry.h"

#include <QApplication>

namespace {

// Every business window the menu can open, by the name its entry targets, and the search
// windows preloaded at login.
void registerWindows(shell::WindowRegistry& windows, shell::SearchWindowRegistry& searches)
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

    partners::registerSearchWindows(searches);
    items::registerSearchWindows(searches);
    finance::registerFinanceSearchWindows(searches);
}

} // namespace

int main(int argc, char** argv)
{
    shell::QuintaraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintara"));
    QApplication::setOrganizationName(QStringLiteral("Quintara"));

    registerWindows(shell::windowRegistry(), shell::searchWindowRegistry());
    // The configuration file is looked for beside the program, never in the working folder.
    shell::Application quintara(QCoreApplication::applicationDirPath(), schema::allSchemaSteps());
    quintara.setExportRoutine(QStringLiteral("GERAR_TXT_BLOCO_C_SAIDAS"), &bookkeeping::GERAR_TXT_BLOCO_C_SAIDAS);
    quintara.setExportRoutine(QStringLiteral("GERAR_TXT_BLOCO_C_ENTRADAS"), &bookkeeping::GERAR_TXT_BLOCO_C_ENTRADAS);
    // Credentials stored in clear before sealing existed are sealed once a key is configured.
    quintara.addStartStep(QStringLiteral("Não foi possível proteger as credenciais dos convênios."),
        [](common::Session& session) { (void)finance::sealStoredCredentialsAtStart(session); });
    if (!quintara.start())
        return 1;
    return QApplication::exec();
}
