#pragma once

#include "purchasing/SupplierQuotations.h"

#include <QFrame>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace platform {
class ComboBox;
class ListView;
class WorkedOut;
}

namespace purchasing {

// The "Cotando" frame of the buyer's window: one supplier's offer with its supplier, prices,
// taxes, terms and the item's last purchases. It holds the picked identifiers by the rules of
// its boxes (a pick sets one, emptying the box clears it, typing looks nothing up) and
// derives unit price and subtotal whenever a price or quantity box is left.
class QuotationEntryFrame : public QFrame {
    Q_OBJECT
public:
    explicit QuotationEntryFrame(QWidget* parent = nullptr);

    // Fills the combo boxes from their registers.
    void loadLists();
    void LIMPA_TEXT();
    // A stored offer into the boxes.
    void load(const QuotationRecord& record);
    // The partner search's pick: the offer's supplier (none when it is deleted).
    void RECEBE_ID_BUSCA(qint64 idEntidade);
    // The unit price and subtotal into their boxes; false (and told) when the boxes refuse them.
    bool CALCULA_VALOR_SUBTOTAL();
    // The item's last purchases, for a new offer.
    void CARREGA_LISTVIEW_PRODUTOS_COM_PEDIDOS_GERADOS(qint64 idItem);

    void setItemText(const QString& text);
    void setNeedDate(const QString& text);
    void setQuantity(const platform::Decimal& quantity);
    void focusSupplier();

    // The offer as typed, or nothing after telling which box is wrong; nothing is written.
    [[nodiscard]] std::optional<QuotationEntry> read() const;

private:
    QLineEdit* box(const QString& name, const QString& label, int row, int column);
    platform::ComboBox* combo(const QString& name, const QString& label, int row, int column);
    void connectRules();
    void ListV_UltimasCompras_DblClick(const QModelIndex& index);

    QLabel* m_lblProduto = nullptr;
    QLineEdit* m_txtDtNecessidade = nullptr;
    QLineEdit* m_cboFornecedor = nullptr;
    QLineEdit* m_txtContato = nullptr;
    QLineEdit* m_txtTelefone = nullptr;
    QLineEdit* m_txtEmail = nullptr;
    platform::ComboBox* m_cboMoeda = nullptr;
    QLineEdit* m_txtDtCambio = nullptr;
    QLineEdit* m_txtValorCambio = nullptr;
    QLineEdit* m_txtQtde = nullptr;
    QLineEdit* m_txtOriginal = nullptr;
    QLineEdit* m_txtDesconto = nullptr;
    QLineEdit* m_txtUnitario = nullptr;
    QLineEdit* m_txtIpi = nullptr;
    QLineEdit* m_txtIcms = nullptr;
    QLineEdit* m_txtSubTotal = nullptr;
    platform::WorkedOut* m_subtotal = nullptr;
    platform::ComboBox* m_cboFormaPgto = nullptr;
    platform::ComboBox* m_cboCentroCusto = nullptr;
    QLineEdit* m_txtPrazoEntrega = nullptr;
    QLineEdit* m_txtFrete = nullptr;
    platform::ComboBox* m_cboTracker = nullptr;
    QPlainTextEdit* m_txtObs = nullptr;
    QCheckBox* m_chkGerarPedido = nullptr;
    platform::ListView* m_lstUltimasCompras = nullptr;
    class QGridLayout* m_grid = nullptr;

    qint64 m_idFornecedor = 0;
    qint64 m_idMoeda = 0;
    qint64 m_idFormaPgto = 0;
    qint64 m_idCentroCusto = 0;
    qint64 m_idTracker = 0;
};

} // namespace purchasing
