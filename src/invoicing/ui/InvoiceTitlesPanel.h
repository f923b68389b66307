#pragma once

#include "common/DocumentGuard.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Database;
class ListView;
} // namespace platform

namespace invoicing {

// How a run of "EDITAR" (the titles' regeneration) ended, for the callers that go on after
// it (the NF-e hand-off writes its file unless the run failed).
enum class TitleRunOutcome { Generated, Kept, Refused, Failed };

// The receivable titles of the invoice on the invoice window: the list LstV_CReceber, the
// regeneration cmd_Gerar_Contas and the title editor Frame_CReceber. The window tells it the
// invoice, the payment terms and customer of its header and whether the invoice is closed;
// the panel asks its questions, calls the routines and says when the titles changed.
class InvoiceTitlesPanel : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceTitlesPanel(platform::Database& db, QWidget* parent = nullptr);

    // The invoice on screen (0: none); lists its titles and closes the editor.
    void showInvoice(qint64 idNotaFiscalSaida);
    // The payment terms (ID_FORMA_PGTO_NF) and customer the header holds, saved or not.
    void setPaymentChoice(qint64 idFormaPgto, qint64 idCliente);
    // A cancelled or returned invoice: its titles can be neither regenerated nor edited.
    void setInvoiceClosed(bool closed);

    // GERAR_CONTAS_RECEBER with its questions and messages, then the list again.
    TitleRunOutcome generateTitles();
    // CARREGA_LISTVIEW_FATURAS_FINANCEIRO; the page then says whether the titles add up to the
    // invoice's bill (the NF-e's reader refuses them otherwise), and a change made on the invoice
    // shown that makes them stop adding up is told at once, wherever the clerk made it.
    void CARREGA_LISTVIEW_FATURAS_FINANCEIRO();

signals:
    // After titles were generated or one was changed.
    void titlesChanged(qint64 idNotaFiscalSaida);

private:
    void openEditor();
    void saveEditor();
    void closeEditor();
    void showStored();
    void LIMPA_TEXT_MOVIEMNTO_FATURA();
    void showAgainstBill();

    platform::Database& m_db;
    platform::ListView* m_list;
    QPushButton* m_generate;
    QLabel* m_againstBill;
    QFrame* m_editor;
    QLineEdit* m_titulo;
    QLineEdit* m_vencimento;
    QLineEdit* m_valor;
    qint64 m_invoice = 0;        // ID_NF_Saida
    qint64 m_formaPgto = 0;      // ID_FORMA_PGTO_NF
    qint64 m_cliente = 0;        // ID_CLIENTE
    qint64 m_selectedTitle = 0;  // ID_TITULO_SELECIONADO
    qint64 m_editingTitle = 0;   // the title the open editor writes, captured when it opened
    common::LoadedRecord m_loadedTitle; // what the editor loaded of it
    bool m_closed = false;
    // The invoice whose titles were last checked against its bill, and whether they added up.
    qint64 m_checkedInvoice = 0;
    bool m_addedUp = true;
};

} // namespace invoicing
