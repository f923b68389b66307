/*
 * Asks the server to stop a running statement, through libpq's cancel handle. The handle is taken
 * from the connection once and owned until the destructor frees it. Both ways of sending end in
 * the same delivery: one blocks the calling thread, the other runs on a detached thread and shares
 * only a small outcome record with its waiter.
 */
#include "platform/data/PostgresCancel.h"

#include <libpq-fe.h>

#include <QtDebug>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace platform {

PostgresCancel::PostgresCancel(PGcancel* cancel)
    : m_cancel(cancel)
{
}

std::shared_ptr<PostgresCancel> PostgresCancel::of(PGconn* connection)
{
    PGcancel* cancel = connection ? PQgetCancel(connection) : nullptr;
    if (!cancel)
        return nullptr;
    return std::shared_ptr<PostgresCancel>(new PostgresCancel(cancel));
}

PostgresCancel::~PostgresCancel()
{
    PQfreeCancel(m_cancel);
}

bool PostgresCancel::deliver() const
{
    char error[256] = {};
    if (PQcancel(m_cancel, error, static_cast<int>(sizeof error)))
        return true;
    qWarning().noquote() << "the PostgreSQL statement could not be stopped:" << error;
    return false;
}

void PostgresCancel::send() const
{
    (void)deliver();
}

PostgresCancel::Delivery PostgresCancel::sendWithin(std::chrono::milliseconds bound) const
{
    struct Outcome {
        std::mutex mutex;
        std::condition_variable told;
        std::optional<bool> taken;
    };
    // Held by both sides, because after a time-out this call returns while the thread has still to
    // write its outcome.
    const auto outcome = std::make_shared<Outcome>();
    try {
        // The thread's own reference keeps the handle from being freed during PQcancel if the
        // caller lets go first.
        std::thread([self = shared_from_this(), outcome] {
            const bool taken = self->deliver();
            {
                const std::lock_guard lock(outcome->mutex);
                outcome->taken = taken;
            }
            outcome->told.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        qWarning().noquote() << "the request to stop the PostgreSQL statement found no thread to go on:" << error.what();
        return Delivery::Failed;
    }
    std::unique_lock lock(outcome->mutex);
    // The predicate is tested before waiting, so an outcome told early is not missed.
    if (!outcome->told.wait_for(lock, bound, [&outcome] { return outcome->taken.has_value(); })) {
        qWarning().noquote() << "the request to stop the PostgreSQL statement was not through within" << bound.count() << "ms";
        return Delivery::OnItsWay;
    }
    return *outcome->taken ? Delivery::Taken : Delivery::Failed;
}

} // namespace platform
