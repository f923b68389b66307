#pragma once

#include "common/Configuration.h"
#include "common/StartupError.h"
#include "platform/data/ConnectionSettings.h"
#include "platform/data/SchemaWriter.h"
#include "shell/Startup.h"

#include <QFile>
#include <QString>

namespace testing_support {

// A database of one table, for the starts that need an upgrade due or a schema to find.
inline const platform::SchemaSteps& oneTableSchema()
{
    static const platform::SchemaSteps steps {
        {1, QStringLiteral("sample"),
            [](platform::SchemaWriter& w) { w.createTable(platform::TableDef(QStringLiteral("AMOSTRA")).key(QStringLiteral("ID_AMOSTRA"))); }},
    };
    return steps;
}

// A start of the program in `folder` whose configuration names `settings`; its refusal as the
// clerk reads it, empty when it started.
inline QString startProgramWith(const QString& folder, const platform::ConnectionSettings& settings, const platform::SchemaSteps& schema)
{
    QFile file(common::configurationFilePath(folder));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("the configuration could not be written");
    file.write(QStringLiteral("[Servidor_SQL_Server]\nProvedor=QPSQL\nSERVIDOR_SQL=%1:%2\nNome_Banco=%3\n[Usuario_SQL]\nUsuario=%4\nSenha=%5\n")
                   .arg(settings.host)
                   .arg(settings.port)
                   .arg(settings.database, settings.user, settings.password)
                   .toUtf8());
    file.close();
    try {
        (void)shell::startSession(folder, schema);
    } catch (const common::StartupError& error) {
        return error.text();
    }
    return {};
}

} // namespace testing_support
