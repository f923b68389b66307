#pragma once

#include "common/DocumentGuard.h"
#include "common/ui/ColumnBoxes.h"
#include "platform/widgets/FormBase.h"

class QFrame;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace platform {
class ComboBox;
class ListView;
}

namespace production {

class MachineHistoryPanel;
class MachinePicturesPanel;

// "   Máquinas e Equipamentos": the machines of every company in list mode; in record mode
// one machine's fields over the tabs SSTab1 with its maintenance history (and parts used)
// and its pictures. A save stays in record mode on the stored row; leaving record mode,
// opening a machine or starting a new one closes the tabs' editors unsaved.
class Form_MaquinasEquipamentos : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_MaquinasEquipamentos(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildRecordArea();
    void CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS();
    void LIMPA_TEXT();
    bool CARREGA_MAQUINAS_EQUIPAMENTOS_EDITANDO(qint64 id);
    void setRecordMode(bool record);
    void lstv_MaquinasEquipamentos_DblClick();
    void cmd_NovoRegistro_Click();
    void cmd_SalvarEquipamento_Click();
    void cmd_fechar_registro_Click();
    void cmd_EXCLUIR_Click();

    platform::ListView* m_list = nullptr;
    QFrame* m_controles = nullptr;
    QWidget* m_record = nullptr;
    QLineEdit* m_txtDescricao = nullptr;
    QLineEdit* m_txtVidaUtil = nullptr;
    QLineEdit* m_txtPreventivaPecas = nullptr;
    QLineEdit* m_txtPreventivaDias = nullptr;
    platform::ComboBox* m_cboAtivoRevenda = nullptr;
    platform::ComboBox* m_cboStatus = nullptr;
    QLineEdit* m_txtAnoFabricacao = nullptr;
    QLineEdit* m_txtAltura = nullptr;
    QLineEdit* m_txtLargura = nullptr;
    QLineEdit* m_txtProfundidade = nullptr;
    QLineEdit* m_txtPeso = nullptr;
    QTabWidget* m_tabs = nullptr;
    MachineHistoryPanel* m_history = nullptr;
    MachinePicturesPanel* m_pictures = nullptr;
    common::ColumnBoxes m_boxes { QStringLiteral("MAQUINAS_EQUIPAMENTOS") };
    qint64 m_idMaquina = 0; // the machine of record mode; 0 while a new one is unsaved
    common::LoadedRecord m_loaded; // what the window loaded of m_idMaquina, for its save to compare
    bool m_placed = false;
};

} // namespace production
