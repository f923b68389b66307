#pragma once

#include "platform/widgets/FormBase.h"

#include "platform/text/Decimal.h"

#include <map>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace sales {

// "Formação de Preços de Venda": browses the live items and works out a sale price for one
// of them in the entry panel. It stores nothing: the save button leaves the panel's typing
// saved as it is and the item's price list stays empty.
class Form_Formacao_Preco : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Formacao_Preco(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_ITENS();
    // Works the price out from the panel's seventeen inputs and fills its results.
    void CALCULAR_VALOR_PRODUTO();

    [[nodiscard]] qint64 chosenItem() const { return m_idItem; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* buildItemList();
    QFrame* buildPrices();
    QFrame* buildEntryPanel(QWidget* parent);
    QLineEdit* box(const QString& name) const { return m_boxes.at(name); }

    void txt_PesquisaItem_Change();
    void lstv_Item_Click();
    void lstv_Item_DblClick();
    void cmd_Novo_Preco_Item_Click();
    void showResult(const QString& name, const std::optional<platform::Decimal>& value);
    [[nodiscard]] platform::Decimal typedInput(const QString& name) const;
    void showComputed(const QString& name, const QString& text);

    QFrame* m_frameItemList = nullptr;
    QLineEdit* m_txtPesquisa = nullptr;
    QRadioButton* m_optCodigo = nullptr;
    QRadioButton* m_optDescricao = nullptr;
    platform::ListView* m_lstvItem = nullptr;
    QLineEdit* m_txtQtdeListV = nullptr;
    QLineEdit* m_txtTotal = nullptr;
    QFrame* m_framePrecos = nullptr;
    QLabel* m_lblCodDescr = nullptr;
    QFrame* m_frameAdicionando = nullptr;
    platform::ComboBox* m_cboMoeda = nullptr;
    platform::ComboBox* m_cboVendedor = nullptr;
    std::map<QString, QLineEdit*> m_boxes;
    std::map<QString, QString> m_computed; // what the calculation last wrote into an input box

    QString m_pesquisa;
    qint64 m_idItem = 0;
    bool m_calculating = false;
    bool m_placed = false;
};

} // namespace sales
