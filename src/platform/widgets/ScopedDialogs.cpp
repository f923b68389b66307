/*
 * Remembers the current service before replacing it, so nested scopes unwind in reverse.
 */
#include "platform/widgets/ScopedDialogs.h"

namespace platform {

ScopedDialogs::ScopedDialogs()
    : m_previous(&installedDialogs())
{
    setDialogs(&m_scripted);
}

ScopedDialogs::~ScopedDialogs()
{
    setDialogs(m_previous);
}

} // namespace platform
