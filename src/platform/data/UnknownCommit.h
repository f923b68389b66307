#pragma once

#include "platform/data/CommitStatus.h"
#include "platform/data/ConnectionSettings.h"

#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {

// A COMMIT whose answer was lost (on PostgreSQL: SQLite answers its own COMMIT), so that whether it
// stored its unit is not known where it was sent: the transaction's id, taken before the COMMIT went,
// the rows its inserts took, and what the server has said of it. Its outcome is asked of the server
// about the transaction itself, never guessed from the rows: a stopped server process may still hold
// them uncommitted, and commit them when it runs again. Copies share what the server said.
class UnknownCommit {
public:
    struct InsertedRow {
        QString table;
        qint64 key = 0;
    };

    // How long a question at a later action may take: the server answers in an instant when it
    // answers at all.
    static constexpr std::chrono::milliseconds kAskBudget { 2000 };

    UnknownCommit() = default;
    UnknownCommit(ConnectionSettings settings, quint64 transactionId, QList<InsertedRow> inserted);

    // Whether there is such a COMMIT.
    explicit operator bool() const { return m_state != nullptr; }
    // What the server said when last asked: Unknown until it says committed or aborted.
    [[nodiscard]] CommitOutcome heard() const;
    // Asks the server again unless it has already said (its answer then stands for ever), within
    // the budget; what it says.
    CommitOutcome ask(std::chrono::milliseconds budget = kAskBudget);
    // The key the transaction's insert into the table took (never given to another row, whatever
    // the outcome); nothing when it inserted no row there.
    [[nodiscard]] std::optional<qint64> insertInto(const QString& table) const;

private:
    struct State {
        ConnectionSettings settings;
        quint64 transactionId = 0;
        QList<InsertedRow> inserted;
        CommitOutcome heard = CommitOutcome::Unknown;
    };
    std::shared_ptr<State> m_state;
};

} // namespace platform
