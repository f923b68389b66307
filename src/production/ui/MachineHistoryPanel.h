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

class MaintenancePartsFrame;

// The tab "Histórico de Manutenções" of the machines window: LstV_Historico (newest stop
// first) and the editor frm_AdicionandoHistorico with the parts used. A save leaves the
// editor on the stored record, so parts can follow and a further save updates it; the
// editor writes the record it opened, whatever is clicked meanwhile.
class MachineHistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit MachineHistoryPanel(QWidget* parent = nullptr);

    // The machine whose history is shown (0: a machine not saved yet); closes the editors
    // unsaved.
    void setMachine(qint64 idMaquina);
    // Hides the editors without saving.
    void closeEditors();

private:
    void CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_MANUTENCAO();
    void LIMPA_TEXT_MANUTENCAO();
    bool loadRecord(qint64 id);
    void cmd_AdicionarHistorico_Click();
    void cmd_Salvar_Manutencao_Click();
    void cmd_Voltar_Manutencao_Click();
    void LstV_Historico_Click();
    void LstV_Historico_DblClick();
    void followPartner(platform::ComboBox* combo, qint64& key);
    void showPartner(platform::ComboBox* combo, qint64 key);

    platform::ListView* m_list;
    QGroupBox* m_editor;
    platform::ComboBox* m_cboTipo;
    QLineEdit* m_txtDataParada;
    QLineEdit* m_txtDataRetorno;
    QLineEdit* m_txtHoras;
    platform::ComboBox* m_cboTurno;
    platform::ComboBox* m_cboColaborador;
    platform::ComboBox* m_cboResponsavel;
    QPlainTextEdit* m_txtMotivo;
    MaintenancePartsFrame* m_parts;
    common::ColumnBoxes m_boxes { QStringLiteral("MAQUINAS_EQUIPAMENTOS_MANUTENCAO") };
    qint64 m_idMaquina = 0;
    qint64 m_idSelecionado = 0;
    qint64 m_idEditando = 0; // the record the editor writes; 0 adds one
    qint64 m_idColaborador = 0;
    qint64 m_idResponsavel = 0;
};

} // namespace production
