#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

#include <functional>
#include <vector>

class QModelIndex;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class ListView;
}

namespace purchasing {

class QuotationEntryFrame;

// "Cotações de Preços": the buyer's window. Pending requisitions are sent for quotation, the
// requisitions under quotation collect supplier offers, offers are marked fit to buy within
// the buyer's right and limit, and the ticked requisitions become purchase orders. Each write
// is one call of the purchasing routines; a refusal or failure is told and nothing is lost.
class Form_Cotacao : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Cotacao(QWidget* parent = nullptr);

    // The partner search's pick: the supplier of the offer being entered.
    void RECEBE_ID_BUSCA(qint64 idEntidade);

    void CARREGA_LISTVIEW_REQUISICOES();
    void CARREGA_LISTVIEW_REQUISICOES_APROVADAS();
    void CARREGA_LISTVIEW_COTACOES();

    // The id list last handed to the quotation request ("0,12,7").
    [[nodiscard]] const QString& requisitionIdText() const { return m_idText; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildQuotationTab();
    QWidget* buildPendingTab();
    void connectHandlers();

    void CONTROLAR_GERAR_PEDIDO_DE_ITENS_JA_COM_PEDIDO();
    void closeEntry();

    void cmd_aprovar_Req_Click();
    void cmd_Itens_Cotar_Todos_Selecionados_Click();
    void cmd_Excluir_Cotacao_Click();
    void cmd_SalvarItem_Click();
    void cmd_comprar_Item_Click();
    void cmd_Gerar_Ped_Click();
    void lstv_Cotacao_Click(const QModelIndex& index);
    void lstv_Cotacao_DblClick();
    void ListV_Cotando_Click(const QModelIndex& index);
    void ListV_Cotando_DblClick();
    // Fills the entry with the stored offer m_idCotacaoEditando; false when it cannot be read.
    bool CARREGAR_COTACAO_EDITANDO();

    QTabWidget* m_tabs = nullptr;
    QRadioButton* m_optAprovadas = nullptr;
    QRadioButton* m_optPedidoGerado = nullptr;
    platform::ListView* m_lstCotacao = nullptr;
    platform::ListView* m_lstCotando = nullptr;
    platform::ListView* m_lstPendentes = nullptr;
    QuotationEntryFrame* m_entry = nullptr;
    std::vector<QPushButton*> m_changeButtons;

    // The requisition and quotation at hand; the offer open in the entry is kept apart, so a
    // click on another offer meanwhile never redirects its save.
    qint64 m_idRequisicao = 0;
    qint64 m_idItem = 0;
    qint64 m_idCotacao = 0;
    qint64 m_idRequisicaoEntrada = 0;
    qint64 m_idCotacaoEditando = 0;
    common::LoadedRecord m_loaded; // what the entry loaded of the offer it edits, for its save to compare
    QString m_idText = QStringLiteral("0");
    bool m_placed = false;
};

} // namespace purchasing
