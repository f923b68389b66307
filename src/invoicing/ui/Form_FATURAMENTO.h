#pragma once

#include "invoicing/InvoiceBrowseSet.h"
#include "invoicing/InvoiceHeaderRecord.h"
#include "invoicing/ui/InvoiceWindowHandle.h"
#include "platform/widgets/DiscardableWindow.h"
#include "platform/widgets/FormBase.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace platform {
class ComboBox;
class Row;
} // namespace platform

namespace invoicing {

class InvoiceCancellationPanel;
class InvoiceHeaderFrame;
class InvoiceItemFrame;
class InvoiceNotesFrame;
class InvoiceTitlesPanel;
class SalesOrderPickFrame;

// The outgoing invoices (NF-e, model 55) of the logged company, one at a time out of the
// company's 250 highest numbers: browse, find by number, start one blank or from a model,
// pick the customer and the header choices, save the header. The header rules and every
// write live in InvoiceHeaderRecord, InvoiceNumbering and InvoiceFromModel; the window asks
// and shows.
//
// The items, the sales-order frame and the receivable titles are other parts of the same
// window: their pages (tabItems, tabTitles) and the frame frm_busca_pedido_Venda are hosts
// here, and they follow the invoice on screen through invoiceLoaded().
class Form_FATURAMENTO : public platform::FormBase, public platform::DiscardableWindow, public InvoiceWindowHandle {
    Q_OBJECT
public:
    static constexpr int kHeaderTab = 0;
    static constexpr int kItemsTab = 1;
    static constexpr int kNotesTab = 2;
    static constexpr int kTitlesTab = 3;

    // Writes the NF-e text file of a stored invoice and tells the user how it went.
    using NfeTextWriter = std::function<void(platform::Database& db, qint64 idNotaFiscalSaida)>;

    explicit Form_FATURAMENTO(QWidget* parent = nullptr);
    ~Form_FATURAMENTO() override;

    // The invoice on screen; 0 for a new invoice not yet stored.
    [[nodiscard]] qint64 currentInvoiceId() const { return ID_NF_Saida; }
    [[nodiscard]] qint64 customerId() const { return ID_CLIENTE; }
    [[nodiscard]] bool isCancelled() const { return Cancelada; }
    [[nodiscard]] bool isReturned() const { return Devolucao; }

    // Shows the company's invoice with that identifier, also when its number is not among
    // the 250 highest; the browse set holds the 250 highest again.
    void showInvoice(qint64 id);
    // ABRE_NOTA with the one invoice, as the list of issued invoices opens it.
    void openSingleInvoice(qint64 id);
    // The partner search's call-back: the picked partner becomes the customer.
    void RECEBE_ID_BUSCA(qint64 idEntidade);
    // The blank new invoice (also F2).
    void cmd_NovoRegistro_Click();
    // "Lembre-se de Salvar ..." and the focus on the second save button.
    void saveReminder();

    void discardEdit() override;
    // An invoice stored without a customer (made from a model) and open for change: dropping the
    // change leaves it stored, its number used.
    [[nodiscard]] QString keptWhenDiscarded() const override;
    // While a change is open the close is refused with its own message instead of a question.
    [[nodiscard]] bool hasUnsavedChanges() const override;

    // InvoiceWindowHandle: the list of issued invoices opens one or starts a new one.
    void showInvoiceFromList(qint64 id) override;
    void startNewInvoice() override;
    // The writers cmd_GerarNFe hands the invoice to: the current layout and, with
    // chk_Print_NFe_Anterior ticked, the previous one.
    void setNfeTextWriters(NfeTextWriter current, NfeTextWriter previous);

signals:
    // After each load of an invoice (0: none, or a new one not yet stored): the item list
    // and the titles list follow.
    void invoiceLoaded(qint64 id);
    // A browse step reloads the item list even when it stays on the same invoice.
    void itemListRequested(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildControls();
    QWidget* buildSearch();
    void connectHeader();
    // The header's combos and the customer's picks (Form_FATURAMENTOChoices.cpp).
    void connectHeaderChoices();
    void buildItemFrame(QVBoxLayout* itemsLayout);
    void connectItemFrame();
    // The sales-order combos and frame feed the item frame: a picked line, a cleared product,
    // the add-all run, the quantity warning.
    void connectItemOrders();

    // The header open for change (Alterando) or a stored item open in the entry: the window
    // then refuses to close until it is saved.
    [[nodiscard]] bool changeInProgress() const;
    void Form_Load();
    void Form_Activate();
    // Showing a stored invoice and clearing for the next (Form_FATURAMENTOShow.cpp).
    void CARREGA_NOTA(qint64 id);
    void showRow(const platform::Row& row);
    // The invoice total of that element as the notes page shows it; empty when none is stored.
    [[nodiscard]] static QString storedTotal(const platform::Row& row, int element);
    void LIMPA_TEXT_NOTA_FISCAL_SAIDA();
    void setFields(bool enabled);
    void setMainButtons(bool enabled);
    void setTabsUnlocked(bool unlocked);
    void VERIFICA_SITUACAO_NOTA();
    void CHK_BOTOES_BASEADO_NA_HORA();
    void GERA_NOVO_COD_NF();
    void prepareBlankInvoice();
    [[nodiscard]] InvoiceHeader readHeader() const;
    void showAddress(const std::optional<QString>& text, const QString& missing);
    void CARREGA_DADOS_FORMA_PGTO(qint64 idEntidade);
    void fillAddresses(platform::ComboBox* combo, qint64 idEntidade);

    void cmd_nf_proxima_Click();
    void cmd_nf_anterior_Click();
    void cmd_pesquisa_NF_Click();
    void cmdOk1_Click();
    void cmd_Editar_NF_Click();
    void cmd_SalvarNF_Click();
    void cmd_SalvarNF_2_Click();
    void CRIAR_NOVA_NFe_POR_MODELO_PARAMETRIZADO();
    void cmd_add_termo_fiscal_Click();
    void cbo_Meio_Pagamento_Click();
    void cbo_Tipo_operacao_Click();
    void cbo_Local_Entrega_Click();

    // The titles, order and cancellation panels and the XML and hand-off buttons, kept apart
    // from the header (Form_FATURAMENTOPanels.cpp).
    void buildPanels();
    void connectPanels();
    void followInvoice(qint64 id);
    void followStored(qint64 id);
    [[nodiscard]] bool headerHoldsWork() const;
    [[nodiscard]] bool holdsUnsavedWork() const;
    // Before another invoice, or a new one, takes the place of the one shown: true when nothing
    // unsaved would go, or the clerk chose to let it go ("Deseja sair sem salvar?").
    [[nodiscard]] bool mayLeaveShownInvoice();
    void syncTitleChoice();
    [[nodiscard]] bool headerRequiredFieldsFilled(const InvoiceHeader& header) const;
    bool cancellationHeaderCheck();
    void cancellationHeaderWrite();
    void cmd_GerarNFe_Click();
    void cmd_Add_XML_Click();
    void cmd_GET_XML_Click();

    // Runs a database step; a refusal is shown with the database's words and gives false.
    bool guarded(const std::function<void()>& step);
    QWidget* control(const QString& objectName) const;
    QPushButton* button(const QString& objectName) const;
    platform::ComboBox* combo(const QString& objectName) const;
    void enable(const QStringList& objectNames, bool enabled);

    InvoiceHeaderFrame* m_header;
    InvoiceNotesFrame* m_notes;
    InvoiceItemFrame* m_items;
    QTabWidget* m_tabs;
    QWidget* m_search;
    QLineEdit* m_searchText;
    std::unique_ptr<InvoiceBrowseSet> m_browse;
    InvoiceTitlesPanel* m_titles = nullptr;
    SalesOrderPickFrame* m_orders = nullptr;
    InvoiceCancellationPanel* m_cancellation = nullptr;
    NfeTextWriter m_currentWriter;
    NfeTextWriter m_previousWriter;
    bool m_activationConnected = false;

    qint64 ID_NF_Saida = 0;
    qint64 ID_CLIENTE = 0;
    qint64 ID_ENTIDADE_END = 0;
    qint64 ID_ENTIDADE_END_RETIRADA = 0;
    bool Cancelada = false;
    bool Devolucao = false;
    qint64 ID_TRANSPORTADORA = 0;
    qint64 ID_FORMA_PGTO_NF = 0;
    qint64 ID_TERMO_FISCAL_NF = 0;
    qint64 ID_MARKETPLACE = 0;
    qint64 ID_MODELO_NF = 0;
    bool CLIENTE_CONTRIBUINTE_ICMS = false;
    bool Alterando = false;
    qint64 ID_CRT_ITEM_NF = 0;
    // The number GERA_NOVO_COD_NF proposed for the new invoice on screen.
    qint64 m_proposedNumber = 0;
    // What the window loaded of the invoice it shows; its save compares it on the stored row.
    common::LoadedRecord m_loaded;
    // The number of the invoice shown when it is stored without a customer; empty otherwise.
    QString m_numberStoredWithoutCustomer;
};

} // namespace invoicing
