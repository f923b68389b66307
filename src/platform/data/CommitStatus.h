#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QString>
#include <QtGlobal>

#include <chrono>

namespace platform {

// What became of a transaction whose COMMIT answer was lost, as the server tells it.
enum class CommitOutcome {
    Committed, // stored whole, and seen by every statement that starts from now on
    Aborted,   // nothing of it is stored, nor ever will be
    Unknown,   // still running (a server process stopped inside its COMMIT), or the server did not say in time
};

// A unit whose COMMIT answer was lost: its transaction's id and the mark it inserted
// (CommitMarks; empty on a database without them).
struct LostUnit {
    quint64 transactionId = 0;
    QString markToken;
};

// Asks the PostgreSQL server the settings name, on a short connection of its own, what became of
// the lost unit: its own status by id while it may still run, its mark once it cannot (without a
// mark, the id's status alone). A unit whose COMMIT never reached the server is ended by the
// server itself once it has been quiet for the idle limit (idleUnitLimit). The whole question,
// connecting included, ends within `budget`: a server that has not answered by then
// leaves the outcome Unknown, as does one that cannot be reached.
[[nodiscard]] CommitOutcome askCommitStatus(const ConnectionSettings& settings, const LostUnit& unit, std::chrono::milliseconds budget);

} // namespace platform
