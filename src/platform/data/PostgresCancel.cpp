#include "platform/data/PostgresCancel.h"

#include "platform/data/LibPq.h"

#include <QtDebug>

#include <mutex>
#include <utility>

namespace platform {

struct PostgresCancel::Calls {
    void* (*getCancel)(void* connection) = nullptr;
    int (*cancel)(void* cancel, char* error, int errorSize) = nullptr;
    void (*freeCancel)(void* cancel) = nullptr;
};

namespace {

const PostgresCancel::Calls* resolvedCalls()
{
    static PostgresCancel::Calls calls;
    static std::once_flag resolved;
    std::call_once(resolved, [] {
        calls.getCancel = reinterpret_cast<decltype(calls.getCancel)>(libpq::call("PQgetCancel"));
        calls.cancel = reinterpret_cast<decltype(calls.cancel)>(libpq::call("PQcancel"));
        calls.freeCancel = reinterpret_cast<decltype(calls.freeCancel)>(libpq::call("PQfreeCancel"));
        if (calls.getCancel && calls.cancel && calls.freeCancel)
            return;
        calls = {};
        qWarning() << "libpq's cancel calls were not found: PostgreSQL statements run to their end.";
    });
    return calls.getCancel ? &calls : nullptr;
}

} // namespace

PostgresCancel::PostgresCancel(const Calls& calls, void* cancel)
    : m_calls(calls)
    , m_cancel(cancel)
{
}

std::shared_ptr<PostgresCancel> PostgresCancel::of(void* connection)
{
    const Calls* calls = connection ? resolvedCalls() : nullptr;
    void* cancel = calls ? calls->getCancel(connection) : nullptr;
    if (!cancel)
        return nullptr;
    return std::shared_ptr<PostgresCancel>(new PostgresCancel(*calls, cancel));
}

PostgresCancel::~PostgresCancel()
{
    m_calls.freeCancel(m_cancel);
}

void PostgresCancel::send() const
{
    char error[256] = {};
    if (!m_calls.cancel(m_cancel, error, static_cast<int>(sizeof error)))
        qWarning().noquote() << "the PostgreSQL statement could not be stopped:" << error;
}

} // namespace platform
