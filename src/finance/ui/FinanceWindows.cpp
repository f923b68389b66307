/*
 * Gives the finance windows to two registries as small factories, each under a name, so no window
 * is built during registration. The menu windows need a factory alone, while the account search
 * also brings a function that fills its list. Each factory call makes a new window without a
 * parent, and nothing here keeps the pointer.
 */
#include "finance/ui/FinanceWindows.h"

#include "finance/ui/Form_Bancos.h"
#include "finance/ui/Form_EmissaoBoleto.h"
#include "finance/ui/Form_Financeiro.h"
#include "finance/ui/Form_Financeiro_Fluxo.h"
#include "finance/ui/Form_Mapa_CContabil.h"
#include "finance/ui/Form_PlanoContas.h"
#include "finance/ui/Form_PlanoContas_PESQUISA.h"

#include "common/ui/desk/AccountSearch.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

namespace finance {

using namespace Qt::StringLiterals;

void registerFinanceWindows(desk::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_Financeiro_Fluxo"_s, [] { return new Form_Financeiro_Fluxo; });
    registry.registerWindow(u"Form_Financeiro"_s, [] { return new Form_Financeiro; });
    registry.registerWindow(u"Form_PlanoContas"_s, [] { return new Form_PlanoContas; });
    registry.registerWindow(u"Form_Mapa_CContabil"_s, [] { return new Form_Mapa_CContabil; });
    registry.registerWindow(u"Form_Bancos"_s, [] { return new Form_Bancos; });
    registry.registerWindow(u"Form_EmissaoBoleto"_s, [] { return new Form_EmissaoBoleto; });
}

void registerFinanceSearchWindows(desk::SearchWindowRegistry& registry)
{
    // The name comes from the shared constant, so the code that asks for the search and this
    // registration cannot drift apart.
    registry.registerSearchWindow(
        QString::fromLatin1(desk::kAccountSearchWindow), [] { return new Form_PlanoContas_PESQUISA; },
        [](QWidget* window) {
            // The registry passes a plain QWidget, so the type is checked first and any other
            // window is left alone.
            if (auto* search = qobject_cast<Form_PlanoContas_PESQUISA*>(window))
                search->CARREGA_LISTVIEW_PLANO_CONTAS_PESQUISA();
        });
}

} // namespace finance
