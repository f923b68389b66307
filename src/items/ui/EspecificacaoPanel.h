#pragma once

#include "items/ui/ItemTabPanel.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace items {

// The tab "Folha de Processos": the numbered and revised specifications of the item open in
// the item window, of which at most one is marked "Em uso".
class EspecificacaoPanel : public ItemTabPanel {
    Q_OBJECT
public:
    explicit EspecificacaoPanel(QWidget* parent = nullptr);

    void lockButtons(bool enabled) override;
    void clearList() override;
    void loadList() override;
    void closeFrames() override;

private:
    void LIMPA_TEXT_ITENS_ESPECIFICACOES();
    void CARREGA_ITENS_ESPECIFICACOES_EDITANDO();
    [[nodiscard]] bool SALVAR_ITENS_ESPECIFICACOES();
    void cmd_AdicionarPadroes_Click();
    void cmd_ExcluirPadroes_Click();
    void cmd_SalvarPadraoVisual_Click();
    void cmd_FecharEspecificacao_Click();
    void lstv_Especificacoes_Click();
    void lstv_Especificacoes_DblClick();

    platform::ListView* m_list;
    QPushButton* m_cmdAdicionar;
    QPushButton* m_cmdExcluir;
    QGroupBox* m_frame;
    QLineEdit* m_txtNumero;
    QLineEdit* m_txtRevisao;
    platform::ComboBox* m_cboElaborado;
    QLineEdit* m_txtDtElaborado;
    platform::ComboBox* m_cboRevisado;
    QLineEdit* m_txtDtRevisado;
    QCheckBox* m_chkAtual;
    QPlainTextEdit* m_txtEspecificacoes;

    bool m_alterandoEspecificacao = false;
    qint64 m_idEspecificacaoAtual = 0;
    qint64 m_idElaboradoSel = 0;
    qint64 m_idRevisadoSel = 0;
};

} // namespace items
