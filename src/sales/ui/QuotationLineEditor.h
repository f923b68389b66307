#pragma once

#include "platform/text/Decimal.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ComboBox;
class Row;
class WorkedOut;
}

namespace sales {

struct QuotationLine;

// The seller, final-consumer choice and commission of the last confirmed line, carried to the
// next line of the same quotation (GUARDANDO_DADOS_AO_SALVAR).
struct QuotationKeptSeller {
    qint64 idVendedor = 0;
    QString consumidorFinal;
    QString comissao;
};

// The boxes of one quotation line (the "Item" tab of Frame_ItemCotacao): item, unit and NCM
// choice, quantities, prices, charges, rates, term, seller and tracker. It keeps the chosen
// identifiers, applies the one price rule to its boxes and reads them into a checked line;
// the frame saves it.
class QuotationLineEditor : public QWidget {
    Q_OBJECT
public:
    explicit QuotationLineEditor(QWidget* parent = nullptr);

    // Fills the combo boxes from the database (when the frame is built).
    void loadCombos();
    void LIMPA_TEXT_ORACAMENTO_ITENS();
    // Empties both item boxes and forgets the item.
    void clearItem();
    void CARREGA_ORCAMENTO_ITEM_EDITANDO(const platform::Row& row);
    // The price rule into the unit and total boxes; false (and told) when a box refuses it.
    bool CALCULA_VALOR_SUBTOTAL_ITEM();
    // The header's general discount, default term and working-days choice for a new line.
    void applyDefaults(const QString& desconto, const QString& prazo, bool diasUteis);
    // An item chosen in the price-list search: the item's data, then the list's price as the
    // unit and original price.
    void takeListProduct(qint64 idItem, const platform::Decimal& price);
    // The structure total as the original unit price, recomputing the line's prices.
    void setStructureTotal(const platform::Decimal& total);

    [[nodiscard]] QuotationKeptSeller GUARDANDO_DADOS_AO_SALVAR() const;
    void CARREGA_DADOS_SALVOS_ITEM_ORCAMENTO(const QuotationKeptSeller& kept);

    // The line as the boxes hold it; the refusal naming the first box that holds no valid
    // value (the delivery term first), empty when every box is good.
    [[nodiscard]] QString readLine(QuotationLine& line) const;
    [[nodiscard]] qint64 idItemSelecionado() const { return m_idItem; }
    [[nodiscard]] QString productDescription() const;

    QPushButton* saveButton() const { return m_save; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* priceListButton() const { return m_priceList; }

signals:
    // A registered item was chosen from the item lists (the frame then restores kept data).
    void itemChosen();

private:
    QLineEdit* addBox(const QString& objectName, const QString& label, int row, int column);
    platform::ComboBox* addCombo(const QString& objectName, const QString& label, int row, int column);
    void CARREGA_DADOS_PRODUTO();
    void productClicked(platform::ComboBox* combo, int kind);

    QGridLayout* m_grid;
    platform::ComboBox* m_produtos;
    platform::ComboBox* m_produtosCodigo;
    platform::ComboBox* m_unidade;
    platform::ComboBox* m_ncm;
    platform::ComboBox* m_status;
    platform::ComboBox* m_consumidorFinal;
    platform::ComboBox* m_representante;
    platform::ComboBox* m_tracker;
    QLineEdit* m_quantidade;
    QLineEdit* m_revisao;
    QLineEdit* m_altura;
    QLineEdit* m_largura;
    QLineEdit* m_profundidade;
    QLineEdit* m_diamInterno;
    QLineEdit* m_diamExterno;
    QLineEdit* m_icms;
    QLineEdit* m_ipi;
    QLineEdit* m_embalagem;
    QLineEdit* m_vidaUtil;
    QLineEdit* m_peso;
    QLineEdit* m_original;
    QLineEdit* m_desconto;
    QLineEdit* m_unitario;
    QLineEdit* m_frete;
    QLineEdit* m_seguro;
    QLineEdit* m_outras;
    QLineEdit* m_total;
    QLineEdit* m_prazo;
    QLineEdit* m_comissao;
    QCheckBox* m_diasUteis;
    QCheckBox* m_destinadaProducao;
    QPlainTextEdit* m_obs;
    QPushButton* m_save;
    QPushButton* m_back;
    platform::WorkedOut* m_price;
    QPushButton* m_priceList;

    qint64 m_idItem = 0;
    qint64 m_idUnidade = 0;
    qint64 m_idNcm = 0;
    qint64 m_idVendedor = 0;
    qint64 m_idRastreio = 0;
};

} // namespace sales
