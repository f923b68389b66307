#include "platform/data/TransactionRetry.h"

#include <QRandomGenerator>

#include <chrono>
#include <thread>

namespace platform {

bool TransactionRetry::isTransient(const Database& db, const DatabaseError& error)
{
    return !error.nativeCode().isEmpty() && db.dialect().transientErrorCodes.contains(error.nativeCode());
}

bool TransactionRetry::isLockWait(const DatabaseError& error)
{
    return error.failure() == DatabaseFailure::RecordInUse;
}

void TransactionRetry::pause(int attempt)
{
    // Random, and longer after each attempt: two workstations that met once part ways.
    const int ms = QRandomGenerator::global()->bounded(5, 20 * attempt + 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace platform
