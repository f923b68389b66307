#pragma once

#include "common/DocumentGuard.h"

#include "platform/widgets/FormBase.h"

#include <vector>

class QFrame;
class QModelIndex;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace purchasing {

// "Requisição de Compras": the logged company's requisitions of a period in one state, an
// entry to add or edit one, and sending, cancelling or deleting them. Each write is one call
// of the requisition routines; a refusal or failure is told and what was typed stays.
class form_Requisicao : public platform::FormBase {
    Q_OBJECT
public:
    explicit form_Requisicao(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_REQUSICOES();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildListArea();
    QFrame* buildEntryFrame();
    void connectHandlers();

    void LIMPA_TEXT();
    void CARREGA_REQUSISICAO_EDITANDO();
    [[nodiscard]] std::vector<qint64> AGLUTINAR_IDs_REQUISICOES() const;
    void LIMPAR_REQUISICOES_SELECIONADA();
    void openEntry();

    void cbo_Produto_Click();
    void cmd_AdicionarItens_Click();
    void cmd_SalvarItem_Click();
    void cmd_Voltar_Click();
    void cmd_aprovar_Req_Click();
    void cmd_cancelar_req_Click();
    void cmd_excluir_req_Click();
    void ListV_ItensRequisicao_Click(const QModelIndex& index);
    void ListV_ItensRequisicao_DblClick();
    // Whether the row last clicked (none counts) is still pending; tells why not.
    [[nodiscard]] bool clickedStillPending();
    // Sends (true) or cancels the ticked requisitions after the window's questions.
    void changeTicked(bool send);

    QRadioButton* m_optPendente = nullptr;
    QRadioButton* m_optAprovadas = nullptr;
    QRadioButton* m_optCanceladas = nullptr;
    QLineEdit* m_txtDataInicial = nullptr;
    QLineEdit* m_txtDataFinal = nullptr;
    platform::ListView* m_list = nullptr;

    QFrame* m_frame = nullptr;
    QLineEdit* m_txtNumero = nullptr;
    QLineEdit* m_txtData = nullptr;
    QLineEdit* m_txtHora = nullptr;
    QLineEdit* m_txtSolicitante = nullptr;
    QLineEdit* m_txtReferencia = nullptr;
    platform::ComboBox* m_cboProduto = nullptr;
    QLineEdit* m_txtUnidade = nullptr;
    QLineEdit* m_txtQuantidade = nullptr;
    QLineEdit* m_txtPrazo = nullptr;
    QPlainTextEdit* m_txtObs = nullptr;

    // The editing state: whether the entry edits the selected requisition, the row last
    // clicked and the item last picked.
    bool m_alterando = false;
    qint64 m_idRequisicao = 0;
    common::LoadedRecord m_loaded; // what the entry loaded of m_idRequisicao, for its save to compare
    qint64 m_idItem = 0;
    bool m_placed = false;
};

} // namespace purchasing
