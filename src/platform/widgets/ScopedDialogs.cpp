#include "platform/widgets/ScopedDialogs.h"

namespace platform {

ScopedDialogs::ScopedDialogs()
    : m_previous(&dialogs())
{
    setDialogs(&m_scripted);
}

ScopedDialogs::~ScopedDialogs()
{
    setDialogs(m_previous);
}

} // namespace platform
