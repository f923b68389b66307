// The parts of the invoice window beside its header: the receivable titles, the sales-order
// frame, the cancellation, the authorised-XML buttons and the NF-e hand-off. Each follows
// the invoice on screen and, after it changed something, shows the invoice again by its key.
#include "invoicing/ui/Form_FATURAMENTO.h"

#include "invoicing/InvoiceCancellation.h"
#include "invoicing/ui/AuthorisedXmlActions.h"
#include "invoicing/ui/InvoiceCancellationPanel.h"
#include "invoicing/ui/InvoiceItemFrame.h"
#include "invoicing/ui/InvoiceFormControls.h"
#include "invoicing/ui/InvoiceHeaderFrame.h"
#include "invoicing/ui/InvoiceNotesFrame.h"
#include "invoicing/ui/InvoiceTitlesPanel.h"
#include "invoicing/ui/SalesOrderPickFrame.h"
#include "nfe_text/ui/GerarTxtNfe.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "common/ui/LookupCombo.h"
#include "invoicing/InvoiceItemStore.h"
#include "platform/widgets/BoxSnapshot.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/TabOrder.h"

#include <QCheckBox>
#include <QLayout>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

void writeCurrentNfeText(platform::Database& db, qint64 idNotaFiscalSaida)
{
    (void)nfe_text::GERAR_TXT_NFE(db, idNotaFiscalSaida, QString());
}

void writePreviousNfeText(platform::Database& db, qint64 idNotaFiscalSaida)
{
    (void)nfe_text::GERAR_TXT_NFE_ANTERIOR(db, idNotaFiscalSaida, QString());
}

} // namespace

// The window's controls, by the names of the old window's.
QWidget* Form_FATURAMENTO::control(const QString& objectName) const
{
    return findChild<QWidget*>(objectName);
}

QPushButton* Form_FATURAMENTO::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

platform::ComboBox* Form_FATURAMENTO::combo(const QString& objectName) const
{
    return findChild<platform::ComboBox*>(objectName);
}

void Form_FATURAMENTO::enable(const QStringList& objectNames, bool enabled)
{
    for (const QString& name : objectNames) {
        if (QWidget* widget = control(name))
            widget->setEnabled(enabled);
    }
}

void Form_FATURAMENTO::buildPanels()
{
    platform::Database& database = common::lookupDatabase();
    m_currentWriter = writeCurrentNfeText;
    m_previousWriter = writePreviousNfeText;

    m_titles = new InvoiceTitlesPanel(database);
    findChild<QWidget*>(u"tabTitles"_s)->layout()->addWidget(m_titles);

    m_orders = new SalesOrderPickFrame(database);
    auto* items = qobject_cast<QBoxLayout*>(findChild<QWidget*>(u"tabItems"_s)->layout());
    items->insertWidget(1, m_orders);
    // "Pedido Interno" and "Item" are boxes of the item entry; the order frame stays here.
    m_items->addRowAtTop(m_orders->orderLineRow());

    m_cancellation = new InvoiceCancellationPanel(database);
    findChild<QWidget*>(u"frame_Cancelamento"_s)->layout()->addWidget(m_cancellation);
    // Read above the page's CONFIRMAR, it is tabbed through before it.
    platform::tabBefore(m_cancellation, button(u"cmd_SalvarNF_2"_s));
    m_cancellation->setHeaderCheck([this] { return cancellationHeaderCheck(); });
    m_cancellation->setHeaderWrite([this] { cancellationHeaderWrite(); });
}

void Form_FATURAMENTO::connectPanels()
{
    connect(this, &Form_FATURAMENTO::invoiceLoaded, this, &Form_FATURAMENTO::followInvoice);
    connect(m_titles, &InvoiceTitlesPanel::titlesChanged, this, &Form_FATURAMENTO::followStored);
    // A header open for change was stored with the cancellation, or refused with it.
    const auto closeChange = [this] {
        if (Alterando) {
            Alterando = false;
            setFields(false);
            setMainButtons(true);
        }
    };
    // The cancellation stored the header as the window showed it, or was refused with it because
    // another workstation changed the invoice (or its outcome was not known): the invoice is
    // shown as stored, as after the header's own save.
    const auto showStored = [this, closeChange](qint64 id) {
        closeChange();
        showInvoice(id);
    };
    connect(m_cancellation, &InvoiceCancellationPanel::invoiceCancelled, this, showStored);
    connect(m_cancellation, &InvoiceCancellationPanel::staleRefusal, this, showStored);
    // The titles run takes the payment terms and customer the header holds, saved or not.
    connect(button(u"cmd_Gerar_Contas"_s), &QPushButton::pressed, this, &Form_FATURAMENTO::syncTitleChoice);
    connect(button(u"cmd_add_Itens_Pedido"_s), &QPushButton::clicked, m_orders, &SalesOrderPickFrame::openOrderFrame);
    connect(button(u"cmd_GerarNFe"_s), &QPushButton::clicked, this, &Form_FATURAMENTO::cmd_GerarNFe_Click);
    connect(button(u"cmd_Add_XML"_s), &QPushButton::clicked, this, &Form_FATURAMENTO::cmd_Add_XML_Click);
    connect(button(u"cmd_GET_XML"_s), &QPushButton::clicked, this, &Form_FATURAMENTO::cmd_GET_XML_Click);
    connect(button(u"cmd_Caminho_XML_refNFe"_s), &QPushButton::clicked, this,
        [this] { cmd_Caminho_XML_refNFe(findChild<QLineEdit*>(u"txt_BA02_refNFe"_s)); });
}

void Form_FATURAMENTO::connectItemOrders()
{
    connect(m_orders, &SalesOrderPickFrame::orderLinePicked, m_items, &InvoiceItemFrame::takeOrderLine);
    connect(m_orders, &SalesOrderPickFrame::productCleared, m_items, [this] {
        m_items->LIMPA_DADOS_PRODUTO();
        m_items->setOrderSelection(m_orders->selectedOrder(), m_orders->selectedLine());
    });
    connect(m_orders, &SalesOrderPickFrame::addAllRequested, m_items, &InvoiceItemFrame::ADD_TODOS_ITENS_DO_PED_VENDA);
    connect(m_items, &InvoiceItemFrame::newItemStarted, m_orders, &SalesOrderPickFrame::startNewItem);
    connect(m_items, &InvoiceItemFrame::editingChanged, m_orders, &SalesOrderPickFrame::setEditingItem);
    connect(m_items, &InvoiceItemFrame::quantityLeft, m_orders, &SalesOrderPickFrame::checkQuantity);
}

// CARREGA_LISTVIEW_FATURAS_FINANCEIRO and the state of the panels, after each load.
void Form_FATURAMENTO::followInvoice(qint64 id)
{
    const bool closed = Cancelada || Devolucao;
    syncTitleChoice();
    m_titles->setInvoiceClosed(closed);
    m_titles->showInvoice(id);
    m_orders->setInvoice(id, ID_CLIENTE);
    m_cancellation->showInvoice(id, Cancelada, Devolucao, platform::shownText(control(u"txt_Motivo_Cancelamento"_s)));
}

// What the clerk typed or chose in the header or on the notes page and did not store.
bool Form_FATURAMENTO::headerHoldsWork() const
{
    return platform::box_snapshot::holdsWork(m_header) || platform::box_snapshot::holdsWork(m_notes);
}

// Anything of the invoice on screen the clerk has not stored: the header open for change, or a
// box anywhere in the window (the header, the notes, an open item, a title being edited) showing
// what it did not show when the invoice was loaded or saved.
bool Form_FATURAMENTO::holdsUnsavedWork() const
{
    return Alterando || platform::box_snapshot::holdsWork(this);
}

// The program stored something of the invoice on screen (an item, its titles, its XML) or found
// them changed elsewhere: what the clerk typed and did not store stays as typed, to be stored by
// its own CONFIRMAR or left with a question, and only what follows from the stored rows is
// shown again (the totals the clerk did not type over, the last changes, the XML's key, the
// invoice's state and its titles). With nothing unsaved the invoice is shown as stored.
void Form_FATURAMENTO::followStored(qint64 id)
{
    if (id <= 0)
        return;
    if (id != ID_NF_Saida || !holdsUnsavedWork()) {
        showInvoice(id);
        return;
    }
    std::optional<platform::Row> row;
    QString itemsChanged;
    if (!guarded([&] {
            platform::Database& database = common::lookupDatabase();
            row = InvoiceHeaderRecord(database, common::lookupCompany()).load(id);
            itemsChanged = CARREGA_DADOS_ULTIMA_ALTERACAO_ITENS(database, id);
        }))
        return;
    // Gone meanwhile: the window shows that it is.
    if (!row) {
        showInvoice(id);
        return;
    }
    const auto showFigure = [this](const QString& name, const QString& text) {
        QWidget* box = control(name);
        if (platform::box_snapshot::holdsWork(box))
            return;
        setControlText(box, text);
        markSaved(box);
    };
    for (int element = 0; element < InvoiceNotesFrame::kTotalBoxes; ++element)
        showFigure(InvoiceNotesFrame::totalBoxName(element), storedTotal(*row, element));
    showFigure(u"txt_Alteracao_NF"_s, InvoiceHeaderRecord::lastChangeText(*row));
    showFigure(u"txt_Alteracao_Itens"_s, itemsChanged);
    showFigure(u"txt_Chave_NFe"_s, row->text(u"ChaveXML"_s));
    // Cancelled or returned meanwhile: the marks and the locked buttons follow, the typing stays.
    const InvoiceHeader stored = InvoiceHeaderRecord::fromRow(*row);
    if (stored.CANCELADA != Cancelada || stored.DEVOLUCAO != Devolucao) {
        Cancelada = stored.CANCELADA;
        Devolucao = stored.DEVOLUCAO;
        VERIFICA_SITUACAO_NOTA();
        m_titles->setInvoiceClosed(Cancelada || Devolucao);
        m_cancellation->showInvoice(id, Cancelada, Devolucao, platform::shownText(control(u"txt_Motivo_Cancelamento"_s)));
    }
    m_titles->CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
}

void Form_FATURAMENTO::syncTitleChoice()
{
    m_titles->setPaymentChoice(ID_FORMA_PGTO_NF, ID_CLIENTE);
}

bool Form_FATURAMENTO::cancellationHeaderCheck()
{
    return headerRequiredFieldsFilled(readHeader());
}

// Inside the cancellation's transaction: a header that cannot be stored refuses it whole.
void Form_FATURAMENTO::cancellationHeaderWrite()
{
    const InvoiceSaveOutcome outcome = InvoiceHeaderRecord(common::lookupDatabase(), common::lookupCompany())
                                           .SALVAR_NF(ID_NF_Saida, readHeader(), common::AuditStamp::fromSession(), m_loaded);
    if (!outcome.stored())
        throw CancellationError(outcome.refusal.toStdString());
}

void Form_FATURAMENTO::setNfeTextWriters(NfeTextWriter current, NfeTextWriter previous)
{
    m_currentWriter = std::move(current);
    m_previousWriter = std::move(previous);
}

// The titles first (a database failure stops here, with no file; a refusal or "Não" keeps
// the titles and goes on), then the text file in the chosen layout, then the titles list. The
// file is written from the stored invoice: while the header shows what is not stored, nothing
// runs until it is (the file would carry the stored header, not the one the clerk sees).
void Form_FATURAMENTO::cmd_GerarNFe_Click()
{
    if (ID_NF_Saida <= 0)
        return;
    if (headerHoldsWork()) {
        platform::tell(u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s, u"ERRO"_s, platform::MessageIcon::Critical);
        control(u"cmd_SalvarNF_2"_s)->setFocus();
        return;
    }
    syncTitleChoice();
    if (m_titles->generateTitles() == TitleRunOutcome::Failed)
        return;
    const bool previous = findChild<QCheckBox*>(u"chk_Print_NFe_Anterior"_s)->isChecked();
    const NfeTextWriter& writer = previous ? m_previousWriter : m_currentWriter;
    if (writer)
        writer(common::lookupDatabase(), ID_NF_Saida);
    m_titles->CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
}

void Form_FATURAMENTO::cmd_Add_XML_Click()
{
    if (ID_NF_Saida > 0 && cmd_Add_XML(common::lookupDatabase(), ID_NF_Saida))
        followStored(ID_NF_Saida);
}

void Form_FATURAMENTO::cmd_GET_XML_Click()
{
    if (ID_NF_Saida > 0)
        (void)BAIXANDO_XML(common::lookupDatabase(), ID_NF_Saida);
}

void Form_FATURAMENTO::showInvoiceFromList(qint64 id)
{
    // The window comes to the front either way; the invoice asked for only once the clerk let
    // the unsaved work on the one shown go.
    if (mayLeaveShownInvoice())
        openSingleInvoice(id);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->showNormal();
        frame->raise();
        frame->setFocus();
    }
    raise();
    activateWindow();
}

void Form_FATURAMENTO::startNewInvoice()
{
    if (!mayLeaveShownInvoice())
        return;
    cmd_NovoRegistro_Click();
    enable({ u"cmd_nf_anterior"_s, u"cmd_nf_proxima"_s }, false);
}

} // namespace invoicing
