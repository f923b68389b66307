#include "platform/data/UnknownCommit.h"

#include <utility>

namespace platform {

UnknownCommit::UnknownCommit(ConnectionSettings settings, quint64 transactionId, QList<InsertedRow> inserted)
    : m_state(std::make_shared<State>(State { std::move(settings), transactionId, std::move(inserted) }))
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
    if (m_state->heard == CommitOutcome::Unknown)
        m_state->heard = askCommitStatus(m_state->settings, m_state->transactionId, budget);
    return m_state->heard;
}

std::optional<qint64> UnknownCommit::insertInto(const QString& table) const
{
    if (!m_state)
        return std::nullopt;
    for (const InsertedRow& row : std::as_const(m_state->inserted)) {
        if (row.table.compare(table, Qt::CaseInsensitive) == 0)
            return row.key;
    }
    return std::nullopt;
}

} // namespace platform
