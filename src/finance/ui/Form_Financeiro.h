#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;

namespace platform {
class ListView;
}

namespace finance {

class TitleDetailFrame;
struct TitleListFilter;

// The ledger window "   Financeiro - Contas a Pagar e Receber": the company's payable and
// receivable titles listed by kind, status, period, partner and title number with the totals
// of their balances, and the detail frame of one title (new titles with monthly copies,
// changes, deletion). The partner comes from the partner search, the accounts from the
// account search, both under the tag "Form_Financeiro" ("Form_Financeiro_Plus" for the debit
// account).
class Form_Financeiro : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Financeiro(QWidget* parent = nullptr);

    // Rebuilds the list and the totals from the filters.
    void CARREGA_LISTVIEW_FINANCEIRO();
    // The partner search's pick: the list's partner and the partner of a new title.
    void RECEBE_ID_PESQUISA(qint64 idEntidade);
    // The account search's picks for the open title.
    void RECEBE_ID_PESQUISA_PLANO_CONTAS(qint64 idConta);
    void RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(qint64 idConta);

    [[nodiscard]] qint64 idTituloAtual() const { return ID_TITULO_ATUAL; }
    [[nodiscard]] qint64 idEntidadeTitulo() const { return ID_ENTIDADE_TITULO; }

public slots:
    // After a settlement of the title: the open title and the list show what is stored.
    void RECARREGAR_TITULO_E_LISTA(qint64 titleId);

private:
    QWidget* buildListPage();
    QWidget* buildFilterBar();
    QWidget* buildTotals();
    void Form_Load();
    void resetDates();
    [[nodiscard]] bool filterOf(TitleListFilter& filter) const;
    // Loads the title into the frame; false (told) when it cannot.
    bool openTitle(qint64 titleId);
    void showDetail(bool shown);

    void lstv_Financeiro_Click();
    void lstv_Financeiro_DblClick();
    void cmd_AdicionaManual_Click();
    void cmd_FecharFrame_Click();
    void cmd_Salvar_Financeiro_Click();
    void cmd_EXCLUIR_Click();
    void cmd_BAIXAR_Click();
    void cmd_limpar_Click();
    void txt_Entidade_Change();
    void dateLeft(QLineEdit* box, const QString& message);
    void kindClicked(bool pagar);

    QStackedLayout* m_pages = nullptr;
    QWidget* m_listPage = nullptr;
    platform::ListView* m_list = nullptr;
    TitleDetailFrame* m_detail = nullptr;
    QCheckBox* m_receber = nullptr;
    QCheckBox* m_pagar = nullptr;
    QRadioButton* m_todos = nullptr;
    QRadioButton* m_atrasados = nullptr;
    QRadioButton* m_aBaixar = nullptr;
    QRadioButton* m_baixados = nullptr;
    QLineEdit* m_dataInicial = nullptr;
    QLineEdit* m_dataFinal = nullptr;
    QLineEdit* m_entidade = nullptr;
    QPushButton* m_buscaEntidade = nullptr;
    QPushButton* m_baixar = nullptr; // cmd_BAIXAR
    QLineEdit* m_tituloPesquisa = nullptr;
    QLineEdit* m_totalReceber = nullptr;
    QLineEdit* m_totalPagar = nullptr;
    QLineEdit* m_saldo = nullptr;

    qint64 ID_TITULO_ATUAL = 0;
    bool EDITANDO_TITULO = false;
    common::LoadedRecord m_loadedTitle; // what the detail frame loaded of the title it edits
    qint64 ID_ENTIDADE_TITULO = 0;
};

} // namespace finance
