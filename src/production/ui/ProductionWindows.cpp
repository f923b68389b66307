#include "production/ui/ProductionWindows.h"

#include "shell/ui/WindowRegistry.h"

namespace production {

using namespace Qt::StringLiterals;

void registerProductionWindows([[maybe_unused]] shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
}

} // namespace production
