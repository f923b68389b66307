#include "platform/data/CommittedWrites.h"

#include <QHash>

namespace platform {

namespace {

thread_local quint64 t_committed = 0;
// The writes each connection made in its open transaction.
thread_local QHash<const Database*, quint64> t_pending;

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

} // namespace platform
