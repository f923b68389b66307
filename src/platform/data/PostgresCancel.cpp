#include "platform/data/PostgresCancel.h"

#include <libpq-fe.h>

#include <QtDebug>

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

void PostgresCancel::send() const
{
    char error[256] = {};
    if (!PQcancel(m_cancel, error, static_cast<int>(sizeof error)))
        qWarning().noquote() << "the PostgreSQL statement could not be stopped:" << error;
}

} // namespace platform
