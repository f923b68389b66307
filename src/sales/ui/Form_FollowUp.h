#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace desk {
class WindowRegistry;
}

namespace sales {

// "Follow Up": the agenda of the follow-up notes of all quotations of the logged company,
// the latest next contact first, narrowed by customer, quotation and person responsible. It
// adds notes for any quotation (or for a customer alone), edits stored ones and opens a
// note's quotation in the quotation window. The frame writes the note it was opened for.
class Form_FollowUp : public platform::FormBase {
    Q_OBJECT
public:
    // The quotation window is opened through the registry (the program's when none is given),
    // in the MDI area this window is shown in.
    explicit Form_FollowUp(QWidget* parent = nullptr, desk::WindowRegistry* registry = nullptr);

    // The partner search's pick for "PESQUISAR CLIENTE".
    void RECEBE_ID_BUSCA(qint64 idEntidade);
    void CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();

    [[nodiscard]] qint64 editedFollowUp() const { return m_idFollowUpEditando; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFilters();
    QWidget* buildEditor();
    void connectCombos();

    void LIMPA_TEXT_FOLLOWUP();
    void LIMPA_TEXT_FOLLOWUP_CLICK();
    void LIMPA_TEXT_CONTATO();
    void CARREGA_DADOS_CONTATO();
    void CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO();
    // The customer's contacts, showing the current contact.
    void fillContacts();

    void cmd_add_Followup_Click();
    void cbo_orcamento_Click(int index);
    void cbo_contato_Click(int index);
    void ListV_AdicionarFollowUp_Click();
    void ListV_AdicionarFollowUp_DblClick();
    void cmd_SalvarFollowUp_Click();
    void cmd_FecharFollowup_Click();
    void cmd_goto_orcameto_Click();
    void closeEditor();

    desk::WindowRegistry& m_registry;
    platform::ComboBox* m_cboEntidadePesquisa = nullptr;
    platform::ComboBox* m_cboOrcamentoPesquisa = nullptr;
    platform::ComboBox* m_cboRespPesquisa = nullptr;
    platform::ListView* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QFrame* m_frame = nullptr;
    platform::ComboBox* m_cboOrcamento = nullptr;
    QLineEdit* m_cboEntidade = nullptr;
    platform::ComboBox* m_cboContato = nullptr;
    QLineEdit* m_txtDepartamento = nullptr;
    QLineEdit* m_txtCargo = nullptr;
    QLineEdit* m_txtEmail = nullptr;
    QLineEdit* m_txtTelefone = nullptr;
    platform::ComboBox* m_cboResp = nullptr;
    QLineEdit* m_txtProxContato = nullptr;
    QLineEdit* m_txtDataFollowUp = nullptr;
    QLineEdit* m_txtUsuarioAcesso = nullptr;
    platform::ComboBox* m_cboStatus = nullptr;
    QPlainTextEdit* m_txtFollowUp = nullptr;
    QPushButton* m_goto = nullptr;

    qint64 m_idFollowUpEditando = 0;
    qint64 m_idClienteFollowUp = 0;
    qint64 m_idOrcamentoSelecionado = 0;
    qint64 m_idContatoFollowUp = 0;
    qint64 m_idRespImediatoFollowUp = 0;
    common::LoadedRecord m_loaded; // what the frame loaded of the note it edits, for its save to compare
    qint64 m_idEntidadePesquisa = 0;
    qint64 m_idOrcamentoPesquisa = 0;
    qint64 m_idRespImediatoPesquisa = 0;
    bool m_followUpEmEdicao = false;
    bool m_placed = false;
};

} // namespace sales
