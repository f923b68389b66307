#pragma once

#include <QFrame>

#include <optional>

class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
class Row;
class WorkedOut;
}

namespace sales {

struct PedidoVendaItem;
struct PedidoVendaItemBoxes;

// The item entry frame of the sales order window (Frame_AdicionarItens): product, unit, NCM,
// quantities, values, dates and salesperson of one item. It keeps the chosen identifiers and
// reads its boxes into a checked item; the window saves it.
class PedidoVendaItemFrame : public QFrame {
    Q_OBJECT
public:
    explicit PedidoVendaItemFrame(QWidget* parent = nullptr);

    // Fills the combo boxes from the database (at window load).
    void loadCombos();
    void LIMPA_TEXT_PEDIDO_ITEM();
    void CARREGA_PEDIDO_VENDA_ITEM_EDITANDO(const platform::Row& row);
    void CALCULA_SUBTOTAL_ITEM();
    // The chosen product's unit alone into the unit box (the product's other data stay).
    void CARREGA_UNIDADE_MEDIDA_PRODUTO();

    // The delivery date into the item; its refusal text when it is no date.
    [[nodiscard]] QString readDate(PedidoVendaItem& item) const;
    // The rest of the item as the boxes hold it; the refusal naming a box that is no number.
    [[nodiscard]] QString readItem(PedidoVendaItem& item) const;
    [[nodiscard]] qint64 idItemSelecionado() const { return m_idItem; }
    void focusProduct();

    QPushButton* saveButton() const { return m_save; }
    QPushButton* backButton() const { return m_back; }
    // cmd_abrir_lista_precos: the window opens the price lookup with it.
    QPushButton* priceListButton() const { return m_priceList; }

private:
    QLineEdit* addBox(const QString& objectName, const QString& label, int row, int column);
    platform::ComboBox* addCombo(const QString& objectName, const QString& label, int row, int column);
    void LIMPA_DADOS_PRODUTO();
    void CARREGA_DADOS_PRODUTO();
    // The chosen live product's unit, NCM, description and code.
    [[nodiscard]] std::optional<platform::Row> productRow() const;
    void productClicked(platform::ComboBox* combo, int kind);
    [[nodiscard]] PedidoVendaItemBoxes boxes() const;

    platform::ComboBox* m_produtos;
    platform::ComboBox* m_produtosCodigo;
    platform::ComboBox* m_unidade;
    platform::ComboBox* m_ncm;
    platform::ComboBox* m_representante;
    platform::ComboBox* m_tracker;
    QLineEdit* m_quantidade;
    QLineEdit* m_valorUnitario;
    QLineEdit* m_frete;
    QLineEdit* m_seguro;
    QLineEdit* m_outras;
    QLineEdit* m_valorTotal;
    QLineEdit* m_ipi;
    QLineEdit* m_icms;
    QLineEdit* m_prazoEntrega;
    QLineEdit* m_pedidoCliente;
    QLineEdit* m_nItemPedidoCliente;
    QLineEdit* m_contrato;
    QLineEdit* m_qtdEntregue;
    QLineEdit* m_obs;
    QLineEdit* m_comissao;
    QPushButton* m_save;
    QPushButton* m_back;
    QPushButton* m_priceList;
    platform::WorkedOut* m_subtotal;

    qint64 m_idItem = 0;
    qint64 m_idUnidade = 0;
    qint64 m_idNcm = 0;
    qint64 m_idVendedor = 0;
    qint64 m_idRastreio = 0;
};

} // namespace sales
