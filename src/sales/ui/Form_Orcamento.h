#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"
#include "sales/ui/QuotationWindowHandle.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace common {
struct AuditStamp;
} // namespace common

namespace sales {

class Frame_FollowUp;
class Frame_ItemCotacao;
struct QuotationHeaderBoxes;

// "Orçamentos": the logged company's customer quotations. The list panel finds, prints,
// duplicates, deletes and exports them to a sales order; the header panel edits one. The
// "Itens" and "Follow-Up" tabs host the line and follow-up frames, which follow the open
// quotation through orcamentoAberto and tell changes back through CARREGA_TOTAIS_CABECALHO.
// Every write is one call of the quotation routines; a refusal or failure is told and the
// boxes keep what was typed.
class Form_Orcamento : public platform::FormBase, public QuotationWindowHandle {
    Q_OBJECT
public:
    // The list's filters hold no work; the quotation's header and lines do.
    [[nodiscard]] bool hasUnsavedChanges() const override;
    explicit Form_Orcamento(QWidget* parent = nullptr);
    ~Form_Orcamento() override;

    // The partner search's pick: the list's customer filter while the list panel shows, the
    // header's customer otherwise.
    void RECEBE_ID_PARTICIPANTE(qint64 idEntidade);
    // Opens the quotation selected in the list.
    void lstv_Orcamentos_DblClick();
    // Opens that quotation of the company in the header, whatever the window held before.
    void ABRIR_ORCAMENTO(qint64 ID_ORCAMENTO_ABRIR);
    void CARREGA_LISTVIEW_ORCAMENTOS();
    // Shows the open quotation's stored totals in txt_total_orcamento and lbl_Valores.
    void CARREGA_TOTAIS_CABECALHO();
    // The follow-up agenda's "Ir para o ORÇAMENTO".
    void openQuotation(qint64 idOrcamento) override;

    // The quotation open in the header or selected in the list; 0 for none or unsaved.
    [[nodiscard]] qint64 idOrcamentoAtual() const { return ID_ORCAMENTO_ATUAL; }
    // The saved quotation the header shows (0 for a new one or on the list panel).
    [[nodiscard]] qint64 idOrcamentoAberto() const;
    // Where the line frame and the follow-up frame go.
    [[nodiscard]] QWidget* itensHost() const { return m_itensHost; }
    [[nodiscard]] QWidget* followUpHost() const { return m_followUpHost; }

signals:
    // The header shows another quotation: a saved one, or 0 for a new header or the list.
    void orcamentoAberto(qint64 idOrcamento);
    // The user agreed to give every live line the header's new general discount.
    void descontoGeralConfirmado(qint64 idOrcamento);
    // A saved header changed its default delivery term or working-days flag.
    void prazoPadraoAlterado(qint64 idOrcamento);
    // The list panel's bulk status buttons.
    void aprovarTodosItens(qint64 idOrcamento);
    void declinarTodosItens(qint64 idOrcamento);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The panels are built in Form_OrcamentoPanels.cpp.
    QWidget* buildListPanel();
    QWidget* buildHeaderPanel();
    QWidget* buildTabs();
    void connectHandlers();
    void connectLines();
    // A bulk change of the open quotation's lines, then the line list and the header totals.
    void runOnLines(const QString& failure, const std::function<void(const common::AuditStamp&)>& work);
    void fillCombos();

    void IMPUT_DATA();
    void LIMPA_TEXT_CABECALHO();
    void LIMPA_TEXT_CONTATO();
    void LIMPA_TEXT_ENDERECO();
    [[nodiscard]] bool CARREGA_CABECALHO_ORCAMENTO_EDITANDO();
    void CARREGA_CNPJ_ENTIDADE();
    void CARREGA_DADOS_CONTATO();
    void CARREGA_DADOS_ENDERECO();
    void refillContactAndAddress(const QString& contato, const QString& tipoEnd);
    // Shows cmd_Avisos when the partner has commercial notes, with the message if asked.
    void showAlertButton(qint64 idEntidade, bool withMessage);
    void showList();
    void showHeader();
    [[nodiscard]] QuotationHeaderBoxes headerBoxes() const;

    void cmd_NovoRegistro_Click();
    void cmd_SalvarOrcamento_Click();
    void cmd_fechar_registro_Click();
    void cmd_EXCLUIR_Click();
    void cmd_Duplicar_Orcamento_Click();
    void cmd_Exportar_PedVenda_Click();
    void cmd_Status_Cliente_Click();
    void printQuotation(const QString& key, bool closeOptions);
    void lstv_Orcamentos_Click();
    void reselectCurrent();
    [[nodiscard]] bool reloadHeader();
    void reloadAfterRefusal();
    void cbo_OBS_Cadastrada_Click();

    QStackedWidget* m_panels = nullptr;
    Frame_ItemCotacao* m_lines = nullptr;
    Frame_FollowUp* m_followUps = nullptr;
    QWidget* m_frameOrcamento = nullptr;
    QLineEdit* m_cboPesquisaEntidade = nullptr;
    QLineEdit* m_txtDataInicio = nullptr;
    QLineEdit* m_txtDataFim = nullptr;
    platform::ListView* m_lstvOrcamentos = nullptr;
    platform::ListView* m_listViewItens = nullptr;
    QFrame* m_frameOptPrint = nullptr;

    QWidget* m_header = nullptr;
    QLineEdit* m_txtNumOrcamento = nullptr;
    QLineEdit* m_txtDataAbertura = nullptr;
    QLineEdit* m_txtCliente = nullptr;
    QPushButton* m_cmdAvisos = nullptr;
    QLineEdit* m_txtCnpj = nullptr;
    platform::ComboBox* m_cboTipoEnd = nullptr;
    QLineEdit* m_txtPais = nullptr;
    QLineEdit* m_txtUf = nullptr;
    QLineEdit* m_txtMunicipio = nullptr;
    platform::ComboBox* m_cboContato = nullptr;
    QLineEdit* m_txtTelefone = nullptr;
    QLineEdit* m_txtDepartamento = nullptr;
    QLineEdit* m_txtCargo = nullptr;
    QLineEdit* m_txtEmail = nullptr;
    platform::ComboBox* m_cboFormaPgto = nullptr;
    platform::ComboBox* m_cboTipoFrete = nullptr;
    platform::ComboBox* m_cboTransp = nullptr;
    QLineEdit* m_txtPrazoOrcamento = nullptr;
    QLineEdit* m_txtPrazoEntregaPadrao = nullptr;
    QCheckBox* m_chkDiasUteisPadrao = nullptr;
    QLineEdit* m_txtDescontoGeral = nullptr;
    platform::ComboBox* m_cboStatus = nullptr;
    QLabel* m_lblValorTotal = nullptr;
    QLineEdit* m_txtTotalOrcamento = nullptr;
    QLabel* m_lblValores = nullptr;
    QTabWidget* m_ssTab1 = nullptr;
    QWidget* m_itensHost = nullptr;
    QWidget* m_followUpHost = nullptr;
    platform::ComboBox* m_cboObsCadastrada = nullptr;
    QPlainTextEdit* m_txtObsOrcamento = nullptr;

    // The window values of the open quotation and its chosen references.
    qint64 ID_ORCAMENTO_ATUAL = 0;
    bool EDITANDO_ORCAMENTO = false;
    common::LoadedRecord m_loaded; // what the window loaded of the quotation it edits
    qint64 ID_CLIENTE_ORCAMENTO = 0;
    qint64 ID_ENDERECO_ORCAMENTO = 0;
    qint64 ID_CONTATO_ORCAMENTO = 0;
    qint64 ID_FORMA_PGTO_ORCAMENTO = 0;
    qint64 ID_TRANSPORTADORA_ORCAMENTO = 0;
    qint64 ID_CLIENTE_FILTRO = 0;
    QString NOME_CONTATO_CARREGADO;
    QString TIPO_END_CARREGADO;
    bool m_placed = false;
};

} // namespace sales
