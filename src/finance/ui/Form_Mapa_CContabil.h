#pragma once

#include "finance/AccountMapRepository.h"

#include "platform/widgets/FormBase.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace finance {

// The account map ("Mapa de Contas Contábeis "): find a partner, see its map rows in the
// companies the user may log in to, add, change and delete rows in the entry frame, pick
// each row's account in the account search of the chosen company, and print the whole map.
// While the entry frame is open the partner list is locked, so the partner cannot change
// under the row being written.
class Form_Mapa_CContabil : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Mapa_CContabil(QWidget* parent = nullptr);

    // The account picked in the search for the row being entered.
    void RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO(qint64 ID_BUSCA_PLANO_CONTAS);

    void CARREGA_LISTVIEW_ENTIDADES();
    void CARREGA_LISTVIEW_PLANO_CONTAS_MAPA();
    void LIMPA_TEXT();
    // The row under edit read afresh into the frame (after a confirm another workstation's
    // save refused); the frame closes when the row is gone.
    void reloadEditing();

    [[nodiscard]] qint64 currentPartner() const { return m_idEntidade; }
    [[nodiscard]] qint64 heldAccount() const { return m_idPlanoDeConta; }
    [[nodiscard]] qint64 chosenCompany() const { return m_idEmpresa; }

    // The entry frame's work is picked, not typed: it is unsaved while the frame shows a row
    // other than the one it opened with or last stored.
    [[nodiscard]] bool hasUnsavedChanges() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPartnerFrame();
    QWidget* buildMapFrame();
    QWidget* buildEntryFrame();
    QWidget* buildButtonBar();
    QGroupBox* optionPair(const QString& caption, QRadioButton* first, QRadioButton* second);
    AccountMapRepository repository();

    void txt_Entidade_Pesquisa_Change(const QString& text);
    void lstv_Entidades_Click();
    void LstV_Mapa_Click();
    void LstV_Mapa_DblClick();
    void cbo_Empresa_Click(int index);
    void cmd_Carregar_List_PlanoContas_Click();
    void Opt_Desconto_Click();
    void cmd_NOVO_Click();
    void cmd_CONFIRMAR_Click();
    void cmd_FECHAR_Click();
    void cmd_EXCLUIR_Click();
    void cmd_Imprimir_Click();
    void showCompany(qint64 idEmpresa);
    void showEntry(const AccountMapEntry& entry);
    [[nodiscard]] AccountMapEntry entry() const;
    void openEntryFrame();

    QRadioButton* m_optRazaoSocial;
    QRadioButton* m_optFantasia;
    QRadioButton* m_optCnpj;
    QLineEdit* m_pesquisa;
    platform::ListView* m_entidades;
    platform::ListView* m_mapa;
    QGroupBox* m_entryFrame;
    platform::ComboBox* m_empresa;
    QLineEdit* m_conta;
    QRadioButton* m_optCliente;
    QRadioButton* m_optFornecedor;
    QRadioButton* m_optProvisao;
    QRadioButton* m_optBaixa;
    QRadioButton* m_optCredito;
    QRadioButton* m_optDebito;
    QRadioButton* m_optDesconto;
    QRadioButton* m_optAcrescimo;

    QList<qint64> m_companies; // the companies the user may log in to
    QString m_searchText;
    qint64 m_idEntidade = 0;
    qint64 m_idEmpresa = 0;
    qint64 m_idPlanoDeConta = 0;
    qint64 m_idMapa = 0;
    qint64 m_editingKey = 0;
    AccountMapEntry m_shownEntry; // what the open entry frame showed when opened or stored
    bool m_editing = false;
    common::LoadedRecord m_loadedEntry; // what the open row's window loaded of it, for its confirm to compare
    bool m_loaded = false;
};

} // namespace finance
