#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class ListView;
}

namespace partners {

class PartnerAddressTab;
class PartnerContactTab;
class PartnerRecordFields;

// The partner window ("Cadastro de Participantes"). In its list face a search panel lists
// the live partners; in its record face one partner is added or edited, with its
// addresses, contacts and commercial notes on tabs. The first save of a new partner turns
// the window into editing that row; addresses, contacts and notes need a saved partner.
class Form_ENTIDADE : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_ENTIDADE(QWidget* parent = nullptr);

    // The partner selected in the list or open in the record face; 0 while adding.
    [[nodiscard]] qint64 COD_ENTIDADE() const { return m_COD_ENTIDADE; }
    [[nodiscard]] bool Alterando() const { return m_Alterando; }

    void CARREGA_LISTVIEW_ENTIDADES();
    [[nodiscard]] QString MOSTRAR_QTDE_REGISTROS();
    void LIMPA_TEXT_ENTIDADE();
    void LIMPA_LISTVIEW_ENTIDADE();
    void TRAVA_BOTOES_ENTIDADE();
    void CARREGA_ENTIDADES_EDITANDO();
    // Checks and writes the partner; false when nothing was written (the user was told).
    bool cmd_SalvarEntidade_Click();
    // The document checks, then the registry lookup offered for a valid CNPJ; once for a number
    // typed (a number loaded has nothing new to check). False when an answer changed the boxes
    // (the number emptied, the registry's data filled in): a save then stops for the clerk to see.
    bool txt_CNPJ_LostFocus();
    void CARREGAR_DADOS_PELO_CNPJ();
    void cmd_Excluir_Entidade_Click();

    // The accounts picked in the account search.
    void RECEBE_ID_PESQUISA_PLANO_CONTAS(qint64 ID_BUSCA_PLANO_CONTAS);
    void RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(qint64 ID_BUSCA_PLANO_CONTAS);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Form_Activate();
    void txt_pesquisaentidade_Change(const QString& text);
    void lstv_Entidades_Click();
    void lstv_Entidades_DblClick();
    void cmd_NovoRegistro_Click();
    void cmd_fechar_registro_Click();
    void setListFace(bool list);
    void setPartnerButtonsEnabled(bool enabled);
    void reloadPartnerSearch();

    qint64 m_COD_ENTIDADE = 0;
    bool m_Alterando = false;
    common::LoadedRecord m_loadedPartner; // what the window loaded of the partner it edits, for its save to compare
    QString m_Pesquisa_Entidae;
    bool m_loaded = false;
    bool m_checkingCnpj = false;
    // The number the document checks last ran over (or the one loaded), until the clerk types.
    std::optional<QString> m_cnpjChecked;

    QFrame* m_framePesquisa;
    QRadioButton* m_optRazaoSocial;
    QRadioButton* m_optFantasia;
    QRadioButton* m_optCnpj;
    QLineEdit* m_pesquisa;
    platform::ListView* m_list;
    QWidget* m_record;
    PartnerRecordFields* m_fields = nullptr;
    QPushButton* m_fecharRegistro;
    QPushButton* m_salvarEntidade;
    QTabWidget* m_tabs;
    PartnerAddressTab* m_addresses;
    PartnerContactTab* m_contacts;
    QLineEdit* m_qtdeListV;
    QLineEdit* m_ttRegistros;
    QPushButton* m_atualizar;
    QPushButton* m_excluir;
    QPushButton* m_novo;
};

} // namespace partners
