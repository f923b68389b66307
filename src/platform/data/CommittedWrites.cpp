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

struct InsertedRow {
    QString table;
    qint64 key = 0;
};
// The rows each connection inserted in its open transaction, and those of the last transaction
// whose COMMIT answer was lost.
thread_local QHash<const Database*, QList<InsertedRow>> t_inserted;
thread_local QList<InsertedRow> t_insertedUnknown;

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
    t_inserted.remove(&db);
    const quint64 made = t_pending.take(&db);
    if (committed)
        t_committed += made;
}

void noteInsert(const Database& db, const QString& table, qint64 key)
{
    t_inserted[&db].append({table, key});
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

void noteOutcomeUnknown(const Database& db)
{
    t_insertedUnknown = t_inserted.value(&db);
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

std::optional<qint64> insertOfUnknownOutcome(const QString& table)
{
    for (const InsertedRow& row : std::as_const(t_insertedUnknown)) {
        if (row.table.compare(table, Qt::CaseInsensitive) == 0)
            return row.key;
    }
    return std::nullopt;
}

} // namespace platform
