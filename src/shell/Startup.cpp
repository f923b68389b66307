#include "shell/Startup.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/UpgradeGate.h"
#include "common/StartupError.h"
#include "shell/ShownUpgrade.h"
#include "shell/UpgradeDisplay.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <thread>

namespace shell {

using common::Session;
using common::Configuration;
using common::LE_CONFIGURACAO;
using common::ABRE_BANCO;
using common::configurationFilePath;
using common::StartupError;

namespace {

StartupError upgradeFailed(const QString& text)
{
    return StartupError(QStringLiteral("Não foi possível atualizar a estrutura do banco de dados.\n\n%1").arg(text));
}

// Waits while another start holds the upgrade, telling the clerk so.
void takeGate(platform::UpgradeGate& gate, platform::Database* connection, UpgradeDisplay* display)
{
    if (gate.tryTake(connection))
        return;
    if (!display) {
        while (!gate.tryTake(connection))
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return;
    }
    display->anotherStartUpgrades();
    waitHandlingEvents([&] { return gate.tryTake(connection); });
}

void upgrade(platform::Database& database, const platform::SchemaSteps& schema, UpgradeDisplay* display)
{
    platform::SchemaMigrator migrator(database, schema);
    if (!display) {
        (void)migrator.migrate();
        return;
    }
    const int steps = migrator.pendingSteps();
    if (steps > 0) {
        display->upgradeStarting(steps, migrator.currentVersion() == 0);
        (void)runShownUpgrade(database.settings(), schema, *display);
    }
}

} // namespace

std::unique_ptr<Session> startSession(const QString& programFolder, const platform::SchemaSteps& schema, UpgradeDisplay* display)
{
    const QString configFile = configurationFilePath(programFolder);
    if (!QFileInfo(configFile).isFile())
        throw StartupError(QStringLiteral("Arquivo de configuração não encontrado.\n\nO programa procura o arquivo em:\n%1")
                               .arg(QDir::toNativeSeparators(configFile)));

    Configuration configuration = LE_CONFIGURACAO(programFolder);
    // Declared before the gate, which may hold its lock on it: the gate goes first.
    std::unique_ptr<platform::Database> database;
    platform::UpgradeGate gate(common::connectionSettings(configuration, programFolder));
    try {
        // A file is locked before it is opened: an upgrade under way may hold the file itself.
        if (!gate.needsConnection())
            takeGate(gate, nullptr, display);
        database = ABRE_BANCO(configuration, programFolder);
        // A server's lock is taken only where an upgrade is due: it asks a pooler's mode first, on
        // the one second connection the program may make, as it outlives the units that take it.
        // A start with nothing to upgrade reads the version once, and the upgrade reads it again
        // under the lock.
        if (gate.needsConnection() && platform::SchemaMigrator(*database, schema).pendingSteps() > 0)
            takeGate(gate, database.get(), display);
        upgrade(*database, schema, display);
    } catch (const platform::DatabaseError& error) {
        if (display)
            display->upgradeEnded();
        // Said alone, as what the installer mends, wherever the start found it.
        if (error.failure() == platform::DatabaseFailure::PoolerNotInSessionMode)
            throw StartupError(error.userText());
        const platform::Engine engine = database ? database->engine() : platform::Engine::Sqlite;
        throw upgradeFailed(error.upgradeText(engine));
    } catch (...) {
        if (display)
            display->upgradeEnded();
        throw;
    }
    gate.release();
    if (display)
        display->upgradeEnded();
    platform::CommitMarks::sweepOld(*database);

    auto session = std::make_unique<Session>(std::move(configuration), std::move(database), programFolder);
    try {
        session->INICIA_GLOBAIS();
    } catch (const platform::DatabaseError& error) {
        throw StartupError(QStringLiteral("Não foi possível ler a data do servidor.\n\n%1").arg(error.userText()));
    }
    return session;
}

} // namespace shell
