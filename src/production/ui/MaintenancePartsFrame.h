#pragma once

#include "common/ui/ColumnBoxes.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace platform {
class ComboBox;
class ListView;
}

namespace production {

// The parts used in one maintenance: LstV_Materiais and its editor Frame_AdicinandoProdutos.
// The editor writes the line it opened, whatever is clicked meanwhile; a pick of an item
// proposes its last purchase price.
class MaintenancePartsFrame : public QWidget {
    Q_OBJECT
public:
    explicit MaintenancePartsFrame(QWidget* parent = nullptr);

    // The maintenance whose lines are shown (0: none yet); closes the editor unsaved.
    void setMaintenance(qint64 idMaquina, qint64 idManutencao);
    [[nodiscard]] qint64 maintenance() const { return m_idManutencao; }
    void closeEditor();

private:
    void CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS();
    void LIMPA_TEXT_MANUTENCAO_ITENS();
    void cmd_AdicionarMateriais_Click();
    void cmd_salvar_Itens_Click();
    void LstV_Materiais_Click();
    void LstV_Materiais_DblClick();
    void cbo_Produto_Click();

    platform::ListView* m_list;
    QGroupBox* m_editor;
    platform::ComboBox* m_cboProduto;
    QLineEdit* m_txtDataUso;
    QLineEdit* m_txtQtde;
    QLineEdit* m_txtValor;
    QPlainTextEdit* m_txtObs;
    common::ColumnBoxes m_boxes { QStringLiteral("MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS") };
    qint64 m_idMaquina = 0;
    qint64 m_idManutencao = 0;
    qint64 m_idSelecionado = 0;
    qint64 m_idEditando = 0; // the line the editor writes; 0 adds one
    qint64 m_idProduto = 0;
};

} // namespace production
