/*
 * Registers factories for the item register and the item search under their window names, and
 * opens the search for a caller. The name used to open the search must equal the registered one.
 */
#include "items/ui/ItemWindows.h"

#include "common/SearchCallbackProtocol.h"
#include "items/ui/Form_ITENS_PESQUISA.h"
#include "items/ui/form_ITEM.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QWidget>

namespace items {

using namespace Qt::StringLiterals;

void registerItemWindows(desk::WindowRegistry& registry)
{
    registry.registerWindow(u"form_ITEM"_s, [] { return new form_ITEM; });
}

void registerSearchWindows(desk::SearchWindowRegistry& registry)
{
    registry.registerSearchWindow(
        u"Form_ITENS_PESQUISA"_s, [] { return new Form_ITENS_PESQUISA; },
        [](QWidget* window) {
            // The cast gives null for a window of another class, which is then left unfilled.
            if (auto* search = qobject_cast<Form_ITENS_PESQUISA*>(window))
                search->CARREGA_LISTVIEW_ITENS();
        });
}

QWidget* openItemSearch(const QString& tag, QWidget* opener)
{
    // The tag goes first, so a pick made in the shown window already finds its opener.
    common::searchProtocol(common::SearchKind::Item).setOpenerTag(tag);
    return desk::searchWindowRegistry().show(u"Form_ITENS_PESQUISA"_s, opener ? opener->window() : nullptr);
}

} // namespace items
