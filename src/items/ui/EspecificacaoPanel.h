#pragma once

#include "common/ui/RegisterFrame.h"
#include "items/ui/ItemTabPanel.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace platform {
class ComboBox;
}

namespace items {

// The tab "Folha de Processos": the numbered and revised process sheets of the item open in
// the item window, of which at most one is marked "Em uso". A child register of the item: a
// save writes the process sheet that was opened, and "EXCLUIR" marks the chosen one deleted.
class EspecificacaoPanel : public common::RegisterFrame, public ItemTabPanel {
    Q_OBJECT
public:
    explicit EspecificacaoPanel(QWidget* parent = nullptr);

    void lockButtons(bool enabled) override;
    void clearList() override;
    void loadList() override;
    void closeFrames() override;

protected:
    void currentItemChanged() override;
    std::vector<platform::ListRow> listRows() override;
    void afterLoad(const platform::RowReader& row) override;
    void saveRelated(platform::Database& db, qint64 key, bool inserted) override;

private:
    QLineEdit* m_txtNumero;
    QLineEdit* m_txtRevisao;
    platform::ComboBox* m_cboElaborado;
    QLineEdit* m_txtDtElaborado;
    platform::ComboBox* m_cboRevisado;
    QLineEdit* m_txtDtRevisado;
    QCheckBox* m_chkAtual;
    QPlainTextEdit* m_txtEspecificacoes;

    qint64 m_idElaboradoSel = 0;
    qint64 m_idRevisadoSel = 0;
};

} // namespace items
