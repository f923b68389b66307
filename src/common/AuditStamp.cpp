/*
 * Turns the server's date, the workstation's clock and the logged user into column and value pairs
 * for a write. addTo appends to a list the caller already holds, while columns fills a new one
 * through it.
 */
#include "common/AuditStamp.h"

#include "common/Session.h"

namespace common {

using namespace Qt::StringLiterals;

AuditStamp AuditStamp::fromSession()
{
    const Session& session = currentSession();
    return {session.DATA_SERVIDOR, QTime::currentTime(), session.login.USUARIO_LOGADO};
}

void AuditStamp::addTo(platform::ColumnValues& values, AuditWrite write, AuditColumns columns) const
{
    if (write == AuditWrite::Insert) {
        values.emplace_back(u"DATA_CADASTRO"_s, date);
        values.emplace_back(u"USUARIO_CADASTRO"_s, user);
    }
    // A Change on a CreationOnly table fails both tests and adds nothing.
    if (columns == AuditColumns::CreationAndChange) {
        values.emplace_back(u"DATA_ULT_ALT"_s, date);
        values.emplace_back(u"HORA_ULT_ALT"_s, time);
        values.emplace_back(u"USUARIO_ULT_ALT"_s, user);
    }
}

platform::ColumnValues AuditStamp::columns(AuditWrite write, AuditColumns columns) const
{
    platform::ColumnValues values;
    addTo(values, write, columns);
    return values;
}

} // namespace common
