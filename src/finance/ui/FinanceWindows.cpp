#include "finance/ui/FinanceWindows.h"

#include "finance/ui/Form_Bancos.h"
#include "finance/ui/Form_EmissaoBoleto.h"

#include "shell/ui/SearchWindowRegistry.h"
#include "shell/ui/WindowRegistry.h"

namespace finance {

using namespace Qt::StringLiterals;

void registerFinanceWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_Bancos"_s, [] { return new Form_Bancos; });
    registry.registerWindow(u"Form_EmissaoBoleto"_s, [] { return new Form_EmissaoBoleto; });
}

void registerFinanceSearchWindows(shell::SearchWindowRegistry& registry)
{
    (void)registry;
}

} // namespace finance
