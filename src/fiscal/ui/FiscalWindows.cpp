#include "fiscal/ui/FiscalWindows.h"

#include "fiscal/ui/Form_NaturezaOperacao.h"
#include "fiscal/ui/Form_TermoFiscal.h"

#include "shell/ui/WindowRegistry.h"

namespace fiscal {

using namespace Qt::StringLiterals;

void registerFiscalWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_TermoFiscal"_s, [] { return new Form_TermoFiscal; });
    registry.registerWindow(u"Form_NaturezaOperacao"_s, [] { return new Form_NaturezaOperacao; });
}

} // namespace fiscal
