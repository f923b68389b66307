#pragma once

#include <functional>

namespace common {

// What a user leaves behind outside the windows (preview copies of stored files) is cleared at
// every log-off, after the business windows closed, so the next user finds nothing of it.
// Lower layers register their step; the main window runs them.
void addLogOffStep(std::function<void()> step);
void runLogOffSteps();

} // namespace common
