#pragma once

#include "common/DocumentGuard.h"
#include "purchasing/PurchaseOrderTotals.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ComboBox;
class WorkedOut;
}

namespace purchasing {

// The line frame of the purchase order window (frame_add_PedCompra_Item): item by description
// or code, quantities, prices, rates, delivery date and lookups of one order line. It keeps the
// line it was opened for, so a save writes that line of that order and nothing else; the save
// and the order's totals are one call of the line routines.
class PurchaseOrderLineFrame : public QFrame {
    Q_OBJECT
public:
    explicit PurchaseOrderLineFrame(QWidget* parent = nullptr);

    // Fills the lookups; a failure is told and leaves them empty.
    void loadCombos();
    // Opens the frame for a new line (idLinha 0) or a typed line of the order.
    void open(qint64 idPedidoCompra, qint64 idLinha);

signals:
    void saved(const purchasing::PurchaseOrderTotals& totals);
    void closed();

private:
    QWidget* addBox(const QString& name, const QString& label, QWidget* box);
    void connectCombos();
    void LIMPA_TEXT_PED_COMPRA_ITENS();
    void PREENCHER_N_PED_FORNECEDOR();
    void CARREGA_PEDIDO_COMPRA_ITEM_EDITANDO();
    void showStoredLine();
    void CARREGA_DADOS_PRODUTO();
    // The subtotal into its box; false (and told) when the boxes refuse it.
    bool CALCULA_VALOR_SUBTOTAL();
    void cmd_salvar_Itens_Click();
    void cmd_FecharAdicionaItens_Click();

    QLabel* m_lblPedCompra = nullptr;
    QLabel* m_lblNomeFornecedor = nullptr;
    platform::ComboBox* m_cboItem = nullptr;
    platform::ComboBox* m_cboItemCodigo = nullptr;
    QLineEdit* m_txtUnidade = nullptr;
    QLineEdit* m_txtQtde = nullptr;
    QLineEdit* m_txtValorUnitario = nullptr;
    QLineEdit* m_txtIPI = nullptr;
    QLineEdit* m_txtICMS = nullptr;
    QLineEdit* m_txtSubTotal = nullptr;
    platform::WorkedOut* m_subtotal = nullptr;
    QLineEdit* m_txtValorFrete = nullptr;
    QLineEdit* m_txtPrazoEntrega = nullptr;
    platform::ComboBox* m_cboFormaPgto = nullptr;
    platform::ComboBox* m_cboCentroCusto = nullptr;
    platform::ComboBox* m_cboMoeda = nullptr;
    platform::ComboBox* m_cboTracker = nullptr;
    QPlainTextEdit* m_txtObsItem = nullptr;

    qint64 m_idPedido = 0;
    qint64 m_idLinha = 0;
    common::LoadedRecord m_loaded; // what the frame loaded of m_idLinha, for its save to compare
    qint64 m_idEntidade = 0;
    qint64 m_idItem = 0;
    qint64 m_idFormaPgto = 0;
    qint64 m_idCCusto = 0;
    qint64 m_idMoeda = 0;
    qint64 m_idRastreio = 0;
};

} // namespace purchasing
