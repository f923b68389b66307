#pragma once

#include "common/Session.h"

// What the quality windows read of the login.
namespace quality::window_support {

inline platform::Database& database()
{
    return common::currentSession().database();
}

// The logged company, the only one whose records and files the windows read and write.
inline qint64 empresa()
{
    return common::currentSession().login.ID_EMPRESA_LOGADA;
}

} // namespace quality::window_support
