/*
 * Turns the item window's separate tab calls into one action, handing RoteiroTab an item id or 0,
 * because its setItem alone locks, reloads and closes.
 */
#include "items/ui/ItemRoutingPanel.h"

#include "items/ui/RoteiroTab.h"

#include <QVBoxLayout>

namespace items {

ItemRoutingPanel::ItemRoutingPanel(QWidget* parent)
    : QWidget(parent)
    , m_tab(new RoteiroTab(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tab);
}

void ItemRoutingPanel::lockButtons(bool enabled)
{
    m_tab->setItem(enabled ? currentItem() : 0);
}

void ItemRoutingPanel::loadList()
{
    m_tab->setItem(itemStored() ? currentItem() : 0);
}

void ItemRoutingPanel::closeFrames()
{
    // Passing the same id again still closes an open frame, because setItem first resets both
    // owners to 0.
    m_tab->setItem(itemStored() ? currentItem() : 0);
}

} // namespace items
