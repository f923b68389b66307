/*
 * Keeps the steps in order of registration and counts log-offs; the count rises before the steps
 * run, so a step already sees the new number.
 */
#include "common/LogOffSteps.h"

#include <vector>

namespace common {

namespace {

std::vector<std::function<void()>>& steps()
{
    static std::vector<std::function<void()>> registered;
    return registered;
}

quint64 logOffs = 0;

} // namespace

void addLogOffStep(std::function<void()> step)
{
    steps().push_back(std::move(step));
}

void runLogOffSteps()
{
    ++logOffs;
    for (const auto& step : steps())
        step();
}

quint64 logOffsSoFar()
{
    return logOffs;
}

} // namespace common
