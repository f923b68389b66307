#include "platform/data/CommittedWrites.h"

#include <QHash>

#include <utility>

namespace platform {

namespace {

thread_local quint64 t_committed = 0;
// The writes each connection made in its open transaction.
thread_local QHash<const Database*, quint64> t_pending;
thread_local bool t_outcomeUnshown = false;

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
    const quint64 made = t_pending.take(&db);
    if (committed)
        t_committed += made;
}

void noteOutcomeUnknown()
{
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

} // namespace platform
