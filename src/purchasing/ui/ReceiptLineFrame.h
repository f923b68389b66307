#pragma once

#include "purchasing/ReceiptLines.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
class Database;
class ListView;
class WorkedOut;
} // namespace platform

namespace purchasing {

// The tab "Itens" of the receipt window without its order import: the line list
// Lstv_Produtos_NFe with its buttons and the entry frame frame_AdicionarItens, with the
// product and reference choice. The window tells it the invoice and its default CFOP; the
// frame says when the lines changed. The entry captures the line it opened and locks the
// list, so a save writes that line.
class ReceiptLineFrame : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptLineFrame(platform::Database& db, QWidget* parent = nullptr);

    // The invoice on screen (0: none) and its default CFOP; lists its lines.
    void setInvoice(qint64 idNotaFiscalEntrada, qint64 idCfopPadrao);
    void setDefaultCfop(qint64 idCfopPadrao) { m_cfopPadrao = idCfopPadrao; }
    // Fills the reference combos (Form_Load) and the two product lists (Form_Activate).
    void loadReferenceLists();
    void loadProductLists();
    void CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM();
    // cmd_fechar_item: the entry closes, the list is enabled again.
    void closeEntry();
    // The item search's call-back.
    void RECEBE_ID_PESQUISA_ITEM(qint64 idItem);

    void cmd_AdicionarItemManual_Click();
    void cmd_SalvarItem_Click();
    void cmd_excluir_item_Click();

signals:
    // After a line was saved or deleted: the totals and the order lines changed.
    void linesChanged();
    // A line was saved: what was typed into the entry is stored.
    void lineSaved();
    // The header must be saved first.
    void invoiceMissing();

private:
    void buildEntry(QFrame* entry);
    void openEntry(bool editing);
    void prepareNextLine();
    void LIMPA_TEXT_RECEBIMENTO_NFE_ITEM();
    // The subtotal into its box; false (and told) when the boxes refuse it.
    bool CALCULA_VALOR_SUBTOTAL_ITEM();
    void CARREGA_DADOS_PRODUTO();
    void LIMPA_DADOS_PRODUTO();
    void loadSelectedLine();
    void cbo_NCM_LostFocus();
    void offerItemRegister();
    [[nodiscard]] ReceiptLineInput entryInput() const;

    platform::Database& m_db;
    platform::ListView* m_list;
    QFrame* m_entry;
    platform::ComboBox* m_cfop;
    platform::ComboBox* m_produtos;
    platform::ComboBox* m_codigos;
    QLabel* m_descricaoInterna;
    platform::ComboBox* m_ncm;
    platform::ComboBox* m_unidade;
    QLineEdit* m_quantidade;
    QLineEdit* m_valorUnitario;
    QLineEdit* m_ipi;
    QLineEdit* m_icms;
    QLineEdit* m_valorTotal;
    platform::WorkedOut* m_subtotal = nullptr;
    QLineEdit* m_desconto;
    QLineEdit* m_bcIcmsSt;
    QLineEdit* m_vlIcmsSt;
    QLineEdit* m_pedidoFornecedor;
    platform::ComboBox* m_centroCusto;
    platform::ComboBox* m_deposito;

    qint64 m_invoice = 0;      // ID_NF_ENTRADA_SELECIONADA
    qint64 m_cfopPadrao = 0;   // CFOP_PADRAO_ESCOLHIDO
    qint64 m_editingLine = 0;  // the stored line the entry writes; 0 for a new one
    common::LoadedRecord m_loaded; // what the entry loaded of m_editingLine
    bool m_depositoVivoAoCarregar = true; // whether its warehouse was live then
    ReceiptLineChoice m_choice; // CFOP_ESCOLHIDO, ITEM_ESCOLHIDO ...
};

} // namespace purchasing
