#include "platform/data/Transaction.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/CommittedWrites.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/UnknownCommit.h"

#include <QDebug>

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
QString savepoint(int level)
{
    return QStringLiteral("sp_quintara_%1").arg(level);
}

// Kept from the clerk's wait for what follows the question about a lost COMMIT answer (the
// window telling it, showing what is stored).
constexpr std::chrono::milliseconds kTellingMargin { 500 };
thread_local int unitsOpen = 0;
} // namespace

int Transaction::openOnThisThread()
{
    return unitsOpen;
}

Transaction::Transaction(Database& db, Mode mode)
    : m_db(db)
    , m_mode(mode)
    , m_level(db.m_transactionDepth + 1)
    , m_schemaChanges(db.m_schemaChanges)
{
    // Known before the unit begins: asked once per connection, outside any unit.
    const bool marked = m_level == 1 && mode == Mode::Write && m_db.engine() == Engine::Postgres && m_db.keepsCommitMarks();
    if (m_level == 1) {
        if (m_db.engine() == Engine::Sqlite)
            m_db.beginUnit(QStringLiteral("BEGIN IMMEDIATE"), true);
        else if (mode == Mode::ReadSnapshot)
            m_db.beginUnit(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"), false);
        else
            m_db.beginUnit(QStringLiteral("BEGIN"), true);
        m_db.m_statements->transactionStarted();
    } else {
        m_db.executeControl(QStringLiteral("SAVEPOINT ") + savepoint(m_level));
        m_insertsBefore = insertsNoted(m_db);
    }
    m_db.m_transactionDepth = m_level;
    if (m_level != 1)
        return;
    m_counted = true;
    ++unitsOpen;
    try {
        if (marked)
            m_marked = markUnit();
    } catch (...) {
        rollback();
        throw;
    }
    m_db.m_unitWrote = false;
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
    // A unit that wrote nothing has nothing to ask about if its COMMIT answer is lost.
    std::optional<Marked> marked;
    if (m_level == 1 && m_db.m_unitWrote)
        marked = m_marked ? m_marked : idOfUnmarkedUnit();
    const auto sent = std::chrono::steady_clock::now();
    try {
        m_db.executeControl(m_level == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level));
    } catch (const DatabaseError& error) {
        // The connection went, or was given up, while COMMIT was on its way or its answer was:
        // the server may have written the whole unit or nothing of it. It is asked about the
        // transaction itself, on a connection of its own, within what is left of the clerk's
        // wait; a unit that wrote nothing has nothing to ask about.
        if (m_level != 1 || (error.failure() != DatabaseFailure::ConnectionLost && !m_db.connectionLost())) {
            rollback();
            throw;
        }
        UnknownCommit unknown;
        if (marked)
            unknown = UnknownCommit(m_db.settings(), LostUnit {marked->transactionId, marked->token}, m_db.m_marksToClear,
                insertsOf(m_db));
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            sent + m_db.settings().clerkWait() - kTellingMargin - std::chrono::steady_clock::now());
        const CommitOutcome heard = marked ? unknown.ask(std::min(left, UnknownCommit::kAskBudget)) : CommitOutcome::Aborted;
        rollback();
        if (heard == CommitOutcome::Aborted)
            throw error.as(DatabaseFailure::ConnectionLost);
        noteOutcomeUnknown(unknown);
        throw error.as(DatabaseFailure::OutcomeUnknown);
    } catch (...) {
        rollback();
        throw;
    }
    m_done = true;
    m_db.m_transactionDepth = m_level - 1;
    endCount();
    if (m_level == 1) {
        // The marks this unit cleared are gone; its own may go with the next unit.
        if (m_marked) {
            for (const QString& token : m_marked->cleared)
                m_db.m_marksToClear->removeAll(token);
            m_db.m_marksToClear->append(m_marked->token);
        }
        m_db.m_statements->transactionEnded(false);
        noteTransactionEnded(m_db, true);
    }
}

Transaction::Marked Transaction::markUnit()
{
    Marked marked {0, CommitMarks::newToken(), {}};
    // One row, always.
    Query row = m_db.select(CommitMarks::markStatement(), {CommitMarks::tokenArray(*m_db.m_marksToClear), marked.token});
    if (row.next()) {
        marked.transactionId = row.text(QStringLiteral("id")).toULongLong();
        marked.cleared = CommitMarks::tokensOf(row.text(QStringLiteral("cleared")));
    }
    return marked;
}

std::optional<Transaction::Marked> Transaction::idOfUnmarkedUnit()
{
    if (m_mode != Mode::Write || m_db.engine() != Engine::Postgres)
        return std::nullopt;
    // None for a unit whose statements changed no row.
    const QVariant id = m_db.scalar(QStringLiteral("SELECT pg_current_xact_id_if_assigned()"));
    if (id.isNull())
        return std::nullopt;
    return Marked {id.toULongLong(), QString(), {}};
}

void Transaction::endCount() noexcept
{
    if (m_counted)
        --unitsOpen;
    m_counted = false;
}

void Transaction::rollback() noexcept
{
    m_done = true;
    m_db.m_transactionDepth = m_level - 1;
    endCount();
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
        m_db.m_keepsCommitMarks.reset();
    }
    if (m_level == 1) {
        m_db.m_statements->transactionEnded(true);
        noteTransactionEnded(m_db, false);
    }
}

} // namespace platform
