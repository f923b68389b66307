/*
 * Routes a picked item to the window that asked for it, through a table of receivers keyed by tag.
 * The opener's tag has to be written before the search is shown, because deliver reads it at the
 * moment of the pick. One tag is held at a time, so a second opener replaces the first.
 */
#include "items/ui/ItemSearchCallbacks.h"

#include "shell/ui/SearchWindowRegistry.h"

#include <QWidget>

namespace items {

using namespace Qt::StringLiterals;

void ItemSearchCallbacks::registerReceiver(const QString& tag, Receiver receiver)
{
    m_receivers.insert(tag, std::move(receiver));
}

void ItemSearchCallbacks::removeReceiver(const QString& tag)
{
    m_receivers.remove(tag);
}

bool ItemSearchCallbacks::hasReceiver(const QString& tag) const
{
    return m_receivers.contains(tag);
}

bool ItemSearchCallbacks::deliver(qint64 idItem)
{
    // Stored before the lookup, so the id changes even when the result is false.
    ID_BUSCA_ITEM = idItem;
    const auto found = m_receivers.constFind(FORM_CHAMADOR_BUSCA_ITEM);
    // An empty std::function counts as no receiver, since calling one throws.
    if (found == m_receivers.constEnd() || !*found)
        return false;
    // A copy: the receiver may register or remove receivers while it runs.
    const Receiver receiver = *found;
    receiver(idItem);
    return true;
}

ItemSearchCallbacks& itemSearchCallbacks()
{
    static ItemSearchCallbacks callbacks;
    return callbacks;
}

QWidget* openItemSearch(const QString& tag, QWidget* opener)
{
    itemSearchCallbacks().FORM_CHAMADOR_BUSCA_ITEM = tag;
    return shell::searchWindowRegistry().show(u"Form_ITENS_PESQUISA"_s, opener ? opener->window() : nullptr);
}

} // namespace items
