#pragma once

#include <QtGlobal>

namespace items {

// A tab of the item window that hangs off the item open in it (bill of materials,
// process sheets, routings). The item window tells each tab which item is open and when to
// lock its buttons, empty or fill its list and close its edit frames. The tabs are widgets
// of their own kind; this is the part the item window talks to.
class ItemTabPanel {
public:
    ItemTabPanel() = default;
    virtual ~ItemTabPanel();
    ItemTabPanel(const ItemTabPanel&) = delete;
    ItemTabPanel& operator=(const ItemTabPanel&) = delete;

    // The item in the window (0: none) and whether it is stored (the window's Alterando).
    void setCurrentItem(qint64 idItem, bool stored)
    {
        m_idItem = idItem;
        m_stored = stored;
        currentItemChanged();
    }
    [[nodiscard]] qint64 currentItem() const { return m_idItem; }
    [[nodiscard]] bool itemStored() const { return m_stored; }
    // The item whose rows the tab shows and writes: the item in the window once it is
    // stored, else none (0).
    [[nodiscard]] qint64 storedItem() const { return m_stored ? m_idItem : 0; }

    // The add and delete buttons are enabled only while a stored item is open (TRAVA_BOTOES).
    virtual void lockButtons(bool enabled) = 0;
    // LIMPA_LIST_ADICIONAIS.
    virtual void clearList() = 0;
    // Fills the list with the current item's rows (after the item was opened).
    virtual void loadList() = 0;
    // FECHAR_FRAMES_ADICIONAIS.
    virtual void closeFrames() = 0;
    // The item window saved an item: lists of items the tab offers may be refreshed.
    virtual void itemSaved() { }

protected:
    // After setCurrentItem: a tab showing another item's rows forgets the row chosen among them.
    virtual void currentItemChanged() { }

private:
    qint64 m_idItem = 0;
    bool m_stored = false;
};

} // namespace items
