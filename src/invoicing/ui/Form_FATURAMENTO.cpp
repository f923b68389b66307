/*
 * Runs the invoice window: browsing the company's invoices, opening one for change, starting a
 * blank one or one from a model, and saving the header. m_browse holds the position in the list,
 * ID_NF_Saida the invoice shown, and Alterando tells whether a save updates that invoice or stores
 * a new one. A shown invoice is left through mayLeaveShownInvoice(), which settles unsaved work
 * before anything else is loaded. Loading is followed by itemListRequested, which makes the item
 * frame list the lines. Database work mostly goes through guarded(), so that a failure becomes a
 * message.
 */
#include "invoicing/ui/Form_FATURAMENTO.h"

#include "common/LookupKinds.h"
#include "invoicing/InvoiceFromModel.h"
#include "invoicing/InvoiceNumbering.h"
#include "invoicing/ui/InvoiceFormControls.h"
#include "invoicing/ui/InvoiceHeaderBindings.h"
#include "invoicing/ui/InvoiceHeaderFrame.h"
#include "invoicing/ui/InvoiceItemFrame.h"
#include "invoicing/ui/InvoiceNotesFrame.h"

#include "common/AuditStamp.h"
#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombo.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosPlaces.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/BoxSnapshot.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelLeaving.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kSearchTag = u"Form_FATURAMENTO"_s;

} // namespace

// Returns false when the step did not complete. Callers whose next lines depend on the step, such
// as the save, must test the result; Form_Load ignores it so that the window still opens without
// its lists.
bool Form_FATURAMENTO::guarded(const std::function<void()>& step)
{
    return common::attempt(u"A operação na Nota Fiscal não foi concluída."_s, step);
}

// The order matters. Controls are found by object name, so the pages must be in the widget tree
// before the look-ups and connections, and Form_Load comes last because the signals it emits would
// reach no one before connectItemFrame has run.
Form_FATURAMENTO::Form_FATURAMENTO(QWidget* parent)
    : platform::FormBase(parent)
    , m_browse(std::make_unique<InvoiceBrowseSet>(common::lookupDatabase(), common::lookupCompany()))
{
    setObjectName(kSearchTag);
    setWindowTitle(u"   NF-e | F2 = Novo Registro"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildControls());
    layout->addWidget(buildSearch());

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"SSTab1"_s);
    m_header = new InvoiceHeaderFrame;
    m_notes = new InvoiceNotesFrame;
    auto* items = new QWidget;
    items->setObjectName(u"tabItems"_s);
    auto* itemsLayout = new QVBoxLayout(items);
    auto* itemButtons = new QHBoxLayout;
    for (const auto& [name, hint] :
        { std::pair { u"cmd_AdicionarItens"_s, u"ADICIONAR"_s }, std::pair { u"cmd_excluir_item"_s, u"EXCLUIR"_s },
            std::pair { u"cmd_add_Itens_Pedido"_s, u"BAIXAR"_s }, std::pair { u"cmd_SalvarItem"_s, u"SALVAR ITEM"_s } })
        itemButtons->addWidget(name == u"cmd_SalvarItem"_s ? makeInvoiceSaveButton(name, hint) : makeInvoiceButton(name, hint));
    itemButtons->addStretch();
    itemsLayout->addLayout(itemButtons);
    buildItemFrame(itemsLayout);
    auto* titles = new QWidget;
    titles->setObjectName(u"tabTitles"_s);
    new QVBoxLayout(titles);
    // The pages are addressed elsewhere by kHeaderTab, kItemsTab, kNotesTab and kTitlesTab, so the
    // order of these calls must agree with those constants.
    m_tabs->addTab(m_header, u"Cabeçalho"_s);
    m_tabs->addTab(items, u"Itens"_s);
    m_tabs->addTab(m_notes, u"Observações | Cancelamento | Totais"_s);
    m_tabs->addTab(titles, u"Títulos"_s);
    layout->addWidget(m_tabs);

    // A total the items give takes no typing: the header's save would drop it, and the totals,
    // titles and file go by the stored items alone.
    for (const QString& name : workedOutTotalBoxes())
        findChild<QLineEdit*>(name)->setReadOnly(true);
    connectHeader();
    buildPanels();
    connectPanels();
    connectItemFrame();
    connectItemOrders();
    // The tag is the one cmd_Busca_entidade passes when it opens the partner search; the two must
    // be equal for the chosen partner to come back to this window.
    common::searchProtocol(common::SearchKind::Partner).registerReceiver(kSearchTag, this, [this](qint64 id) { RECEBE_ID_BUSCA(id); });
    Form_Load();
}

// Defaulted here, where InvoiceBrowseSet is a complete type, as deleting it through the unique_ptr
// requires.
Form_FATURAMENTO::~Form_FATURAMENTO() = default;

void Form_FATURAMENTO::buildItemFrame(QVBoxLayout* itemsLayout)
{
    m_items = new InvoiceItemFrame(common::lookupDatabase());
    itemsLayout->addWidget(m_items);
}

void Form_FATURAMENTO::connectItemFrame()
{
    connect(button(u"cmd_AdicionarItens"_s), &QPushButton::clicked, m_items, &InvoiceItemFrame::cmd_AdicionarItens_Click);
    connect(button(u"cmd_SalvarItem"_s), &QPushButton::clicked, m_items, [this] {
        // The order boxes over the entry and the entry's own boxes, as leaving them works them out.
        if (platform::workOutBeforeSave(findChild<QWidget*>(u"tabItems"_s)))
            m_items->cmd_SalvarItem_Click();
    });
    // ID_CLIENTE is read when the signal fires, not when the connection is made, so whoever emits
    // invoiceLoaded must have set the customer first.
    connect(this, &Form_FATURAMENTO::invoiceLoaded, m_items, [this](qint64 id) { m_items->setInvoice(id, ID_CLIENTE); });
    connect(this, &Form_FATURAMENTO::itemListRequested, m_items, &InvoiceItemFrame::CARREGA_LISTVIEW_ITENS_NOTA);
    connect(button(u"cmd_excluir_item"_s), &QPushButton::clicked, m_items, &InvoiceItemFrame::cmd_excluir_item_Click);
    connect(m_items, &InvoiceItemFrame::headerReloadRequested, this, &Form_FATURAMENTO::followStored);
    // While an item is open the user stays on the item page.
    connect(m_items, &InvoiceItemFrame::frameOpened, this, [this](bool open) {
        // Closing the entry enables both pages again without asking what state they were in. Code
        // that wants them locked, as prepareBlankInvoice does, must therefore lock them after the
        // entry is closed.
        for (int tab : { kHeaderTab, kNotesTab })
            m_tabs->setTabEnabled(tab, !open);
        // An item closed was saved or dropped with its own buttons.
        if (!open)
            markSaved(m_items);
    });
}

QWidget* Form_FATURAMENTO::buildControls()
{
    auto* frame = new QWidget;
    frame->setObjectName(u"frame_Controles"_s);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    auto* byModel = makeInvoiceButton(u"cmd_NovoRegistro_Modelo"_s, u"ADICIONAR - POR MODELO"_s);
    row->addWidget(byModel);
    row->addWidget(new QLabel(u"Modelos de Cabeçalho de NFe"_s));
    auto* models = makeInvoiceCombo(u"cbo_Modelo_NFe"_s);
    // It chooses the model the next invoice starts from; no save stores it.
    platform::holdsNoWork(models);
    models->setMinimumContentsLength(18);
    // A model's name is long ("VENDA DENTRO DO ESTADO - DEMONSTRACAO"): the combo takes the
    // row's spare width rather than cut it.
    row->addWidget(models, 1);
    const std::pair<QString, QString> buttons[] = { { u"cmd_nf_anterior"_s, u"ANTERIOR"_s }, { u"cmd_nf_proxima"_s, u"PRÓXIMA"_s },
        { u"cmd_NovoRegistro"_s, u"ADICIONAR"_s }, { u"cmd_Excluir_Entidade"_s, u"EXCLUIR"_s }, { u"cmd_Editar_NF"_s, u"EDITAR"_s },
        { u"cmd_pesquisa_NF"_s, u"PESQUISAR NOTA FISCAL"_s } };
    for (const auto& [name, hint] : buttons)
        row->addWidget(makeInvoiceButton(name, hint));
    // Connected on the spot; most of the other buttons of this row are found by name in
    // connectHeader.
    connect(byModel, &QPushButton::clicked, this, &Form_FATURAMENTO::CRIAR_NOVA_NFe_POR_MODELO_PARAMETRIZADO);
    return frame;
}

QWidget* Form_FATURAMENTO::buildSearch()
{
    m_search = new QWidget;
    m_search->setObjectName(u"frm_pesquisa_NFe"_s);
    // The number searched for only opens an invoice: no work of a save.
    platform::holdsNoWork(m_search);
    auto* row = new QHBoxLayout(m_search);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(u"Pesquisa   Nº NF"_s));
    m_searchText = makeInvoiceBox(u"txt_pesquisa_NFe"_s);
    row->addWidget(m_searchText);
    auto* ok = makeInvoiceButton(u"cmdOk1"_s, u"OK"_s);
    auto* cancel = makeInvoiceButton(u"cmdCancela1"_s, u"CANCELAR"_s);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    m_search->hide();
    connect(ok, &QPushButton::clicked, this, &Form_FATURAMENTO::cmdOk1_Click);
    // Cancel just hides the panel. The text left in it does no harm, since cmd_pesquisa_NF_Click
    // clears the box before showing it.
    connect(cancel, &QPushButton::clicked, m_search, &QWidget::hide);
    return m_search;
}

void Form_FATURAMENTO::connectHeader()
{
    connectHeaderChoices();

    // Pairs object names with slots. A button renamed where it is built must be renamed here too,
    // as the match is made at run time and the compiler cannot check it.
    const std::pair<const char*, void (Form_FATURAMENTO::*)()> buttons[] = {
        { "cmd_nf_proxima", &Form_FATURAMENTO::cmd_nf_proxima_Click },
        { "cmd_nf_anterior", &Form_FATURAMENTO::cmd_nf_anterior_Click },
        { "cmd_NovoRegistro", &Form_FATURAMENTO::cmd_NovoRegistro_Click },
        { "cmd_Editar_NF", &Form_FATURAMENTO::cmd_Editar_NF_Click },
        { "cmd_pesquisa_NF", &Form_FATURAMENTO::cmd_pesquisa_NF_Click },
        { "cmd_SalvarNF", &Form_FATURAMENTO::cmd_SalvarNF_Click },
        { "cmd_SalvarNF_2", &Form_FATURAMENTO::cmd_SalvarNF_2_Click },
        { "cmd_add_termo_fiscal", &Form_FATURAMENTO::cmd_add_termo_fiscal_Click },
    };
    for (const auto& [name, handler] : buttons)
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    connect(
        button(u"cmd_Busca_entidade"_s), &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(kSearchTag, window()); });
    // Invoices are cancelled, never deleted: the button does nothing.
}

void Form_FATURAMENTO::Form_Load()
{
    // One step for the whole group: if a list fails to load, those after it stay unloaded, and the
    // window goes on with the invoice below.
    guarded([this] {
        common::CARREGA_COMBO_ENTIDADES(*combo(u"cbo_Transportadora"_s), common::kRazaoSocial, common::kFornecedores);
        common::CARREGA_COMBO_FORMA_PGTO(*combo(u"cbo_FormaPgto"_s));
        common::CARREGA_COMBO_ESTADOS(*combo(u"cbo_UF_Placa"_s));
        common::CARREGA_COMBO_TERMOS_FISCAIS(*combo(u"cbo_TermoFiscal"_s));
        common::CARREGA_COMBO_NATUREZA_OPERACAO(*combo(u"cbo_Natureza_Operacao"_s));
        common::CARREGA_COMBO_ENTIDADES_MARKETPLACE(*combo(u"cbo_MarketPlace"_s));
        platform::ComboBox* models = combo(u"cbo_Modelo_NFe"_s);
        models->clear();
        InvoiceFromModel fromModel(common::lookupDatabase(), common::lookupCompany());
        models->addItems(fromModel.modelNames());
        models->setEditText(fromModel.defaultModelName());
    });
    m_header->LOAD_COMBO_SEM_DADOS_NO_BANCO();
    setFields(false);
    // 0 opens the browse set for the whole company; openSingleInvoice passes a key instead to
    // narrow it to one invoice.
    guarded([this] { m_browse->ABRE_NOTA(0); });
    CARREGA_NOTA(m_browse->currentId());
    emit itemListRequested(ID_NF_Saida);
    // Nothing is open for change yet. Save is enabled again by cmd_Editar_NF_Click or by starting
    // a new invoice.
    button(u"cmd_SalvarNF"_s)->setEnabled(false);
    m_tabs->setCurrentIndex(kHeaderTab);
}

// The MDI frame is not there yet while the constructor runs, so its signal is connected at the
// first show inside one. Later shows come through here as well, and the flag stops a second
// connection that would run Form_Activate twice per activation.
void Form_FATURAMENTO::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !m_activationConnected) {
        m_activationConnected = true;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, &Form_FATURAMENTO::Form_Activate);
    }
}

// Covers the form shown as a window of its own. Inside an MDI frame isWindow() is false, so this
// path and the frame's signal do not both fire.
void Form_FATURAMENTO::changeEvent(QEvent* event)
{
    platform::FormBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        Form_Activate();
}

void Form_FATURAMENTO::Form_Activate()
{
    // The item entry's ICMS codes follow the company's tax regime, which may have changed.
    guarded([this] { ID_CRT_ITEM_NF = common::RETORNA_CRT_EMPRESA_LOGADA(common::currentSession().login.ID_ENTIDADE_EMPRESA_LOGADA); });
}

// F2 starts a new invoice from whichever watched widget has the key press, provided it belongs to
// the same top-level window, which leaves out a separate dialog. isWidgetType() has to come before
// the cast to QWidget. Returning true consumes the key.
bool Form_FATURAMENTO::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == window()) {
        cmd_NovoRegistro_Click();
        return true;
    }
    return platform::FormBase::eventFilter(watched, event);
}

// True for an invoice opened for change or a stored item being edited. A new invoice not yet saved
// does not count, because Alterando stays false for it; hasUnsavedChanges covers that case.
bool Form_FATURAMENTO::changeInProgress() const
{
    return Alterando || m_items->editingStoredItem();
}

// A change in progress refuses the close outright, and the base class, with its own handling, is
// not reached.
void Form_FATURAMENTO::closeEvent(QCloseEvent* event)
{
    if (changeInProgress()) {
        event->ignore();
        platform::tell(u"Antes de Sair, Salve a Alteração em Andamento."_s, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    platform::FormBase::closeEvent(event);
}

// Reports nothing while changeInProgress() holds, since closeEvent already answers that case with
// its own message.
bool Form_FATURAMENTO::hasUnsavedChanges() const
{
    return !changeInProgress() && FormBase::hasUnsavedChanges();
}

// Gives a text for one case: the invoice a model created and stored without a customer, while it
// is still open for change. With number 1025 both %1 places read 1025, as arg() replaces every
// occurrence of the same marker.
QString Form_FATURAMENTO::keptWhenDiscarded() const
{
    if (!Alterando || ID_NF_Saida <= 0 || m_numberStoredWithoutCustomer.isEmpty())
        return {};
    return u"A Nota Fiscal %1 já está gravada sem cliente: ela continua gravada e o número %1 continua usado."_s.arg(
        m_numberStoredWithoutCustomer);
}

// Drops the state and leaves the controls alone. Callers that stay in the window must lock the
// fields themselves.
void Form_FATURAMENTO::discardEdit()
{
    Alterando = false;
    if (m_items->editingStoredItem())
        m_items->closeEntry();
}

// Rereads the whole set first, because an invoice just stored is not in the old one. The result of
// findId can be ignored: the invoice is loaded by its key even if the set does not hold it, and
// the position matters just for stepping.
void Form_FATURAMENTO::showInvoice(qint64 id)
{
    guarded([this, id] {
        m_browse->ABRE_NOTA(0);
        (void)m_browse->findId(id);
    });
    CARREGA_NOTA(id);
    emit itemListRequested(ID_NF_Saida);
    markSaved();
}

void Form_FATURAMENTO::openSingleInvoice(qint64 id)
{
    guarded([this, id] { m_browse->ABRE_NOTA(id); });
    // The set now holds a single invoice, so there is nowhere to step to.
    enable({ u"cmd_nf_anterior"_s, u"cmd_nf_proxima"_s }, false);
    CARREGA_NOTA(m_browse->currentId());
    // A stored invoice shown has all its pages, though a new one was being started.
    if (ID_NF_Saida > 0)
        setTabsUnlocked(true);
    emit itemListRequested(ID_NF_Saida);
}

void Form_FATURAMENTO::setFields(bool enabled)
{
    enable(fieldNames(), enabled);
    // Cancelling stays off whichever way the group is switched, so that enabling the fields does
    // not offer it by accident.
    button(u"Cmd_CancelarNFe"_s)->setEnabled(false);
}

void Form_FATURAMENTO::setMainButtons(bool enabled)
{
    enable(mainButtons(), enabled);
    button(u"Cmd_CancelarNFe"_s)->setEnabled(false);
}

// The header page is left out: it is where a new invoice is filled in, while the other three are
// held back until there is a stored invoice.
void Form_FATURAMENTO::setTabsUnlocked(bool unlocked)
{
    for (int tab : { kItemsTab, kNotesTab, kTitlesTab })
        m_tabs->setTabEnabled(tab, unlocked);
}

// A cancelled invoice shows the cancelled mark alone, even if it was also returned. For one that
// was returned but not cancelled, cmd_HabilitarCancelamento is left as it was.
void Form_FATURAMENTO::VERIFICA_SITUACAO_NOTA()
{
    const bool locked = Cancelada || Devolucao;
    control(u"Shape_Cancelada"_s)->setVisible(Cancelada);
    control(u"Shape_RetornoDevolucao"_s)->setVisible(!Cancelada && Devolucao);
    if (!locked) {
        enable(stateButtons(), true);
        enable({ u"cmd_HabilitarCancelamento"_s }, true);
        return;
    }
    if (Cancelada)
        enable({ u"cmd_HabilitarCancelamento"_s }, false);
    enable(stateButtons(), false);
    enable({ u"Cmd_CancelarNFe"_s }, false);
}

void Form_FATURAMENTO::CHK_BOTOES_BASEADO_NA_HORA()
{
    // A returned invoice keeps its item buttons locked, as the state check left them.
    enable(itemButtons(), !(Cancelada || Devolucao));
}

// Must be called before the caller changes any state: false means the user stays, and the window
// has to be as it was. True means the work was settled or there was none.
bool Form_FATURAMENTO::mayLeaveShownInvoice()
{
    // Looking for work settles the clerk's move under way, before what it loads is shown.
    const bool work = platform::box_snapshot::holdsWork(this);
    if (work && !confirmLeavingUnsaved())
        return false;
    if (work) {
        // Let go: the header's change and an open item with it; the window browses again.
        if (Alterando) {
            setFields(false);
            setMainButtons(true);
        }
        // Comes after the test of Alterando above, because it clears that flag; the other way
        // round the fields would stay unlocked.
        discardEdit();
        if (m_items->isOpen())
            m_items->closeEntry();
    }
    // What takes the invoice's place is loaded, not typed: leaving compares with it.
    markSaved();
    return true;
}

void Form_FATURAMENTO::cmd_nf_proxima_Click()
{
    // At the most recent invoice the step stays where it is: nothing is left.
    if (m_browse->position() > 0 && !mayLeaveShownInvoice())
        return;
    if (m_browse->stepToHigher())
        CARREGA_NOTA(m_browse->currentId());
    emit itemListRequested(ID_NF_Saida);
    // Runs after the load, so the item buttons follow the flags of the invoice now shown.
    CHK_BOTOES_BASEADO_NA_HORA();
}

void Form_FATURAMENTO::cmd_nf_anterior_Click()
{
    // Position 0 is the highest number. With five invoices the lowest is at position 4, where 4 <
    // 4 is false: no question is asked, since the step goes nowhere.
    if (m_browse->position() < m_browse->size() - 1 && !mayLeaveShownInvoice())
        return;
    if (m_browse->stepToLower())
        CARREGA_NOTA(m_browse->currentId());
    emit itemListRequested(ID_NF_Saida);
    CHK_BOTOES_BASEADO_NA_HORA();
}

void Form_FATURAMENTO::cmd_pesquisa_NF_Click()
{
    m_searchText->clear();
    m_search->show();
    m_searchText->setFocus();
}

void Form_FATURAMENTO::cmdOk1_Click()
{
    // At most 18 digits, so toLongLong cannot overflow: 999999999999999999 is below the 64-bit
    // limit of 9223372036854775807. The text is tested before mayLeaveShownInvoice, so an unusable
    // entry does not make the user decide about unsaved work.
    static const QRegularExpression digits(u"^\\d{1,18}$"_s);
    const QString typed = m_searchText->text().trimmed();
    if (!digits.match(typed).hasMatch() || !mayLeaveShownInvoice())
        return;
    bool found = false;
    if (!guarded([&] {
            m_browse->ABRE_NOTA(0);
            found = m_browse->findNumber(typed.toLongLong());
        }))
        return;
    if (!found)
        platform::tell(u"Nota Fiscal não encontrada"_s, u"ERRO"_s, platform::MessageIcon::Critical);
    // Also runs when the number was not found: the set has been reread, and the window shows the
    // invoice it stands on.
    CARREGA_NOTA(m_browse->currentId());
    emit itemListRequested(ID_NF_Saida);
    m_searchText->clear();
    m_search->hide();
}

void Form_FATURAMENTO::cmd_Editar_NF_Click()
{
    // From here a save updates ID_NF_Saida instead of storing a new invoice.
    Alterando = true;
    setFields(true);
    setMainButtons(false);
    button(u"cmd_SalvarNF"_s)->setEnabled(true);
}

// Texts are copied from the controls through the binding table, which pairs an object name with a
// member of InvoiceHeader. The references come from this window's own id fields, because a control
// shows a name and not the key behind it.
InvoiceHeader Form_FATURAMENTO::readHeader() const
{
    InvoiceHeader header;
    for (const Binding& binding : headerBindings())
        header.*binding.member = platform::shownText(control(QString::fromLatin1(binding.objectName)));
    header.ID_FORMA_PGTO = ID_FORMA_PGTO_NF;
    header.ID_ENTIDADE_CLIENTE = ID_CLIENTE;
    header.ID_ENTIDADE_END = ID_ENTIDADE_END;
    header.ID_ENTIDADE_END_RETIRADA = ID_ENTIDADE_END_RETIRADA;
    header.ID_ENTIDADE_TRANSP = ID_TRANSPORTADORA;
    header.ID_TERMO_FISCAL = ID_TERMO_FISCAL_NF;
    header.CANCELADA = Cancelada;
    header.DEVOLUCAO = Devolucao;
    header.ID_MODELO_NFe = ID_MODELO_NF;
    header.ID_ENTIDADE_MARKETPLACE = ID_MARKETPLACE;
    // A proposal belongs to a new invoice. With 1026 proposed, a new header carries 1026; an
    // invoice open for change carries 0 and proposes nothing.
    header.proposedNumber = Alterando ? 0 : m_proposedNumber;
    return header;
}

// Stops at the first failing check, so the missing state of a plate is reported once the required
// fields are filled. The caller must not save when this returns false.
bool Form_FATURAMENTO::headerRequiredFieldsFilled(const InvoiceHeader& header) const
{
    if (InvoiceHeaderRecord::requiredFieldsBlank(header)) {
        platform::tell(u"Campo(s) Obrigatório(s) em branco(s)"_s, u"ERRO"_s, platform::MessageIcon::Critical);
        platform::tell(InvoiceHeaderRecord::requiredFieldsMessage(header), u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
        return false;
    }
    if (InvoiceHeaderRecord::plateWithoutState(header)) {
        platform::tell(u"Campo obrigatório em branco"_s, u"ERRO"_s, platform::MessageIcon::Critical);
        platform::tell(u"Verifique o campo:\r\n- UF Placa"_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void Form_FATURAMENTO::cmd_SalvarNF_Click()
{
    // A state typed into "UF Placa" is picked as leaving the box picks it.
    if (!platform::workOutBeforeSave(m_header))
        return;
    // Read after the boxes are worked out, or the header would miss what that step just filled in.
    const InvoiceHeader header = readHeader();
    if (!headerRequiredFieldsFilled(header))
        return;
    // The key passed decides the kind of save: 0 stores a new invoice, ID_NF_Saida updates the one
    // shown. A refusal that is not stale returns with the fields still open, so the user can
    // correct them and save again.
    InvoiceSaveOutcome outcome;
    if (!guarded([&] {
            outcome = InvoiceHeaderRecord(common::lookupDatabase(), common::lookupCompany())
                          .SALVAR_NF(Alterando ? ID_NF_Saida : 0, header, common::AuditStamp::fromSession(), m_loaded);
        }))
        return;
    if (!outcome.stored()) {
        platform::tellError(outcome.refusal, u"ERRO"_s);
        // Another workstation got there first: the window shows what it left.
        if (outcome.stale) {
            Alterando = false;
            setFields(false);
            setMainButtons(true);
            showInvoice(ID_NF_Saida);
        }
        return;
    }
    ID_NF_Saida = outcome.id;
    Alterando = false;
    // The number has been used; a later header must not propose it again.
    m_proposedNumber = 0;
    setFields(false);
    setTabsUnlocked(true);
    setMainButtons(true);
    button(u"cmd_SalvarNF"_s)->setEnabled(false);
    platform::tell(u"Salvo com Sucesso!"_s, u"SALVANDO"_s, platform::MessageIcon::Information);
    // Shows the invoice as stored rather than as typed, and makes that the state later changes are
    // compared with.
    showInvoice(ID_NF_Saida);
}

void Form_FATURAMENTO::cmd_SalvarNF_2_Click()
{
    // Open for change only for this save: a refused save leaves the invoice as it was.
    const bool wasOpenForChange = Alterando;
    // Makes the save below an update of the shown invoice; with the flag off it would store a
    // second one.
    Alterando = true;
    cmd_SalvarNF_Click();
    // Matters after a refused save. If the invoice was open for change it stays open; otherwise
    // the flag goes back to false. After a successful save it is already false.
    if (!wasOpenForChange)
        Alterando = false;
    m_tabs->setCurrentIndex(kNotesTab);
}

// Reserves nothing. Two workstations may be shown the same number, and the unique index on company
// and number then lets one of them store it.
void Form_FATURAMENTO::GERA_NOVO_COD_NF()
{
    guarded([this] {
        m_proposedNumber = InvoiceNumbering(common::lookupDatabase(), common::lookupCompany()).GERA_NOVO_COD_NF();
        setControlText(control(u"txt_NFe"_s), QString::number(m_proposedNumber));
    });
}

// Steps 1 to 7 of a new invoice: cleared, unlocked, numbered and dated, nothing stored.
void Form_FATURAMENTO::prepareBlankInvoice()
{
    control(u"Shape_Cancelada"_s)->hide();
    control(u"Shape_RetornoDevolucao"_s)->hide();
    Alterando = false;
    LIMPA_TEXT_NOTA_FISCAL_SAIDA();
    ID_NF_Saida = 0;
    // Sent after the boxes are cleared and with key 0, so the item frame lets go of the invoice
    // shown before.
    emit invoiceLoaded(0);
    setFields(true);
    setTabsUnlocked(false);
    GERA_NOVO_COD_NF();
    // The date comes from the session, but the time from this machine's clock, so the two can
    // disagree around midnight.
    const QString today = common::currentSession().dataServidorText();
    const QString now = platform::formatTime(QTime::currentTime());
    for (const auto& [name, text] : { std::pair { u"txt_DataEmisao"_s, today }, std::pair { u"txt_DataSaida"_s, today },
             std::pair { u"txt_HrEmissao"_s, now }, std::pair { u"txt_HrSaida"_s, now } })
        setControlText(control(name), text);
}

void Form_FATURAMENTO::cmd_NovoRegistro_Click()
{
    // Checked before mayLeaveShownInvoice, so that nobody gives up unsaved work for an invoice
    // that cannot be started.
    if (common::lookupCompany() == 0) {
        platform::tell(u"Nenhuma Empresa Selecionada. Refaça o LOGIN"_s, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    if (!mayLeaveShownInvoice())
        return;
    ID_MODELO_NF = 0;
    prepareBlankInvoice();
    button(u"cmd_SalvarNF"_s)->setEnabled(true);
    m_tabs->setCurrentIndex(kHeaderTab);
    control(u"cbo_serie"_s)->setFocus();
}

void Form_FATURAMENTO::CRIAR_NOVA_NFe_POR_MODELO_PARAMETRIZADO()
{
    // Remembered so that a user who decides to stay keeps the shown invoice's own model, which a
    // later save would write back.
    const qint64 shownModel = ID_MODELO_NF;
    ID_MODELO_NF = 0;
    guarded([this] {
        ID_MODELO_NF
            = InvoiceFromModel(common::lookupDatabase(), common::lookupCompany()).modelId(combo(u"cbo_Modelo_NFe"_s)->currentText());
    });
    if (ID_MODELO_NF == 0) {
        platform::tell(kModelNotFound, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    if (common::lookupCompany() == 0) {
        platform::tell(u"Nenhuma Empresa Selecionada. Refaça o LOGIN"_s, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    // Held in a local variable because prepareBlankInvoice clears the window; the field is set
    // again afterwards, before readHeader reads it.
    const qint64 model = ID_MODELO_NF;
    if (!mayLeaveShownInvoice()) {
        ID_MODELO_NF = shownModel;
        return;
    }
    prepareBlankInvoice();
    ID_MODELO_NF = model;
    button(u"cmd_SalvarNF"_s)->setEnabled(true);
    InvoiceSaveOutcome outcome;
    if (!guarded([&] {
            outcome = InvoiceFromModel(common::lookupDatabase(), common::lookupCompany())
                          .create(model, readHeader(), common::AuditStamp::fromSession());
        }))
        return;
    // After a refusal the blank invoice stays on screen with its fields and save button enabled,
    // so it can still be filled in by hand.
    if (!outcome.stored()) {
        platform::tellError(outcome.refusal, u"ERRO"_s);
        return;
    }
    m_proposedNumber = 0;
    setTabsUnlocked(true);
    // Has to come before the lines that open the invoice for change. The next save then updates
    // the row just stored, as Alterando is true and the key is that of the shown invoice.
    showInvoice(outcome.id);
    // Stored without a customer: open for change until the header is saved once more.
    Alterando = true;
    setFields(true);
    setMainButtons(false);
    button(u"cmd_SalvarNF"_s)->setEnabled(true);
    m_tabs->setCurrentIndex(kHeaderTab);
    // The customer is what the stored invoice still lacks, so the focus goes to its search button.
    control(u"cmd_Busca_entidade"_s)->setFocus();
}

} // namespace invoicing
