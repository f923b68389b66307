#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform {
class ComboBox;
}

namespace production {

// The parts used in one maintenance (MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS), a child register
// whose owner is the maintenance open in the history editor: LstV_Materiais and its editor
// Frame_AdicinandoProdutos. Lines are written through savePart and never deleted; a pick of
// an item proposes its last purchase price.
class MaintenancePartsFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit MaintenancePartsFrame(QWidget* parent = nullptr);

    // The maintenance whose lines are shown (0: not saved yet, nothing can be added); another
    // maintenance closes the editor unsaved.
    void setMaintenance(qint64 idMaquina, qint64 idManutencao);

protected:
    std::vector<platform::ListRow> listRows() override;
    void ownerMissing() override;
    void afterLoad(const platform::RowReader& row) override;
    std::optional<qint64> writeRow(qint64 key, platform::ColumnValues values) override;

private:
    void cbo_Produto_Click();

    platform::ComboBox* m_cboProduto;
    QLineEdit* m_txtDataUso;
    QLineEdit* m_txtQtde;
    QLineEdit* m_txtValor;
    QPlainTextEdit* m_txtObs;
    qint64 m_idMaquina = 0;
    qint64 m_idProduto = 0;
};

} // namespace production
