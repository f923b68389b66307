#pragma once

#include "purchasing/ReceiptHeaders.h"
#include "platform/widgets/FormBase.h"

#include <QHash>

#include <optional>

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class ComboBox;
class Database;
} // namespace platform

namespace purchasing {

class ReceiptLineFrame;
class ReceiptSearchFrame;
class ReceiptTitlesPanel;

// The goods-in desk: the logged company's supplier invoices, listed in the search frame, and
// one invoice at a time with its header, its lines (tab "Itens", with the purchase-order
// import) and its totals and payable titles (tab "Totais e Financeiro"). The window asks
// and shows; every rule and write is in the Receipt* routines.
class Form_RecebimentoMaterial : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_RecebimentoMaterial(QWidget* parent = nullptr);

    // The invoice the window works on (ID_NF_ENTRADA_SELECIONADA); 0 for none.
    [[nodiscard]] qint64 currentInvoice() const { return m_invoice; }
    // The partner search's call-back: the picked partner becomes the supplier.
    void RECEBE_ID_BUSCA(qint64 idEntidade);

    void cmd_NovoRegistro_Click();
    void cmd_SalvarNFRecebimento_Click();
    void cmd_ExcluirNFe_Click();
    void cmd_fechar_registro_Click();
    void cmd_ConfirmaPedidoCompra_Click();

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildTotals();
    QLineEdit* box(QWidget* parent, const QString& name);
    platform::ComboBox* combo(QWidget* parent, const QString& name);
    void openInvoice(qint64 id);
    void showListMode();
    void LIMPA_TEXT_RECEBIMENTO_NFE();
    // The header's boxes hold the stored invoice again: nothing typed there is left unsaved.
    void markHeaderSaved();
    void CARREGA_NOTA_FISCAL_ENTRADA_EDITANDO();
    [[nodiscard]] std::optional<ReceiptHeaderRecord> storedHeader();
    void showComputedTotals(const ReceiptHeaderRecord& record);
    void reloadAfterLines();
    void reloadOrders();
    [[nodiscard]] ReceiptHeaderInput headerInput() const;
    void importOrder(bool everything);
    void offerOrderImport();
    // The invoice's lines and the open orders as stored.
    void showStoredLines();

    platform::Database& m_db;
    QHash<QString, QLineEdit*> m_boxes;
    QHash<QString, platform::ComboBox*> m_combos;
    QFrame* m_controls;
    ReceiptSearchFrame* m_search;
    QWidget* m_invoiceArea;
    QHBoxLayout* m_headerButtons = nullptr;
    QTabWidget* m_tabs;
    ReceiptLineFrame* m_lines;
    ReceiptTitlesPanel* m_titles = nullptr;
    QWidget* m_orderImport = nullptr; // the order chooser and its import button
    platform::ComboBox* m_pedidoCompra;
    bool m_loaded = false;

    qint64 m_invoice = 0;  // ID_NF_ENTRADA_SELECIONADA
    ReceiptHeaderChoice m_choice; // FORNECEDOR_ESCOLHIDO, FORMA_PGTO_ESCOLHIDA ...
    common::LoadedRecord m_loadedInvoice; // what the window loaded of m_invoice, for its save to compare
    qint64 m_pedidoEscolhido = 0; // PEDIDO_COMPRA_ESCOLHIDO
};

} // namespace purchasing
