#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class ComboBox;
class ListView;
class Row;
}

namespace sales {

class PedidoVendaItemFrame;
class PedidoVendaListScreen;
class PriceListLookupFrame;

// The logged company's sales orders: a list screen (Frame_Pedidos) to pick an order, and the
// order screen with the header, the order's items and the item frame. The rules and every
// write live in PedidosVenda and PedidoVendaItens; the window asks and shows.
class Form_PedidoVendas : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_PedidoVendas(QWidget* parent = nullptr);

    // The partner search's call-back: the picked partner becomes the order's customer.
    void RECEBE_ID_BUSCA_Ped_Venda(qint64 idEntidade);

protected:
    // A key released on an order list acts as a click on the row it reached.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListScreen();
    QWidget* buildOrderScreen();
    QLineEdit* addHeaderBox(class QGridLayout* grid, const QString& objectName, const QString& label, int row, int column);

    void Form_Load();
    void CARREGA_LISTVIEW_PEDIDOS();
    void CARREGA_LISTVIEW_PEDIDOS_ITEM();
    void LIMPA_TEXT_PEDIDO();
    void CARREGA_PEDIDO_VENDA_EDITANTO();
    void showStoredTotals(const platform::Row& row);
    void showStoredLines();
    void CARREGA_DADOS_FORMA_PGTO(qint64 idEntidade);
    void showCustomer(qint64 idEntidade);
    // The selected row of the order screen's item list: its key and its item number.
    [[nodiscard]] std::optional<std::pair<qint64, QString>> selectedItem() const;
    void openItemEditing();
    void showOrderScreen(bool shown);
    void showItemFrame(bool shown);

    void ListV_Pedido_Click();
    void ListV_Pedido_DblClick();
    void ListV_PedidoItens_Click();
    void ListV_PedidoItens_DblClick();
    void cmd_NovoRegistro_Click();
    void cmd_Excluir_Pedido_Click();
    void cmd_fechar_registro_Click();
    void cmd_SalvarPedidoVendas_Click();
    void cmd_AdicionarItens_Click();
    void LstV_PedidoVendasItens_Click();
    void LstV_PedidoVendasItens_DblClick();
    void cmd_baixa_manual_Click();
    void cmd_SalvarItem_Click();
    void cmd_FecharAdicionarItem_Click();
    void cmd_excluir_pedido_item_Click();

    // Runs a database step; a refusal is shown with the database's words and gives false.
    template <typename Step> bool guarded(Step&& step);
    // After a write refused because another workstation got there first.
    void reloadStored();
    void reloadEditedItem();

    PedidoVendaListScreen* m_listScreen;
    QWidget* m_orderScreen;
    QWidget* m_itemsPanel;
    platform::ListView* m_pedidos;
    QLineEdit* m_ttValorPedido;
    QLineEdit* m_numeroPedido;
    QLineEdit* m_entidade;
    platform::ComboBox* m_formaPagamento;
    QLineEdit* m_dataPedido;
    platform::ComboBox* m_tipoFrete;
    platform::ComboBox* m_transportadora;
    QPushButton* m_salvarPedido;
    QPushButton* m_adicionarItens = nullptr;
    platform::ListView* m_itens;
    QLineEdit* m_valorTotalPedido;
    QLineEdit* m_valorFaturado;
    QLineEdit* m_valorAFaturar;
    QLabel* m_ultimaAlteracao;
    PedidoVendaItemFrame* m_itemFrame;
    PriceListLookupFrame* m_precos;

    qint64 ID_PEDIDO_VENDA_EDITANDO = 0;
    bool PEDIDO_EM_EDICAO = false;
    qint64 ID_CLIENTE_PEDIDO = 0;
    qint64 ID_FORMA_PGTO_PEDIDO = 0;
    qint64 ID_TRANSPORTADORA_PEDIDO = 0;
    qint64 ID_PEDIDO_VENDA_ITEM_EDITANDO = 0;
    bool ITEM_EM_EDICAO = false;
    // What the window loaded of the order and of the item it edits, for their saves to compare.
    common::LoadedRecord m_loadedPedido;
    common::LoadedRecord m_loadedItem;
};

} // namespace sales
