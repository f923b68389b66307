/*
 * Counts writes and lists inserted rows per connection, in thread-local variables that need no
 * lock but show a connection's notes only on the thread that made them. Notes gather while a
 * transaction is open, and noteTransactionEnded settles them. The last COMMIT of unknown outcome
 * is kept apart, with a flag that is cleared once shown or taken.
 */
#include "platform/data/CommittedWrites.h"

#include <QHash>
#include <QList>

#include <utility>

namespace platform {

namespace {

thread_local quint64 t_committed = 0;
// The writes each connection made in its open transaction.
thread_local QHash<const Database*, quint64> t_pending;
thread_local bool t_outcomeUnshown = false;

using InsertedRow = UnknownCommit::InsertedRow;
// The rows each connection inserted in its open transaction.
thread_local QHash<const Database*, QList<InsertedRow>> t_inserted;
thread_local UnknownCommit t_lastUnknown;

} // namespace

quint64 committedWrites()
{
    return t_committed;
}

void noteWrite(const Database& db, bool inTransaction)
{
    if (inTransaction)
        ++t_pending[&db];
    else
        ++t_committed;
}

void noteTransactionEnded(const Database& db, bool committed)
{
    // The rows go whatever the outcome, so insertsOf must be asked before this call. A count left
    // behind would be added to the connection's next commit.
    t_inserted.remove(&db);
    const quint64 made = t_pending.take(&db);
    if (committed)
        t_committed += made;
}

void noteInsert(const Database& db, const QString& table, qint64 key)
{
    t_inserted[&db].append({table, key});
}

void noteRemoval(const Database& db, const QString& table, qint64 key)
{
    // A removal is appended, not matched against its insert, so cutting back to a savepoint
    // restores it: insert (1), removal (2), cut to 1 leaves the insert standing.
    const auto found = t_inserted.find(&db);
    if (found != t_inserted.end())
        found->append({table, key, true});
}

int insertsNoted(const Database& db)
{
    const auto found = t_inserted.constFind(&db);
    return found == t_inserted.constEnd() ? 0 : int(found->size());
}

void forgetInsertsAfter(const Database& db, int count)
{
    const auto found = t_inserted.find(&db);
    if (found != t_inserted.end() && found->size() > count)
        found->resize(count);
}

QList<InsertedRow> insertsOf(const Database& db)
{
    return t_inserted.value(&db);
}

void noteOutcomeUnknown(const UnknownCommit& commit)
{
    t_lastUnknown = commit;
    t_outcomeUnshown = true;
}

void storedShown()
{
    t_outcomeUnshown = false;
}

bool takeUnshownOutcome()
{
    return std::exchange(t_outcomeUnshown, false);
}

UnknownCommit lastUnknownCommit()
{
    return t_lastUnknown;
}

} // namespace platform
