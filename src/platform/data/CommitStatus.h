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

// Asks the PostgreSQL server the settings name, on a short connection of its own, what became of
// the transaction `transactionId`, which inserted the mark `markToken` (CommitMarks): its own
// status by id while it may still run, its mark once it cannot (without a mark, an empty token,
// the id's status alone). The whole question, connecting
// included, ends within `budget`: a server that has not answered by then leaves the outcome
// Unknown, as does one that cannot be reached.
[[nodiscard]] CommitOutcome askCommitStatus(const ConnectionSettings& settings, quint64 transactionId, const QString& markToken,
    std::chrono::milliseconds budget);

// Asks the server, on a short connection of its own and within `budget`, to stop the statement
// its process `backend` runs, as the server's own statement time-out would: the statement then
// fails as timed out, and its connection stays usable. Whether the server took the request (a
// process running nothing ignores it).
bool cancelStatement(const ConnectionSettings& settings, int backend, std::chrono::milliseconds budget);

} // namespace platform
