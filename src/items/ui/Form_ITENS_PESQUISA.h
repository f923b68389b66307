#pragma once

#include "platform/widgets/FormBase.h"

#include <QTimer>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ListView;
}

namespace common {
class SearchCallbackProtocol;
}

namespace items {

// The item search ("PESQUISA ITEM"): a stand-alone window, filled once hidden at login and
// from then on only shown and hidden, so its list, search text and options last until the
// program ends. A double-click hands the item to the window named by the opener's tag and
// hides the search; Esc and the close box only hide it. The list reads its rows as they are
// shown; typing runs one search once the keys already typed are in, and the count of its rows
// comes from a connection of its own, so no key waits for it.
class Form_ITENS_PESQUISA : public platform::FormBase {
    Q_OBJECT
public:
    // A search holds no work: Esc closes it without a question.
    [[nodiscard]] bool hasUnsavedChanges() const override { return false; }
    explicit Form_ITENS_PESQUISA(QWidget* parent = nullptr);
    // On other call-backs than the program's (tests).
    explicit Form_ITENS_PESQUISA(common::SearchCallbackProtocol& callbacks, QWidget* parent = nullptr);

    // Rebuilds the list from the search box state; a failing read leaves the list empty.
    void CARREGA_LISTVIEW_ITENS();

    // The row last clicked; 0 when none.
    [[nodiscard]] qint64 ID_ITEM_ESCOLHIDO() const { return m_idItemEscolhido; }
    // Whether a search asked for is still to run, or its count still to come.
    [[nodiscard]] bool searchPending() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();
    void txt_pesquisaentidade_Change();
    void cmd_atualizar_list_Click();
    void lstv_ITENS_Pesquisa_Click();
    void lstv_ITENS_Pesquisa_DblClick();

    common::SearchCallbackProtocol& m_callbacks;
    platform::ListView* m_list;
    QLineEdit* m_txtPesquisa;
    QRadioButton* m_optCod;
    QRadioButton* m_optDescricao;
    QRadioButton* m_optCodExterno;
    QPushButton* m_cmdAtualizar;
    QLineEdit* m_txtQtdeListV;
    QLineEdit* m_txtTotal;
    QString m_pesquisaItem;
    qint64 m_idItemEscolhido = 0;
    QTimer m_searchTimer;
};

} // namespace items
