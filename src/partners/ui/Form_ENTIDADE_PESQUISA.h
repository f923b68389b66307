#pragma once

#include "platform/widgets/FormBase.h"

#include <QTimer>

class QLineEdit;
class QRadioButton;

namespace platform {
class ListView;
}

namespace partners {

// The partner search ("ENTIDADES") every window picks its partner in. It is created once
// per run, filled at login and only ever hidden, so its search text and mode survive
// between uses. A double-click hands the partner to the window whose tag the opener left
// (common::SearchCallbackProtocol), after the blocked-partner question, and hides the search.
// The list reads its rows as they are shown; typing runs one search once the keys already
// typed are in, so a search that a newer key made stale is never run. The count of its rows
// comes from a connection of its own: no key waits for it.
class Form_ENTIDADE_PESQUISA : public platform::FormBase {
    Q_OBJECT
public:
    // A search holds no work: Esc closes it without a question.
    [[nodiscard]] bool hasUnsavedChanges() const override { return false; }
    explicit Form_ENTIDADE_PESQUISA(QWidget* parent = nullptr);

    // Rebuilds the list from the search text and mode: by name or trade name the text is
    // found anywhere, by CNPJ at the start; letter case never matters; no row limit.
    void CARREGA_LISTVIEW_ENTIDADES_PESQUISA();
    // Whether a search asked for is still to run, or its count still to come.
    [[nodiscard]] bool searchPending() const;

    // The double-click's work on the chosen row.
    void lstv_Entidades_busca_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void txt_pesquisaentidade_Change(const QString& text);
    void askForSearch();
    void lstv_Entidades_busca_Click();

    QRadioButton* m_optRazaoSocial;
    QRadioButton* m_optFantasia;
    QRadioButton* m_optCnpj;
    QLineEdit* m_pesquisa;
    platform::ListView* m_list;
    QString m_Pesquisa_Entidae;
    qint64 m_chosenId = 0;
    bool m_filled = false;
    QTimer m_searchTimer;
};

} // namespace partners
