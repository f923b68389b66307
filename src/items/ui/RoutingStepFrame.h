#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace platform {
class ComboBox;
}

namespace items {

// The steps of one routing (ITEM_ROTEIROS_OPERACOES), a child register of the routing; each
// step also names the item the routing belongs to. Whole-number sequences are listed in
// number order.
class RoutingStepFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit RoutingStepFrame(QWidget* parent = nullptr);

    // The item whose routing is the owner; written into every step saved.
    void setItem(qint64 idItem) { m_idItem = idItem; }
    // The operation and unit lists (CARREGA_COMBO_OPERACOES, CARREGA_COMBO_UNIDADES).
    void fillCombos();

protected:
    std::vector<platform::ListRow> listRows() override;
    void ownerMissing() override;
    void prepareNew() override;
    void afterLoad(const platform::RowReader& row) override;
    void addColumns(platform::ColumnValues& values, bool inserting) override;

private:
    void showRoutingName();

    QLineEdit* m_roteiro;
    platform::ComboBox* m_sequencia;
    platform::ComboBox* m_operacao;
    platform::ComboBox* m_unidade;
    qint64 m_idItem = 0;
};

} // namespace items
