#include "fiscal/ui/FiscalWindows.h"

#include "fiscal/ui/Form_Aliquotas_Simulacao.h"
#include "shell/ui/WindowRegistry.h"

namespace fiscal {

using namespace Qt::StringLiterals;

void registerFiscalWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_Aliquotas_Simulacao"_s, [] { return new Form_Aliquotas_Simulacao; });
}

} // namespace fiscal
