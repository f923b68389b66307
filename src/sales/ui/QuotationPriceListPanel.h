#pragma once

#include <QGroupBox>

namespace platform {
class ListView;
}

namespace sales {

// The panel frame_Lista_Precos ("Importando Itens da Lista de Preço"): the logged company's
// live price lists with their live item counts. A double-click on a list asks the frame to
// import it.
class QuotationPriceListPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit QuotationPriceListPanel(QWidget* parent = nullptr);

    // CARREGA_LISTVIEW_LISTA_PRECO; a failed read is told and leaves the list empty.
    void CARREGA_LISTVIEW_LISTA_PRECO();

signals:
    void listChosen(qint64 idLista);

private:
    platform::ListView* m_list;
};

} // namespace sales
