#include "registers/ui/GeneralRegisterWindows.h"
#include "registers/ui/RegistersWindows.h"
#include "schema/SchemaCatalog.h"
#include "shell/ui/Application.h"
#include "shell/ui/WindowRegistry.h"

#include <QApplication>

namespace {

// Every business window the menu can open, by the name its entry targets.
void registerWindows(shell::WindowRegistry& registry)
{
    registers::registerWindows(registry);
    registers::registerGeneralRegisterWindows(registry);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintara"));
    QApplication::setOrganizationName(QStringLiteral("Quintara"));

    registerWindows(shell::windowRegistry());
    // The configuration file is looked for beside the program, never in the working folder.
    shell::Application quintara(QCoreApplication::applicationDirPath(), schema::allSchemaSteps());
    if (!quintara.start())
        return 1;
    return QApplication::exec();
}
