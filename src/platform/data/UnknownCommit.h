#pragma once

#include "platform/data/CommitMarks.h"
#include "platform/data/CommitStatus.h"
#include "platform/data/ConnectionSettings.h"

#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {

// A COMMIT whose answer was lost (on PostgreSQL: SQLite answers its own COMMIT), so that whether it
// stored its unit is not known where it was sent: the transaction's id and the unit's mark, taken
// before the COMMIT went, the rows its inserts took, and what the server has said of it. Its
// outcome is asked of the server about the transaction itself, never guessed from the rows: a
// stopped server process may still hold them uncommitted, and commit them when it runs again; once
// the server says the id is not running, the mark decides (CommitMarks). Copies share what the
// server said.
class UnknownCommit {
public:
    // A row the unit inserted, or (removed) one of them it deleted again.
    struct InsertedRow {
        QString table;
        qint64 key = 0;
        bool removed = false;
    };

    // How long a question at a later action may take: the server answers in an instant when it
    // answers at all.
    static constexpr std::chrono::milliseconds kAskBudget { 2000 };

    UnknownCommit() = default;
    // `marksToClear` hears the mark's token once the server says the unit was stored.
    UnknownCommit(ConnectionSettings settings, LostUnit unit, MarksToClear marksToClear, QList<InsertedRow> inserted);

    // Whether there is such a COMMIT.
    explicit operator bool() const { return m_state != nullptr; }
    // What the server said when last asked: Unknown until it says committed or aborted.
    [[nodiscard]] CommitOutcome heard() const;
    // Asks the server again unless it has already said (its answer then stands for ever), within
    // the budget; what it says.
    CommitOutcome ask(std::chrono::milliseconds budget = kAskBudget);
    // The key the transaction's last insert into the table took that it did not delete again
    // (never given to another row, whatever the outcome): the row its work left there; nothing
    // when it left none.
    [[nodiscard]] std::optional<qint64> insertInto(const QString& table) const;

private:
    struct State {
        ConnectionSettings settings;
        LostUnit unit;
        MarksToClear marksToClear;
        QList<InsertedRow> inserted;
        CommitOutcome heard = CommitOutcome::Unknown;
    };
    std::shared_ptr<State> m_state;
};

} // namespace platform
