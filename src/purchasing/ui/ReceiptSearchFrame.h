#pragma once

#include <QFrame>

class QLineEdit;
class QRadioButton;

namespace platform {
class ComboBox;
class Database;
class ListView;
} // namespace platform

namespace purchasing {

// The search frame Frame_PesquisaNFe of the receipt window: the period, the supplier filter,
// the name or CNPJ search and the list lstv_NFeRecebimento. It says which invoice was clicked
// and which was opened; every value of the filters is bound.
class ReceiptSearchFrame : public QFrame {
    Q_OBJECT
public:
    explicit ReceiptSearchFrame(platform::Database& db, QWidget* parent = nullptr);

    // IMPUT_DATA: from the first day of the previous month to the server's date.
    void IMPUT_DATA();
    void CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA();
    // The supplier combo, filled again.
    void reloadSuppliers();
    // The selected row's supplier name and number, as the delete question names them.
    [[nodiscard]] QString selectedSupplier() const;
    [[nodiscard]] QString selectedNumber() const;
    [[nodiscard]] qint64 selectedInvoice() const;

signals:
    void invoiceClicked(qint64 id);
    void invoiceOpened(qint64 id);

private:
    platform::Database& m_db;
    QLineEdit* m_inicio;
    QLineEdit* m_fim;
    platform::ComboBox* m_fornecedor;
    QLineEdit* m_pesquisa;
    QRadioButton* m_byName;
    QRadioButton* m_byCnpj;
    platform::ListView* m_list;
    qint64 m_entidadeBusca = 0; // ENTIDADE_BUSCA_ESCOLHIDA
};

} // namespace purchasing
