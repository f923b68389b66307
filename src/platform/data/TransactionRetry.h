#pragma once

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

namespace platform {

// Runs a unit of work that opens and commits its own Transaction, and runs it again when the
// server rolled it back to break a deadlock or a serialization conflict with another
// workstation (the dialect's transient errors): nothing of it stayed, so a new run is safe.
// The attempts are bounded, with a short random pause between them so that the two parties
// do not meet again; the last failure, and every other error, goes to the caller.
//
// Inside a caller's transaction the work runs once: the conflict has spoilt the caller's
// whole transaction, which only its owner can run again.
class TransactionRetry {
public:
    static constexpr int kMaxAttempts = 5;

    template <typename Work> static auto run(Database& db, Work&& work) -> decltype(work())
    {
        for (int attempt = 1;; ++attempt) {
            try {
                return work();
            } catch (const DatabaseError& error) {
                if (attempt >= kMaxAttempts || db.inTransaction() || !isTransient(db, error))
                    throw;
            }
            pause(attempt);
        }
    }

    // Whether the error is one after which the whole transaction may simply run again.
    [[nodiscard]] static bool isTransient(const Database& db, const DatabaseError& error);

private:
    static void pause(int attempt);
};

} // namespace platform
