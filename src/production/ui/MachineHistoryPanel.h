#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform {
class ComboBox;
}

namespace production {

class MaintenancePartsFrame;

// The tab "Histórico de Manutenções" of the machines window: a child register of the machine
// open there (MAQUINAS_EQUIPAMENTOS_MANUTENCAO), LstV_Historico newest stop first, and the
// editor frm_AdicionandoHistorico with the parts used. Records are written through
// saveMaintenance and never deleted; a save leaves the editor on the stored record, so parts
// can follow and a further save updates it.
class MachineHistoryPanel : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit MachineHistoryPanel(QWidget* parent = nullptr);

    // The machine whose history is shown (0: a machine not saved yet); closes the editors
    // unsaved.
    void setMachine(qint64 idMaquina);
    // Hides the editors without saving.
    void closeEditors();

protected:
    std::vector<platform::ListRow> listRows() override;
    void ownerMissing() override;
    void afterLoad(const platform::RowReader& row) override;
    std::optional<qint64> writeRow(qint64 key, platform::ColumnValues values) override;
    void afterSave(qint64 key, bool inserted) override;

private:
    void showPartner(platform::ComboBox* combo, qint64 key);

    platform::ComboBox* m_cboTipo;
    QLineEdit* m_txtDataParada;
    QLineEdit* m_txtDataRetorno;
    QLineEdit* m_txtHoras;
    platform::ComboBox* m_cboTurno;
    platform::ComboBox* m_cboColaborador;
    platform::ComboBox* m_cboResponsavel;
    QPlainTextEdit* m_txtMotivo;
    MaintenancePartsFrame* m_parts;
    qint64 m_idColaborador = 0;
    qint64 m_idResponsavel = 0;
};

} // namespace production
