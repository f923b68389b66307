#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace sales {

struct PriceListItemEntry;

// "Lista de Preços": the company's price lists. The window surface lists the live lists;
// frm_Lista shows one list's header, its items and the item entry. Each save, delete, copy
// and fill is one call of the price-list routines, in one transaction; a failure is told with
// the database's words and the window goes on.
class Form_ListaPrecos : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_ListaPrecos(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_LISTA_PRECO();
    void CARREGA_LISTVIEW_LISTA_PRECO_ITENS();
    void CARREGAR_DADOS_CRIACAO_EDICAO_LISTA_DE_PRECO();

    [[nodiscard]] qint64 idListaPrecoEditando() const { return m_idListaPrecoEditando; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSurface();
    QFrame* buildListFrame();
    QFrame* buildEntryFrame();

    void LIMPA_TEXT_CABECALHO();
    void LIMPA_TEXT();
    void LIMPA_DADOS_PRODUTO();
    void CARREGA_DADOS_PRODUTO();
    void CARREGA_LISTA_PRECO_EDITANDO();
    void CARREGA_LISTA_PRECO_EDITANDO_ITEM();
    void showStoredItemAfterRefusal(qint64 row);

    void lstv_Listas_Click();
    void lstv_Listas_DblClick();
    void Cmd_ADDLISTA_Click();
    void cmd_Salvar_Lista_Click();
    void cmd_EXCLUIR_Lista_Click();
    void cmd_Voltar_Lista_Click();
    void cmd_Duplicar_Click();
    void cmd_Importar_ITENS_Click();
    void cmd_AdicionarLista_Click();
    void cmd_SalvarListaProduto_Click();
    void cmd_FECHAR_Click();
    void cmd_EXCLUIR_ITENS_Click();
    void lstv_ListaPrecos_Click();
    void lstv_ListaPrecos_DblClick();
    void cbo_Item_Click(platform::ComboBox* combo, int kind);
    void cbo_Item_Change();

    void showListFrame(bool shown);
    [[nodiscard]] bool confirmSelectedList(const QString& prefix, const QString& verb, const QString& title);
    void refuseUnsavedList();
    // The entry's boxes as a row to write; tells the user which box is wrong otherwise.
    [[nodiscard]] std::optional<PriceListItemEntry> entryValues();

    QWidget* m_surface = nullptr;
    platform::ListView* m_lstvListas = nullptr;
    QFrame* m_frmAguarde = nullptr;
    QFrame* m_frmLista = nullptr;
    QLineEdit* m_txtNumLista = nullptr;
    QLineEdit* m_txtNomeLista = nullptr;
    QLineEdit* m_txtDataAbertura = nullptr;
    QLineEdit* m_txtObsCabecalho = nullptr;
    QLabel* m_lblDtCriacao = nullptr;
    QLabel* m_lblUltimaAlteracao = nullptr;
    platform::ListView* m_lstvListaPrecos = nullptr;
    QFrame* m_frameAdicionandoLista = nullptr;
    platform::ComboBox* m_cboItem = nullptr;
    platform::ComboBox* m_cboDescricaoItem = nullptr;
    platform::ComboBox* m_cboVendedor = nullptr;
    QLineEdit* m_txtValorUnitario = nullptr;
    QLineEdit* m_txtVigenciaValor = nullptr;
    QLineEdit* m_txtComissao = nullptr;
    QLineEdit* m_txtIdentificacao = nullptr;
    QLineEdit* m_txtObservacoes = nullptr;
    QLabel* m_lblDescrInterna = nullptr;

    qint64 m_idListaPrecoEditando = 0;
    bool m_listaEmEdicao = false;
    common::LoadedRecord m_loaded; // what the window loaded of the list it edits
    qint64 m_idListaPrecoItemEditando = 0;
    common::LoadedRecord m_loadedItem; // what the window loaded of the row it edits
    bool m_itemEmEdicao = false;
    qint64 m_idItemSelecionado = 0;
    qint64 m_idVendedorSelecionado = 0;
    bool m_placed = false;
};

} // namespace sales
