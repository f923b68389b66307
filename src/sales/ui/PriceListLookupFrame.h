#pragma once

#include <QGroupBox>

namespace platform {
class ListView;
}

namespace sales {

// The order item's price lookup (frm_Lista_Precos): the company's live price rows still
// valid on the login day, newest validity first, for consultation only. Hidden until
// opened; nothing in it writes to the order item.
class PriceListLookupFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit PriceListLookupFrame(QWidget* parent = nullptr);

    // cmd_abrir_lista_precos: refills the list, shows the frame and sets its caption.
    void open();
    // Refills lstv_Produtos_Lista_Preco; a failed read is told and the list keeps what it
    // had read so far.
    void CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO();

private:
    platform::ListView* m_list;
};

} // namespace sales
