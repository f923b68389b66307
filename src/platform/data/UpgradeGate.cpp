#include "platform/data/UpgradeGate.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <QDebug>

namespace platform {

namespace {

// The key of the server's lock: the same in every start of the program.
constexpr qint64 kUpgradeLockKey = 0x5155494E54415241; // "QUINTARA"

const Dialect& dialectOf(const ConnectionSettings& settings)
{
    const Dialect& postgres = Dialect::forEngine(Engine::Postgres);
    return settings.driver.compare(postgres.qtDriver, Qt::CaseInsensitive) == 0 ? postgres : Dialect::forEngine(Engine::Sqlite);
}

} // namespace

UpgradeGate::UpgradeGate(const ConnectionSettings& settings)
{
    if (dialectOf(settings).upgradeLockTake.isEmpty()) {
        m_file = std::make_unique<QLockFile>(settings.database + QStringLiteral("-upgrade.lock"));
        // An upgrade takes as long as it needs: only a holder that is gone leaves the lock stale.
        m_file->setStaleLockTime(0);
    }
}

UpgradeGate::~UpgradeGate()
{
    release();
}

bool UpgradeGate::needsConnection() const
{
    return !m_file;
}

bool UpgradeGate::tryTake(Database* connection)
{
    if (m_held)
        return true;
    if (m_file) {
        m_held = m_file->tryLock(0);
        if (!m_held && m_file->error() != QLockFile::LockFailedError) {
            qWarning().noquote() << "no lock file beside the database; another start cannot be told of this one's upgrade:"
                                 << m_file->fileName();
            return true;
        }
        return m_held;
    }
    if (!connection)
        throw DatabaseError::usage(QStringLiteral("A trava de atualização do servidor precisa da conexão"));
    // A lock of the session's, which outlives the unit that takes it: taken only where the session
    // is known kept, a pooler's mode asked at this moment, and never on another's server connection.
    connection->requireSessionKept();
    m_held = connection->scalar(connection->dialect().upgradeLockTake, {kUpgradeLockKey}).toBool();
    if (m_held)
        m_connection = connection;
    return m_held;
}

void UpgradeGate::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_file) {
        m_file->unlock();
        return;
    }
    try {
        (void)m_connection->scalar(m_connection->dialect().upgradeLockRelease, {kUpgradeLockKey});
    } catch (const DatabaseError& error) {
        // The lock goes with the connection when the server ends it.
        qWarning().noquote() << "the upgrade lock could not be let go:" << error.reason();
    }
    m_connection = nullptr;
}

} // namespace platform
