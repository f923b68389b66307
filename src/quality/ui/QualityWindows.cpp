#include "quality/ui/QualityWindows.h"

#include "shell/ui/WindowRegistry.h"

namespace quality {

using namespace Qt::StringLiterals;

void registerQualityWindows([[maybe_unused]] shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
}

} // namespace quality
