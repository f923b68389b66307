#pragma once

#include "platform/widgets/FormBase.h"

#include <set>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace items {

// "Estoque": the items with their own stock figures and, for the item picked, its balance
// in each warehouse. A double-click on a warehouse row opens the inventory frame, whose
// counted quantity is posted as a stock movement.
class Form_Estoque : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Estoque(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_PROD_DEST();
    void CARREGA_LISTVIEW_DEPOSITOS_QTDS();
    void cmd_Salvar_Mov_estoque_Click();
    void cmd_fechar_Moviemento_Estoque_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int kind() const;
    void CARREGA_COMBO_CONFORME_SELECAO();
    void cbo_item_pesquisa_Change(const QString& text);
    void cbo_item_pesquisa_Click(int index);
    void optionClicked();
    void ListV_Estoque_Click();
    void ListV_Depositos_Click();
    void ListV_Depositos_DblClick();
    void LIMPA_TEXT_MOVIEMNTO_ESTOQUE();
    void showCount();
    void showError(const QString& what, const QString& detail);

    QRadioButton* m_descExterna;
    QRadioButton* m_descInterna;
    QRadioButton* m_codExterno;
    QRadioButton* m_codInterno;
    platform::ComboBox* m_pesquisa;
    QLineEdit* m_qtdeListV;
    QLineEdit* m_totalRegistros;
    platform::ListView* m_itens;
    platform::ListView* m_depositos;
    QGroupBox* m_frame;
    QLineEdit* m_deposito;
    QLineEdit* m_item;
    QLineEdit* m_quantidade;

    qint64 m_itemEscolhido = 0;
    QString m_textoPesquisa;
    qint64 m_itemListado = 0;
    qint64 m_linhaEstoque = 0;
    // The warehouses the balance list showed deleted when it was loaded: a correction there
    // is refused as deleted, not as deleted on another workstation meanwhile.
    std::set<qint64> m_depositosExcluidos;
    bool m_loaded = false;
};

} // namespace items
