#pragma once

#include "invoicing/SalesOrderBalances.h"

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace platform {
class ComboBox;
class Database;
} // namespace platform

namespace invoicing {

// The sales-order side of the invoice's item entry: the order and line combos cbo_Pedido and
// cbo_Item_pedido with their handlers, and the order frame frm_busca_pedido_Venda that adds
// every open line of one order. The item entry itself belongs to the invoice window: the
// frame hands it a picked line (CARREGA_DADOS_PEDIDO_VENDA), asks it to clear its product part
// (LIMPA_DADOS_PRODUTO) and asks it to add an order's lines, each through a signal. The row of
// the two combos is part of the entry: the window places it there (orderLineRow()).
class SalesOrderPickFrame : public QWidget {
    Q_OBJECT
public:
    explicit SalesOrderPickFrame(platform::Database& db, QWidget* parent = nullptr);

    // The invoice on screen and its customer (ID_CLIENTE).
    void setInvoice(qint64 idNotaFiscalSaida, qint64 idCliente);
    // cmd_add_Itens_Pedido_Click: shows the order frame with the customer's orders that still
    // have something to deliver, for an invoice made from a model; otherwise does nothing.
    void openOrderFrame();
    // The item entry opened for a new item: fills cbo_Pedido and drops any previous choice.
    void startNewItem();
    // Alterando_Item: the item entry edits a stored item.
    void setEditingItem(bool editing);
    // txt_Qtde_LostFocus: warns when a typed quantity passes what the picked line has open.
    void checkQuantity(const QString& quantityText);

    // The row of "Pedido Interno" and "Item", shown in this frame until the window moves it
    // into the item entry, whose boxes they are: read, tabbed through, asked about and dropped
    // with the entry.
    [[nodiscard]] QWidget* orderLineRow() const { return m_orderLineRow; }

    [[nodiscard]] qint64 selectedOrder() const { return m_order; }
    [[nodiscard]] qint64 selectedLine() const { return m_line; }
    [[nodiscard]] bool addingAll() const { return m_addingAll; }

signals:
    // A line was picked: the entry takes its data and the proposed quantity ("###,##0.0000").
    void orderLinePicked(const invoicing::OrderLineEntry& line, const QString& quantityText);
    // LIMPA_DADOS_PRODUTO: the entry empties its product part.
    void productCleared();
    // "Adicionar todos": the window adds the order's open lines as new items, in one run.
    void addAllRequested(qint64 idPedidoVenda);

private:
    void cbo_Pedido_Click();
    void cbo_Pedido_Change(const QString& text);
    void cbo_Item_pedido_Click();
    void cbo_Item_pedido_Change(const QString& text);
    void cbo_Item_pedido_LostFocus();
    void cmd_add_todos_itens_Click();
    void closeOrderFrame();

    platform::Database& m_db;
    QWidget* m_orderLineRow;
    QGroupBox* m_orderFrame;
    platform::ComboBox* m_searchOrder;
    QPushButton* m_addAll;
    platform::ComboBox* m_orderCombo;
    platform::ComboBox* m_lineCombo;
    qint64 m_invoice = 0;   // ID_NF_Saida
    qint64 m_customer = 0;  // ID_CLIENTE
    qint64 m_order = 0;     // ID_PED_VENDA_SELECIONADO
    qint64 m_line = 0;      // ID_PED_VENDA_ITEM_SELECIONADO
    platform::Decimal m_available; // QTDE_DISPONIVEL_PEDIDO
    bool m_editing = false; // Alterando_Item
    bool m_addingAll = false;
};

} // namespace invoicing
