#pragma once

#include "platform/widgets/FormBase.h"

namespace platform {
class ListView;
}

namespace sales {

struct ImportedOrderList;

// "Lista de Pedidos (Importação)": the orders the outside order service holds, each with its
// customer, listed once when the window opens. It writes nothing.
class Form_PedidoImportar : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_PedidoImportar(QWidget* parent = nullptr);

    // Asks the service again and lists what it answered.
    void CARREGA_LISTVIEW_PEDIDOS_IMPORTAR();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(const ImportedOrderList& orders);

    platform::ListView* m_list = nullptr;
    bool m_placed = false;
    bool m_loaded = false;
};

} // namespace sales
