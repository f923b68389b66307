#include "platform/data/Transaction.h"

#include "platform/data/CommittedWrites.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <QDebug>

namespace platform {

namespace {
QString savepoint(int level)
{
    return QStringLiteral("sp_quintara_%1").arg(level);
}

// A unit that writes keeps the plans of its kept statements, sent in the same message as its
// BEGIN. The session plans each run for its values, which a search's pattern needs; a write by
// key or a row's insert plans alike for any value, and planning it again at every run cost
// about as much as the insert itself.
const QString kWritesKeepTheirPlans = QStringLiteral("SET LOCAL plan_cache_mode = auto");
} // namespace

Transaction::Transaction(Database& db, Mode mode)
    : m_db(db)
    , m_level(db.m_transactionDepth + 1)
    , m_schemaChanges(db.m_schemaChanges)
{
    if (m_level == 1) {
        if (m_db.engine() == Engine::Sqlite)
            m_db.executeControl(QStringLiteral("BEGIN IMMEDIATE"));
        else
            m_db.executeControl(mode == Mode::ReadSnapshot ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")
                                                           : QStringLiteral("BEGIN; ") + kWritesKeepTheirPlans);
        m_db.m_statements->transactionStarted();
    } else {
        m_db.executeControl(QStringLiteral("SAVEPOINT ") + savepoint(m_level));
        m_insertsBefore = insertsNoted(m_db);
    }
    m_db.m_transactionDepth = m_level;
}

Transaction::~Transaction()
{
    if (!m_done)
        rollback();
}

void Transaction::commit()
{
    if (m_done)
        throw DatabaseError::usage(QStringLiteral("Transação já encerrada"));
    if (m_db.m_transactionDepth != m_level)
        throw DatabaseError::usage(QStringLiteral("Transação interna ainda aberta"));
    // Lost before COMMIT was sent: the server rolled the unit back, as for any statement.
    if (m_db.connectionLost()) {
        rollback();
        throw DatabaseError::usage(DatabaseError::sentence(DatabaseFailure::ConnectionLost)).as(DatabaseFailure::ConnectionLost);
    }
    try {
        m_db.executeControl(m_level == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level));
    } catch (const DatabaseError& error) {
        // The connection went, or was given up, while COMMIT was on its way or its answer was:
        // the server may have written the whole unit or nothing of it, and nobody here can tell
        // which. The rows it inserted are noted before the rollback forgets them.
        const bool unknown = m_level == 1 && (error.failure() == DatabaseFailure::ConnectionLost || m_db.connectionLost());
        if (unknown)
            noteOutcomeUnknown(m_db);
        rollback();
        if (unknown)
            throw error.as(DatabaseFailure::OutcomeUnknown);
        throw;
    } catch (...) {
        rollback();
        throw;
    }
    m_done = true;
    m_db.m_transactionDepth = m_level - 1;
    if (m_level == 1) {
        m_db.m_statements->transactionEnded(false);
        noteTransactionEnded(m_db, true);
    }
}

void Transaction::rollback() noexcept
{
    m_done = true;
    m_db.m_transactionDepth = m_level - 1;
    // A lost connection has nothing left to roll back: the server ended the transaction.
    if (m_db.connectionLost()) {
        if (m_level == 1) {
            m_db.m_statements->transactionEnded(true);
            noteTransactionEnded(m_db, false);
        }
        return;
    }
    try {
        if (m_level == 1) {
            m_db.executeControl(QStringLiteral("ROLLBACK"));
        } else {
            forgetInsertsAfter(m_db, m_insertsBefore);
            m_db.executeControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint(m_level));
            m_db.executeControl(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level));
        }
    } catch (const DatabaseError& error) {
        // A rollback that fails leaves nothing to undo: the server has already ended the
        // transaction (a lost connection); the original error is what the caller reports.
        qWarning() << "rollback failed:" << error.what();
    }
    // Statements prepared against a schema the rollback undid must not run again.
    if (m_db.m_schemaChanges != m_schemaChanges) {
        m_db.m_statements->clear();
        m_db.m_catalog.forget();
    }
    if (m_level == 1) {
        m_db.m_statements->transactionEnded(true);
        noteTransactionEnded(m_db, false);
    }
}

} // namespace platform
