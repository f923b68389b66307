#include "platform/data/LibPq.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace platform::libpq {

PGconn* connectionOf(const QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver names the type by libpq's typedef or by its struct.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace platform::libpq
