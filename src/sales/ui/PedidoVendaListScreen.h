#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace platform {
class ListView;
}

namespace sales {

struct PedidoVendaFilter;

// The list screen of the sales order window (Frame_Pedidos): the company's live orders under
// a customer and period filter, and the items of the order picked there. The window reacts
// to the clicks; this screen fills its lists and keeps the filter.
class PedidoVendaListScreen : public QWidget {
    Q_OBJECT
public:
    explicit PedidoVendaListScreen(QWidget* parent = nullptr);

    // Proposes the period: the first of the previous month up to the login day.
    void IMPUT_DATA();
    // Fills ListV_Pedido with the filter of the boxes and empties ListV_PedidoItens.
    void CARREGA_LISTVIEW_PEDIDOS();
    void CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA_TELA_INICAL(qint64 idPedidoVenda);
    // The partner search's call-back: the picked partner becomes the list's customer filter.
    void RECEBE_ID_BUSCA_Ped_Venda_Pesquisa(qint64 idEntidade);

    [[nodiscard]] platform::ListView* pedidos() const { return m_pedidos; }
    [[nodiscard]] platform::ListView* itens() const { return m_itens; }
    [[nodiscard]] QLineEdit* totalBox() const { return m_ttValorPedido; }
    [[nodiscard]] QPushButton* newButton() const { return m_novo; }
    [[nodiscard]] QPushButton* deleteButton() const { return m_excluir; }

private:
    [[nodiscard]] PedidoVendaFilter filter() const;
    // Runs a fill; a failed read is told and the list keeps the rows read so far.
    template <typename Fill> void filled(Fill&& fill);

    QLineEdit* m_cliente;
    QLineEdit* m_dataInicial;
    QLineEdit* m_dataFinal;
    platform::ListView* m_pedidos;
    platform::ListView* m_itens;
    QLineEdit* m_ttValorPedido;
    QPushButton* m_novo;
    QPushButton* m_excluir;

    qint64 ID_ENTIDADE_PESQUISA = 0;
};

} // namespace sales
