#pragma once

#include <QWidget>

namespace items {

// A tab of the item window that hangs off the item open in it (bill of materials,
// specifications, routings). The item window tells each tab which item is open and when to
// lock its buttons, empty or fill its list and close its edit frames.
class ItemTabPanel : public QWidget {
    Q_OBJECT
public:
    explicit ItemTabPanel(QWidget* parent = nullptr);
    ~ItemTabPanel() override;

    // The item in the window (0: none) and whether it is stored (the window's Alterando).
    void setCurrentItem(qint64 idItem, bool stored)
    {
        m_idItem = idItem;
        m_stored = stored;
    }
    [[nodiscard]] qint64 currentItem() const { return m_idItem; }
    [[nodiscard]] bool itemStored() const { return m_stored; }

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

private:
    qint64 m_idItem = 0;
    bool m_stored = false;
};

} // namespace items
