/*
 * Keeps what is known of one COMMIT whose answer was lost, in a state that copies share. Asking
 * settles the outcome at most once and hands on the unit's mark when it was stored. The list of
 * inserted rows is only read, so finding a key needs no server.
 */
#include "platform/data/UnknownCommit.h"

#include <utility>

namespace platform {

UnknownCommit::UnknownCommit(ConnectionSettings settings, LostUnit unit, MarksToClear marksToClear, QList<InsertedRow> inserted)
    : m_state(std::make_shared<State>(State { std::move(settings), std::move(unit), std::move(marksToClear), std::move(inserted) }))
{
}

CommitOutcome UnknownCommit::heard() const
{
    return m_state ? m_state->heard : CommitOutcome::Unknown;
}

CommitOutcome UnknownCommit::ask(std::chrono::milliseconds budget)
{
    if (!m_state)
        return CommitOutcome::Unknown;
    // A settled answer is not asked for again, so the mark's token is appended only once.
    if (m_state->heard != CommitOutcome::Unknown)
        return m_state->heard;
    m_state->heard = askCommitStatus(m_state->settings, m_state->unit, budget);
    // Its outcome known, the mark may go with the connection's next unit.
    if (m_state->heard == CommitOutcome::Committed && m_state->marksToClear)
        m_state->marksToClear->append(m_state->unit.markToken);
    return m_state->heard;
}

std::optional<qint64> UnknownCommit::insertInto(const QString& table) const
{
    if (!m_state)
        return std::nullopt;
    // From the last: a key deleted later in the unit is passed over.
    QList<qint64> removed;
    // Inserts of 5 then 6, then a removal of 6: 6 is noted, its insert skipped, and 5 returned.
    for (auto row = m_state->inserted.crbegin(); row != m_state->inserted.crend(); ++row) {
        if (row->table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (row->removed)
            removed.append(row->key);
        else if (!removed.contains(row->key))
            return row->key;
    }
    return std::nullopt;
}

} // namespace platform
