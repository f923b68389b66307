#include "sales/ui/SalesWindows.h"

#include "shell/ui/WindowRegistry.h"

namespace sales {

using namespace Qt::StringLiterals;

void registerSalesWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    (void)registry;
}

} // namespace sales
