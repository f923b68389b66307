#include "shell/Startup.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "common/StartupError.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

using common::Session;
using common::Configuration;
using common::LE_CONFIGURACAO;
using common::ABRE_BANCO;
using common::configurationFilePath;
using common::StartupError;

std::unique_ptr<Session> startSession(const QString& programFolder, const platform::SchemaSteps& schema)
{
    const QString configFile = configurationFilePath(programFolder);
    if (!QFileInfo(configFile).isFile())
        throw StartupError(QStringLiteral("Arquivo de configuração não encontrado.\n\nO programa procura o arquivo em:\n%1")
                               .arg(QDir::toNativeSeparators(configFile)));

    Configuration configuration = LE_CONFIGURACAO(programFolder);
    std::unique_ptr<platform::Database> database = ABRE_BANCO(configuration, programFolder);
    try {
        platform::SchemaMigrator migrator(*database, schema);
        migrator.migrate();
    } catch (const platform::DatabaseError& error) {
        throw StartupError(QStringLiteral("Não foi possível atualizar a estrutura do banco de dados.\n\n%1").arg(error.userText()));
    }

    auto session = std::make_unique<Session>(std::move(configuration), std::move(database), programFolder);
    try {
        session->INICIA_GLOBAIS();
    } catch (const platform::DatabaseError& error) {
        throw StartupError(QStringLiteral("Não foi possível ler a data do servidor.\n\n%1").arg(error.userText()));
    }
    return session;
}

} // namespace shell
