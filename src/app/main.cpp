#include "app/EveryWindow.h"
#include "bookkeeping/ui/GerarTxtBlocoC.h"
#include "finance/CredentialSealing.h"
#include "platform/widgets/DialogService.h"
#include "schema/SchemaCatalog.h"
#include "shell/ui/Application.h"
#include "shell/ui/QuintaraApplication.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QtDebug>

int main(int argc, char** argv)
{
    shell::QuintaraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintara"));
    QApplication::setOrganizationName(QStringLiteral("Quintara"));

    app::registerEveryWindow(desk::windowRegistry(), desk::searchWindowRegistry());
    // The configuration file is looked for beside the program, never in the working folder.
    shell::Application quintara(QCoreApplication::applicationDirPath(), schema::allSchemaSteps());
    quintara.setExportRoutine(QStringLiteral("GERAR_TXT_BLOCO_C_SAIDAS"), &bookkeeping::GERAR_TXT_BLOCO_C_SAIDAS);
    quintara.setExportRoutine(QStringLiteral("GERAR_TXT_BLOCO_C_ENTRADAS"), &bookkeeping::GERAR_TXT_BLOCO_C_ENTRADAS);
    // Credentials stored in clear before sealing existed are sealed once a key is configured;
    // what could not be sealed, and a key that is the public demonstration key, are told.
    quintara.addStartStep(QStringLiteral("Não foi possível proteger as credenciais dos convênios."),
        [](common::Session& session) {
            for (const QString& warning : finance::sealStoredCredentialsAtStart(session).warnings()) {
                qWarning().noquote() << warning;
                platform::tell(warning, QStringLiteral("ATENÇÃO."), platform::MessageIcon::Exclamation);
            }
        });
    if (!quintara.start())
        return 1;
    return QApplication::exec();
}
