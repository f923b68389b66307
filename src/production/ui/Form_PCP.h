#pragma once

#include "platform/widgets/FormBase.h"
#include "production/ManufacturingOrders.h"

#include <map>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace production {

// "Programação e Planejamento de Produção": the sales-order items waiting for planning above,
// the planning lines without an order below, and the frame that makes one manufacturing order
// of the marked lines of one product. Every write is one call of the planning and order
// routines; a refusal or failure is told and the boxes keep what was typed.
class Form_PCP : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_PCP(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA();
    void CARREGA_LISTVIEW_PCP();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildLists();
    QFrame* buildOrderFrame();
    void connectHandlers();

    void cbo_Produto_Click();
    void cbo_Produto_Change(const QString& text);
    void LstV_PCP_DblClick();
    void LstV_PCP_OP_DblClick();
    void cmd_EXCLUIR_Click();
    void cmd_itens_Click();
    void cmd_CriarOF_Click();
    void cmd_FECHAR_Click();
    void LIMPA_TEXT_LANCAR_OP();
    void setFrameState(bool frameOpen);
    [[nodiscard]] QList<MarkedLine> markedLines() const;

    platform::ComboBox* m_cboProduto = nullptr;
    QRadioButton* m_optPedido = nullptr;
    QRadioButton* m_optNomeItem = nullptr;
    platform::ListView* m_lstPcp = nullptr;
    platform::ListView* m_lstPcpOp = nullptr;
    QCheckBox* m_chkMarcarAll = nullptr;
    QPushButton* m_cmdItens = nullptr;

    QFrame* m_frmAddOF = nullptr;
    QLineEdit* m_txtProduto = nullptr;
    QLineEdit* m_txtQtdePedido = nullptr;
    QLineEdit* m_txtQtdeOp = nullptr;
    QLineEdit* m_txtDataInicioProducao = nullptr;
    QLineEdit* m_txtPrazoEntrega = nullptr;
    QPlainTextEdit* m_txtObsItem = nullptr;
    platform::ComboBox* m_cboRoteiroPadrao = nullptr;

    qint64 m_idProdutoFiltro = 0;
    qint64 m_idRoteiro = 0;
    // The lines "Parametrizar OP" gathered: the order "Gerar OP" makes, whatever the marks now.
    GatheredLines m_gathered;
    // Product and quantity of each listed planning line, by its key.
    std::map<qint64, MarkedLine> m_listedLines;
    bool m_placed = false;
};

} // namespace production
