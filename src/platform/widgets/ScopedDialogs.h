#pragma once

#include "platform/widgets/ScriptedDialogs.h"

namespace platform {

// Installs a ScriptedDialogs for the life of a test scope and puts back the service that
// was in use before.
class ScopedDialogs {
public:
    ScopedDialogs();
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

    ScriptedDialogs& operator*() { return m_scripted; }
    ScriptedDialogs* operator->() { return &m_scripted; }

private:
    ScriptedDialogs m_scripted;
    DialogService* m_previous;
};

} // namespace platform
