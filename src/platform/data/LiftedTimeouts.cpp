#include "platform/data/LiftedTimeouts.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/LockWaitWatch.h"
#include "platform/data/SchemaProgress.h"

#include <QDebug>

namespace platform {

LiftedTimeouts::LiftedTimeouts(Database& db, SchemaProgress* progress)
    : m_db(db)
{
    std::function<void(bool)> told;
    if (progress)
        told = [progress](bool waiting) { progress->waiting(waiting); };
    try {
        m_db.liftTimeouts(told);
        // Where the engine's waits happen on the server, a watcher of its own sees them.
        const Dialect& dialect = m_db.dialect();
        if (told && !dialect.lockWaitQuery.isEmpty())
            m_watch = std::make_unique<LockWaitWatch>(m_db.settings(), m_db.scalar(dialect.backendQuery).toLongLong(), told);
    } catch (...) {
        restore();
        throw;
    }
}

LiftedTimeouts::~LiftedTimeouts()
{
    restore();
}

void LiftedTimeouts::restore() noexcept
{
    m_watch.reset();
    try {
        m_db.restoreTimeouts();
    } catch (const DatabaseError& error) {
        // A connection lost meanwhile takes the clerk's limits again as it reopens.
        qWarning().noquote() << "the clerk's time-outs could not be set again:" << error.reason();
    }
}

} // namespace platform
