#pragma once

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <type_traits>

namespace platform {

// Runs a unit of work that opens and commits its own Transaction, and runs it again when the
// server rolled it back to break a deadlock or a serialization conflict with another
// workstation (the dialect's transient errors): nothing of it stayed, so a new run is safe.
// The attempts are bounded, with a short random pause between them so that the two parties
// do not meet again; the last failure, and every other error, goes to the caller.
// A row or the file held by another workstation past the lock time-out is waited for once
// more the same way; if it is still held the caller hears that the record is in use.
//
// Every routine that opens a transaction runs it through here, as one whole: the work is
// run again from its start, so it must begin from its inputs, not from what a failed run left.
// Inside a caller's transaction the work runs once: the conflict has spoilt the caller's
// whole transaction, which only its owner can run again. A lost connection is never run
// again here: the clerk is told and repeats the action.
class TransactionRetry {
public:
    static constexpr int kMaxAttempts = 5;
    static constexpr int kMaxLockWaits = 2;

    template <typename Work> static auto run(Database& db, Work&& work) -> decltype(work())
    {
        int lockWaits = 0;
        for (int attempt = 1;; ++attempt) {
            try {
                // A fresh copy for each attempt: what the work captured by value (the values it
                // adds its stamp to, the key an insert sets) starts each run as it was given.
                std::decay_t<Work> attemptWork = work;
                return attemptWork();
            } catch (const DatabaseError& error) {
                if (attempt >= kMaxAttempts || db.inTransaction())
                    throw;
                if (isLockWait(error)) {
                    if (++lockWaits >= kMaxLockWaits)
                        throw;
                } else if (!isTransient(db, error)) {
                    throw;
                }
            }
            pause(attempt);
        }
    }

    // Whether the error is one after which the whole transaction may simply run again.
    [[nodiscard]] static bool isTransient(const Database& db, const DatabaseError& error);
    // Whether a statement waited out the lock time-out behind another workstation.
    [[nodiscard]] static bool isLockWait(const DatabaseError& error);

private:
    static void pause(int attempt);
};

} // namespace platform
