#pragma once

#include "common/Session.h"

// What the purchasing windows read of the login.
namespace purchasing::window_support {

inline platform::Database& database()
{
    return common::currentSession().database();
}

// The logged company, the only one whose rows the windows read and write.
inline qint64 empresa()
{
    return common::currentSession().login.ID_EMPRESA_LOGADA;
}

} // namespace purchasing::window_support
