#include "purchasing/ui/PurchasingWindows.h"

#include "shell/ui/WindowRegistry.h"

namespace purchasing {

using namespace Qt::StringLiterals;

void registerPurchasingWindows([[maybe_unused]] shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
}

} // namespace purchasing
