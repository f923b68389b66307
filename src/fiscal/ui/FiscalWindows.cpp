#include "fiscal/ui/FiscalWindows.h"

#include "shell/ui/WindowRegistry.h"

namespace fiscal {

using namespace Qt::StringLiterals;

void registerFiscalWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    (void)registry;
}

} // namespace fiscal
