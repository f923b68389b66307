#include "common/LogOffSteps.h"

#include <vector>

namespace common {

namespace {

std::vector<std::function<void()>>& steps()
{
    static std::vector<std::function<void()>> registered;
    return registered;
}

} // namespace

void addLogOffStep(std::function<void()> step)
{
    steps().push_back(std::move(step));
}

void runLogOffSteps()
{
    for (const auto& step : steps())
        step();
}

} // namespace common
