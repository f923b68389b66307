#include "fiscal/ui/FiscalWindows.h"

#include "fiscal/ui/Form_CFOP.h"
#include "shell/ui/WindowRegistry.h"

namespace fiscal {

using namespace Qt::StringLiterals;

void registerFiscalWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_CFOP"_s, [] { return new Form_CFOP; });
}

} // namespace fiscal
