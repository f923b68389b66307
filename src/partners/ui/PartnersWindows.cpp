/*
 * Connects the partner windows to the desk's registries and gives other windows two ways to reach
 * the search: open it for a pick, or refresh its list. Both go through the search registry under
 * the name in kSearchWindow, so they act on the window registered here, not on one they build
 * themselves.
 */
#include "partners/ui/PartnersWindows.h"

#include "partners/ui/Form_ENTIDADE.h"
#include "partners/ui/Form_ENTIDADE_PESQUISA.h"

#include "common/SearchCallbackProtocol.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

namespace partners {

using namespace Qt::StringLiterals;

namespace {

const QString kSearchWindow = u"Form_ENTIDADE_PESQUISA"_s;

} // namespace

void registerWindows(desk::WindowRegistry& registry)
{
    registry.registerWindow(u"Form_ENTIDADE"_s, [] { return new Form_ENTIDADE; });
}

void registerSearchWindows(desk::SearchWindowRegistry& registry)
{
    registry.registerSearchWindow(
        kSearchWindow, [] { return new Form_ENTIDADE_PESQUISA; },
        [](QWidget* window) {
            if (auto* search = qobject_cast<Form_ENTIDADE_PESQUISA*>(window))
                search->CARREGA_LISTVIEW_ENTIDADES_PESQUISA();
        });
}

void ABRIR_PESQUISA_ENTIDADE(const QString& tag, QWidget* owner)
{
    // The tag is set before the window shows, so a pick already finds its opener.
    common::searchProtocol(common::SearchKind::Partner).setOpenerTag(tag);
    desk::searchWindowRegistry().show(kSearchWindow, owner ? owner->window() : nullptr);
}

void CARREGA_LISTVIEW_ENTIDADES_PESQUISA(QWidget* owner)
{
    QWidget* window = desk::searchWindowRegistry().instance(kSearchWindow, owner ? owner->window() : nullptr);
    if (auto* search = qobject_cast<Form_ENTIDADE_PESQUISA*>(window))
        search->CARREGA_LISTVIEW_ENTIDADES_PESQUISA();
}

} // namespace partners
