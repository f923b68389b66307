#pragma once

#include "common/DocumentGuard.h"

#include "platform/widgets/FormBase.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
class WorkedOut;
}

namespace sales {

// "Controle de Vales": the logged company's customer vouchers, their lines and their
// receivable titles. Every save, delete and title generation is one call of the voucher
// routines, in one transaction; a refusal or failure is told and the boxes keep what was typed.
class Form_VALES : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_VALES(QWidget* parent = nullptr);

    // The partner search's picks: the voucher's customer, and the list's customer filter.
    void RECEBE_ID_BUSCA_VALES(qint64 idEntidade);
    void RECEBE_ID_PESQUISA_VALES(qint64 idEntidade);

    void CARREGA_LISTVIEW_VALES();
    void CARREGA_LISTVIEW_VALES_ITENS();

    [[nodiscard]] qint64 idValeAtual() const { return m_idVale; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildListArea();
    QFrame* buildVoucherFrame();
    QFrame* buildLineFrame();
    void connectHandlers();

    void LIMPA_TEXT();
    void LIMPA_TEXT_ITENS();
    void CARREGA_VALE_EDITANDO();
    void CARREGA_VALE_ITEM_EDITANDO();
    void BLOQUEAR_EDICAO_SE_GERADO_CONTAS_RECEBER();
    // The line's subtotal into its box; false (and told) when the boxes refuse it.
    bool CALCULA_SUB_TOTAL_FRETE();

    void cmd_Add_Click();
    void cmd_Salvar_Click();
    void markHeaderSaved();
    void cmd_FECHAR_Click();
    void cmd_AdicionarItens_Click();
    void cmd_SalvarItem_Click();
    void cmd_FecharItem_Click();
    void cmd_ExcluirItem_Click();
    void cmd_EXCLUIR_Click();
    void cmd_BAIXAR_Click();
    void cmd_Gerar_Contas_Todos_Litsa_Click();
    void cmd_Imprimir_Click();
    void lstV_Vales_Click();
    void lstV_Vales_DblClick();
    void lstV_ValesItens_Click();
    void lstV_ValesItens_DblClick();
    void cbo_Produto_Click();

    // Runs a write; a refusal or a database failure is told under `failure`. Whether it ran.
    template <typename Write> bool written(const QString& failure, Write&& write);

    QWidget* m_listArea = nullptr;
    QLineEdit* m_txtPesquisaEntidade = nullptr;
    platform::ComboBox* m_cboPesquisaEntidade = nullptr;
    QLineEdit* m_txtDataInicial = nullptr;
    QLineEdit* m_txtDataFinal = nullptr;
    platform::ListView* m_lstVales = nullptr;
    QPushButton* m_cmdBaixar = nullptr;

    QFrame* m_frameVale = nullptr;
    QLineEdit* m_cboEntidade = nullptr;
    QLineEdit* m_txtNumVale = nullptr;
    QLineEdit* m_txtDataVale = nullptr;
    platform::ComboBox* m_cboFormaPagamento = nullptr;
    QLineEdit* m_txtValorFrete = nullptr;
    QLineEdit* m_txtObservacoes = nullptr;
    QLineEdit* m_txtValorTotalVale = nullptr;
    QPushButton* m_cmdSalvar = nullptr;
    platform::ListView* m_lstItens = nullptr;
    QPushButton* m_cmdAdicionarItens = nullptr;
    QPushButton* m_cmdExcluirItem = nullptr;

    QFrame* m_frameItem = nullptr;
    platform::ComboBox* m_cboProduto = nullptr;
    platform::ComboBox* m_cboUnidade = nullptr;
    QLineEdit* m_txtQuantidade = nullptr;
    QLineEdit* m_txtValorUnitario = nullptr;
    QLineEdit* m_txtValorTotal = nullptr;
    platform::WorkedOut* m_subtotal = nullptr;
    QLineEdit* m_txtPlaca = nullptr;
    QPushButton* m_cmdSalvarItem = nullptr;

    // The editing state: the voucher and line at hand and what the boxes picked.
    qint64 m_idVale = 0;
    qint64 m_idValeItem = 0;
    qint64 m_idEntidade = 0;
    qint64 m_idFormaPgto = 0;
    qint64 m_idProduto = 0;
    qint64 m_idUnidade = 0;
    qint64 m_idEntidadePesquisa = 0;
    bool m_contasGeradas = false;
    bool m_valeExistente = false;
    bool m_itemExistente = false;
    common::LoadedRecord m_loadedVale; // what the window loaded of m_idVale, for its save to compare
    common::LoadedRecord m_loadedItem; // what the window loaded of m_idValeItem
    bool m_placed = false;
};

} // namespace sales
