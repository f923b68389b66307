#pragma once

#include <QWidget>

namespace items {

class RoutingFrame;
class RoutingStepFrame;

// The "Roteiros e Operações" tab of the item window: the routings of the item open in the
// window and the ordered steps of the routing chosen, each a child register with its edit
// frame. Routings and steps are kept only for a stored item. While a step is being edited the
// routing list is locked, so the step is saved into the routing its "Roteiro" box shows.
class RoteiroTab : public QWidget {
    Q_OBJECT
public:
    explicit RoteiroTab(QWidget* parent = nullptr);
    ~RoteiroTab() override;

    // The item open in the window; 0 for none or for an item not stored yet, which locks the
    // add and delete buttons. Closes both frames unsaved, lists the item's routings and
    // empties the steps until a routing is chosen.
    void setItem(qint64 idItem);
    [[nodiscard]] qint64 item() const { return m_idItem; }

    // Fills the operation and unit boxes; done by itself when the tab is first shown.
    void CARREGA_COMBOS();
    void CARREGA_LISTVIEW_ROTEIRO();
    void CARREGA_LISTVIEW_OPERACOES();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void routingChosen(qint64 idRoteiro);

    RoutingFrame* m_roteiros;
    RoutingStepFrame* m_operacoes;
    qint64 m_idItem = 0;
    bool m_loaded = false;
};

} // namespace items
