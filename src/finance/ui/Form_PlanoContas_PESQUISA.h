#pragma once

#include "platform/widgets/FormBase.h"

class QLineEdit;
class QRadioButton;

namespace common {
class SearchCallbackProtocol;
}

namespace platform {
class ListView;
}

namespace finance {

// The chart-of-accounts search ("PLANO DE CONTAS") every window picks an account in. Created
// and filled at login, then only ever hidden, so its text, option and row limit survive
// between uses. A double-click hands the account to the receiver of the tag the opener left
// (common::searchProtocol(SearchKind::Account)) and hides the search. It lists the logged
// company's chart, or once the chart of the company the account map asks for.
class Form_PlanoContas_PESQUISA : public platform::FormBase {
    Q_OBJECT
public:
    // A search holds no work: Esc closes it without a question.
    [[nodiscard]] bool hasUnsavedChanges() const override { return false; }
    explicit Form_PlanoContas_PESQUISA(QWidget* parent = nullptr);
    Form_PlanoContas_PESQUISA(common::SearchCallbackProtocol& protocol, QWidget* parent = nullptr);

    // Fills the list from the search in force and the row limit, and the count; the
    // company set by setNextCompany() serves this fill only.
    void CARREGA_LISTVIEW_PLANO_CONTAS_PESQUISA();
    // The company whose chart the next fill lists and counts (ID_EMPRESA_BUSCA_PLANO_CONTAS).
    void setNextCompany(qint64 idEmpresa) { m_ID_EMPRESA_BUSCA_PLANO_CONTAS = idEmpresa; }
    // The company's live accounts as text; empty when they cannot be counted.
    [[nodiscard]] QString MOSTRAR_QTDE_REGISTROS();

    void cmd_atualizar_list_Click();
    void lstv_PlanodeContas_Pesquisa_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] qint64 company() const;

    common::SearchCallbackProtocol& m_protocol;
    QRadioButton* m_optNome;
    QRadioButton* m_optContaContabil;
    QRadioButton* m_optContaReduzida;
    QLineEdit* m_pesquisa;
    platform::ListView* m_list;
    QLineEdit* m_qtdeListV;
    QLineEdit* m_ttRegistros;
    QString m_Pesquisa_Entidae;
    qint64 m_ID_EMPRESA_BUSCA_PLANO_CONTAS = 0;
};

// Opens the search for the account map's company: the tag, then that company's chart.
void ABRIR_PESQUISA_PLANO_CONTAS_EMPRESA(const QString& tag, qint64 idEmpresa, QWidget* owner);

} // namespace finance
