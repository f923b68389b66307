#pragma once

#include "common/DocumentGuard.h"

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;

namespace platform {
class Database;
class ListView;
} // namespace platform

namespace purchasing {

// The payable titles of the supplier invoice on the receipt window: the button "Gerar
// Movimento Financeiro", the list lstv_Financeiro and the frame "Editando Título". The window
// tells it the invoice and the payment terms and supplier of its header; the routines of
// ReceiptTitles do the work. The frame captures the title it opened and locks the list, so a
// save writes that title.
class ReceiptTitlesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptTitlesPanel(platform::Database& db, QWidget* parent = nullptr);

    // The invoice on screen (0: none); lists its titles and hides the frame.
    void showInvoice(qint64 idNotaFiscalEntrada);
    // The payment terms and supplier the header holds, saved or not.
    void setPaymentChoice(qint64 idFormaPgto, qint64 idFornecedor);

    // GERAR_CONTAS_PAGAR with its messages, then the list again.
    void cmd_gerar_financeiro_Click();
    void CARREGA_LISTVIEW_FATURAS_FINANCEIRO();

private:
    void selectTitle();
    void openFrame();
    void cmd_AlteracaoTitulo_Click();
    void closeFrame();
    void showStored();

    platform::Database& m_db;
    platform::ListView* m_list;
    QPushButton* m_generate;
    QFrame* m_frame;
    QLineEdit* m_vencimento;
    QLineEdit* m_valor;
    qint64 m_invoice = 0;        // ID_NF_ENTRADA_SELECIONADA
    qint64 m_formaPgto = 0;      // FORMA_PGTO_ESCOLHIDA
    qint64 m_fornecedor = 0;     // FORNECEDOR_ESCOLHIDO
    qint64 m_selectedTitle = 0;  // ID_TITULO_SELECIONADO
    qint64 m_editingTitle = 0;   // the title the open frame writes
    common::LoadedRecord m_loadedTitle; // what the frame's boxes were loaded from, for the save to compare
};

} // namespace purchasing
