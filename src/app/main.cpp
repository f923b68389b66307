#include "schema/SchemaCatalog.h"
#include "shell/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintara"));
    QApplication::setOrganizationName(QStringLiteral("Quintara"));

    // The configuration file is looked for beside the program, never in the working folder.
    shell::Application quintara(QCoreApplication::applicationDirPath(), schema::allSchemaSteps());
    if (!quintara.start())
        return 1;
    return QApplication::exec();
}
