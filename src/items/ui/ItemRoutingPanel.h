#pragma once

#include "items/ui/ItemTabPanel.h"

#include <QWidget>

namespace items {

class RoteiroTab;

// Joins the routings tab to the item window: the tab is given the item only while it is
// stored, which locks its buttons otherwise, and reloads its lists and closes its frames
// whenever it is given the item again.
class ItemRoutingPanel : public QWidget, public ItemTabPanel {
    Q_OBJECT
public:
    explicit ItemRoutingPanel(QWidget* parent = nullptr);

    void lockButtons(bool enabled) override;
    void clearList() override { }
    void loadList() override;
    void closeFrames() override;

private:
    RoteiroTab* m_tab;
};

} // namespace items
