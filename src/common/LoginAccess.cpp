/*
 * Remembers a login kind together with the address of the session it was set for, so the session
 * must be installed before its kind is recorded.
 */
#include "common/LoginAccess.h"

#include "common/Session.h"

namespace common {

namespace {
struct Recorded {
    const Session* session = nullptr;
    LoginKind kind = LoginKind::None;
};
Recorded recorded;
} // namespace

void setLoginKind(LoginKind kind)
{
    recorded = { hasCurrentSession() ? &currentSession() : nullptr, kind };
}

LoginKind loginKind()
{
    if (!hasCurrentSession() || recorded.session != &currentSession())
        return LoginKind::None;
    return recorded.kind;
}

} // namespace common
