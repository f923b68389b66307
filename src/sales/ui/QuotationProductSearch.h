#pragma once

#include "platform/text/Decimal.h"

#include <QGroupBox>

class QLineEdit;

namespace platform {
class ComboBox;
class ListView;
}

namespace sales {

// The product search frm_Lista_Precos ("Pesquisa de Produtos") of the line's "Item" tab: the
// items of the price list chosen in cbo_Nome_lista, narrowed by the search box to those whose
// internal code or description contains its text. A double-click hands the item and its list
// price to the line.
class QuotationProductSearch : public QGroupBox {
    Q_OBJECT
public:
    explicit QuotationProductSearch(QWidget* parent = nullptr);

    // cmd_abrir_lista_precos: no list chosen, the combo refilled, the frame shown.
    void open();
    void CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO();

signals:
    void productChosen(qint64 idItem, const platform::Decimal& price);

private:
    platform::ComboBox* m_lists;
    QLineEdit* m_search;
    platform::ListView* m_products;
    qint64 m_idLista = 0;
};

} // namespace sales
