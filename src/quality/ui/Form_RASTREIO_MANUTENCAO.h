#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace quality {

class MaintenanceFilesTabs;

// Maintenance records of the logged company: a search panel listing them by product and
// period, and a record panel with the product, the customer, the date and the record's stored
// files. A stored record's product and customer cannot change; only its date can.
class Form_RASTREIO_MANUTENCAO : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_RASTREIO_MANUTENCAO(QWidget* parent = nullptr);

    // The partner search's pick: the record's customer.
    void RECEBE_ID_BUSCA_RASTREIO_MANUTENCAO(qint64 idEntidade);

    void CARREGA_LISTVIEW_MANUTENCOES();
    [[nodiscard]] qint64 idManutencaoAtual() const { return m_idManutencao; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* buildSearchPanel();
    QFrame* buildRecordPanel();
    void connectHandlers();

    void IMPUT_DATA();
    void LIMPA_DADOS_PRODUTO();
    void CARREGA_DADOS_PRODUTO();
    void CARREGA_DADOS_PRODUTO_PESQUISA();
    void TRAVAR_CAMPOS_SE_ALTERANDO();
    void LIMPA_TEXT();
    [[nodiscard]] bool SALVAR_MANUTENCAO();
    void CARREGAR_MANUTENCAO_EDITANDO();
    // The record's boxes hold what is stored (saved, or read afresh).
    void markRecordSaved();

    void cmd_NOVO_Click();
    void cmd_CONFIRMAR_Click();
    void cmd_FECHAR_Click();
    void lstv_Manutencoes_DblClick();
    // A pick or a key released in a search box: looks its text up and reloads the list.
    void searchProductChosen(platform::ComboBox* box, int kind);
    void searchProductChanged();
    void showRecordPanel(bool shown);

    QFrame* m_frameSearch = nullptr;
    platform::ComboBox* m_cboProdutosPesquisa = nullptr;
    platform::ComboBox* m_cboProdutosCodigoPesquisa = nullptr;
    QLineEdit* m_txtDataInicio = nullptr;
    QLineEdit* m_txtDataFim = nullptr;
    platform::ListView* m_lstManutencoes = nullptr;

    QFrame* m_frameRecord = nullptr;
    platform::ComboBox* m_cboProdutos = nullptr;
    platform::ComboBox* m_cboProdutosCodigo = nullptr;
    QLineEdit* m_txtEntidade = nullptr;
    QPushButton* m_cmdBuscaEntidade = nullptr;
    QLineEdit* m_txtNumManutencao = nullptr;
    QLineEdit* m_txtDtManutencao = nullptr;
    MaintenanceFilesTabs* m_files = nullptr;

    // The record at hand and what the boxes picked.
    qint64 m_idManutencao = 0;
    qint64 m_idProduto = 0;
    qint64 m_idCliente = 0;
    qint64 m_idProdutoPesquisa = 0;
    bool m_editando = false;
    common::LoadedRecord m_loaded; // what the open record's boxes loaded, for its save to compare
    bool m_placed = false;
    bool m_clearingSearch = false;
};

} // namespace quality
