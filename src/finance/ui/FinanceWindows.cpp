#include "finance/ui/FinanceWindows.h"

#include "finance/ui/Form_Financeiro.h"
#include "finance/ui/Form_Financeiro_Fluxo.h"

#include "shell/ui/SearchWindowRegistry.h"
#include "shell/ui/WindowRegistry.h"

namespace finance {

using namespace Qt::StringLiterals;

void registerFinanceWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_Financeiro_Fluxo"_s, [] { return new Form_Financeiro_Fluxo; });
    registry.registerWindow(u"Form_Financeiro"_s, [] { return new Form_Financeiro; });
}

void registerFinanceSearchWindows(shell::SearchWindowRegistry& registry)
{
    (void)registry;
}

} // namespace finance
