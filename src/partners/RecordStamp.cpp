/*
 * Takes date and user from the current session and the time from the local clock, then appends
 * them as column values for an insert or update. Both add methods only append, so columns already
 * in the list stay.
 */
#include "partners/RecordStamp.h"

#include "common/Session.h"

namespace partners {

using namespace Qt::StringLiterals;

RecordStamp RecordStamp::fromSession()
{
    const common::Session& session = common::currentSession();
    return {session.DATA_SERVIDOR, QTime::currentTime(), session.login.USUARIO_LOGADO};
}

void RecordStamp::addCreation(platform::ColumnValues& values) const
{
    values.emplace_back(u"DATA_CADASTRO"_s, date);
    values.emplace_back(u"USUARIO_CADASTRO"_s, user);
}

void RecordStamp::addChange(platform::ColumnValues& values) const
{
    values.emplace_back(u"DATA_ULT_ALT"_s, date);
    values.emplace_back(u"HORA_ULT_ALT"_s, time);
    values.emplace_back(u"USUARIO_ULT_ALT"_s, user);
}

} // namespace partners
