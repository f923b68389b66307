#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"
#include "purchasing/PurchaseOrderTotals.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace purchasing {

class PurchaseOrderLineFrame;

// "Pedidos de Compras": the logged company's purchase orders, their header, lines and totals;
// return to quotation, definitive deletion and printing. Every write is one call of the
// purchasing routines, in one transaction; a refusal or failure is told and the boxes keep
// what was typed.
class Form_PedidoCompras : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_PedidoCompras(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_PEDIDOS_COMPRA();
    void CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA();

    [[nodiscard]] qint64 idPedidoAtual() const { return m_idPedido; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildListArea();
    QFrame* buildHeaderFrame();
    void connectHandlers();

    void IMPUT_DATA();
    void LIMPA_TEXT_PED_COMPRA();
    void LIMPA_TEXT_VALORES_PEDIDO();
    void CARREGAR_VALORES_PEDIDO_COMPRA();
    void showTotals(const PurchaseOrderTotals& totals);
    void CARREGA_PEDIDO_COMPRA_EDITANDO();
    void showStoredHeader();
    void setBrowsing(bool browsing);
    void openLine(qint64 idLinha);
    void closeLine();

    void lstv_Pedidos_Compra_Click();
    void lstv_Pedidos_Compra_DblClick();
    void cmd_NOVO_Ped_Compra_Click();
    void cmd_SalvarItem_Click();
    void cmd_fechar_pedCompra_Click();
    void cmd_Add_Obs_Click();
    void cmd_EXCLUIR_Click();
    void cmd_EXCLUIR_DEF_Click();
    void cmd_Imprimir_Click();
    void Prin_OF_SemRoteiro_Click();
    void ListView_Pedido_Compra_Itens_Click();
    void ListView_Pedido_Compra_Itens_DblClick();
    void cmd_NOVO_PedCompra_item_Click();
    void cmd_excluir_Itens_Pedido_Click();
    void afterOrderGone();

    QLineEdit* m_txtDataInicial = nullptr;
    QLineEdit* m_txtDataFinal = nullptr;
    QLineEdit* m_txtNumPedPesquisa = nullptr;
    QRadioButton* m_optEmAberto = nullptr;
    QRadioButton* m_optImpresso = nullptr;
    platform::ListView* m_lstPedidos = nullptr;
    platform::ListView* m_lstItens = nullptr;
    QLineEdit* m_txtTTProdutos = nullptr;
    QLineEdit* m_txtTTIpi = nullptr;
    QLineEdit* m_txtTTIcms = nullptr;
    QLineEdit* m_txtTTFrete = nullptr;
    QLineEdit* m_txtTTPedido = nullptr;

    QFrame* m_frameHeader = nullptr;
    QLineEdit* m_txtPedCompra = nullptr;
    platform::ComboBox* m_cboFornecedor = nullptr;
    QPlainTextEdit* m_txtObs = nullptr;
    platform::ComboBox* m_cboObsCadastrada = nullptr;
    PurchaseOrderLineFrame* m_lineFrame = nullptr;

    // The order and line at hand and what the boxes picked. The header save writes the order
    // captured when the frame opened.
    qint64 m_idPedido = 0;
    qint64 m_idLinha = 0;
    qint64 m_idEntidade = 0;
    qint64 m_idTermoFiscal = 0;
    qint64 m_idPedidoEditando = 0;
    common::LoadedRecord m_loaded; // what the window loaded of the order it edits
    bool m_placed = false;
    // The header frame was open when the line opened in its place.
    bool m_headerBehindLine = false;
};

} // namespace purchasing
