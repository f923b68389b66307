#pragma once

#include <QtGlobal>

#include <functional>

namespace common {

// What a user leaves behind outside the windows (preview copies of stored files) is cleared at
// every log-off, after the business windows closed, so the next user finds nothing of it.
// Lower layers register their step; the main window runs them.
void addLogOffStep(std::function<void()> step);
void runLogOffSteps();

// The log-offs of this run so far. Work that lets the window system run before it shows
// something (a report loading) notes it first: a number changed since means the clerk it was
// for has left, and nothing of it is shown.
[[nodiscard]] quint64 logOffsSoFar();

} // namespace common
