/*
 * Runs the partner register as one window with two faces, a searchable list and a record with
 * address, contact and notes tabs, swapped by setListFace. m_COD_ENTIDADE holds the key picked in
 * the list or returned by a save, and m_Alterando says whether a save rewrites that row or inserts
 * one. A save finishes the document check, builds a PartnerRecord from the fields, writes it
 * through PartnerRepository and reads it back. m_loadedPartner, taken at the load, goes along so
 * that a row changed elsewhere meanwhile is refused.
 */
#include "partners/ui/Form_ENTIDADE.h"

#include "common/ui/SessionWindowSupport.h"
#include "partners/PartnerChecks.h"
#include "partners/PartnerRepository.h"
#include "partners/ui/PartnerAddressTab.h"
#include "partners/ui/PartnerContactTab.h"
#include "partners/ui/PartnerRecordFields.h"
#include "partners/ui/PartnersWindows.h"
#include "partners/WebFillIn.h"
#include "platform/widgets/ActionButton.h"

#include "common/DocumentChecks.h"
#include "common/RegisterChecks.h"
#include "common/SearchCallbackProtocol.h"
#include "common/TextRoutines.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "common/Session.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace partners {

using namespace Qt::StringLiterals;

namespace {

using common::window_support::database;

platform::DialogAnswer ask(const QString& text, const QString& title)
{
    return platform::askYesNo(text, title);
}

} // namespace

// Builds the widgets and sets the list face before connecting the signals. Combos and list rows
// are not loaded here but at the first showEvent.
Form_ENTIDADE::Form_ENTIDADE(QWidget* parent)
    : platform::FormBase(parent)
{
    setClosesOnEscape(true);
    setObjectName(u"Form_ENTIDADE"_s);
    setWindowTitle(u"Cadastro de Participantes"_s);
    resize(1008, 597);

    // The list face.
    m_framePesquisa = new QFrame;
    m_framePesquisa->setObjectName(u"frame_Pesquisa"_s);
    // The list face only looks at the partners: no work of a save.
    platform::holdsNoWork(m_framePesquisa);
    m_optRazaoSocial = new QRadioButton(u"Por Razão Social"_s);
    m_optRazaoSocial->setObjectName(u"opt_razaosocial"_s);
    m_optRazaoSocial->setChecked(true);
    m_optFantasia = new QRadioButton(u"Por Fantasia"_s);
    m_optFantasia->setObjectName(u"opt_fantasia"_s);
    m_optCnpj = new QRadioButton(u"Por CNPJ"_s);
    m_optCnpj->setObjectName(u"opt_cnpj"_s);
    m_pesquisa = new QLineEdit;
    m_pesquisa->setObjectName(u"txt_pesquisaentidade"_s);
    m_list = new platform::ListView;
    m_list->setObjectName(u"lstv_Entidades"_s);
    // CARREGA_LISTVIEW_ENTIDADES fills its rows by position, so a column added or moved here must
    // be added or moved there too.
    const std::pair<const char16_t*, int> columns[] = { { u"Id", 40 }, { u"Razão Social", 280 }, { u"Fantasia", 180 }, { u"CNPJ", 130 },
        { u"Cidade", 100 }, { u"Telefone", 100 }, { u"Email NFe", 160 } };
    for (const auto& [caption, width] : columns)
        m_list->addColumn(QString::fromUtf16(caption), width);
    auto* searchRow = new QHBoxLayout;
    for (QRadioButton* option : { m_optRazaoSocial, m_optFantasia, m_optCnpj })
        searchRow->addWidget(option);
    searchRow->addWidget(m_pesquisa, 1);
    auto* searchLayout = new QVBoxLayout(m_framePesquisa);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(m_list, 1);

    // The record face.
    m_record = new QWidget;
    m_fields = new PartnerRecordFields;
    m_fecharRegistro = platform::makeActionButton(nullptr, u"cmd_fechar_registro"_s, platform::ButtonAction::Back, u"VOLTAR"_s, platform::ButtonText::Shown);
    m_salvarEntidade = platform::makeSaveButton(nullptr, u"cmd_SalvarEntidade"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm, platform::ButtonText::Shown);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"SSTab1"_s);
    // The tab gets a function instead of a text, so it reads the IE as it stands in the box at the
    // moment it asks.
    m_addresses = new PartnerAddressTab([this] { return m_fields->ie(); });
    m_contacts = new PartnerContactTab;
    m_tabs->addTab(m_addresses, u"Endereços"_s);
    m_tabs->addTab(m_contacts, u"Contatos"_s);
    m_tabs->addTab(m_fields->notesPage(), u"Observações Comerciais"_s);
    auto* recordButtons = new QHBoxLayout;
    recordButtons->addStretch();
    recordButtons->addWidget(m_fecharRegistro);
    recordButtons->addWidget(m_salvarEntidade);
    auto* recordLayout = new QVBoxLayout(m_record);
    recordLayout->setContentsMargins(0, 0, 0, 0);
    recordLayout->addWidget(m_fields);
    recordLayout->addLayout(recordButtons);
    recordLayout->addWidget(m_tabs, 1);

    // The button strip.
    auto* strip = new QFrame;
    strip->setObjectName(u"frame_Controles"_s);
    m_qtdeListV = new QLineEdit;
    m_qtdeListV->setObjectName(u"txt_QtdeListV"_s);
    m_qtdeListV->setToolTip(u"REGISTROS A EXIBIR"_s);
    platform::holdsNoWork(m_qtdeListV); // how many rows the list shows
    m_atualizar = platform::makeActionButton(nullptr, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s, platform::ButtonText::Shown);
    m_ttRegistros = new QLineEdit;
    m_ttRegistros->setObjectName(u"txt_tt_Registros"_s);
    // Display only: Form_Activate writes the total here and reads it back to work out the row
    // limit.
    m_ttRegistros->setEnabled(false);
    m_excluir = platform::makeActionButton(nullptr, u"cmd_Excluir_Entidade"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s, platform::ButtonText::Shown);
    m_novo = platform::makeActionButton(nullptr, u"cmd_NovoRegistro"_s, platform::ButtonAction::Add, u"ADICIONAR"_s, platform::ButtonText::Shown);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->addWidget(new QLabel(u"Registros a Exibir:"_s));
    stripLayout->addWidget(m_qtdeListV);
    stripLayout->addWidget(m_atualizar);
    stripLayout->addWidget(new QLabel(u"Total de Registros:"_s));
    stripLayout->addWidget(m_ttRegistros);
    stripLayout->addStretch();
    stripLayout->addWidget(m_excluir);
    stripLayout->addWidget(m_novo);

    // The three parts were created without a parent; this layout makes them children of the
    // window, which then deletes them with itself.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_framePesquisa, 1);
    layout->addWidget(m_record, 1);
    layout->addWidget(strip);
    // Has to follow the creation of both faces and of the strip's buttons, since setListFace
    // touches them all.
    setListFace(true);
    m_fields->setCopyNameToTradeName(true);
    TRAVA_BOTOES_ENTIDADE();

    // The document check runs as the clerk leaves the box, and at the save over a number typed
    // and not checked yet; once for a number either way.
    auto* cnpjCheck = new platform::WorkedOut(m_fields->cnpjBox(), platform::WorkedOut::StaleOn::Typing, [this] { return txt_CNPJ_LostFocus(); });
    cnpjCheck->watch(m_fields->cnpjBox());
    // A number typed again is checked again, even the same one.
    connect(m_fields->cnpjBox(), &QLineEdit::textEdited, this, [this] { m_cnpjChecked.reset(); });
    // textChanged also fires for changes made by code, which txt_pesquisaentidade_Change counts on
    // when it removes apostrophes.
    connect(m_pesquisa, &QLineEdit::textChanged, this, &Form_ENTIDADE::txt_pesquisaentidade_Change);
    for (QRadioButton* option : { m_optRazaoSocial, m_optFantasia, m_optCnpj })
        connect(option, &QRadioButton::clicked, this, &Form_ENTIDADE::CARREGA_LISTVIEW_ENTIDADES);
    connect(m_atualizar, &QPushButton::clicked, this, &Form_ENTIDADE::CARREGA_LISTVIEW_ENTIDADES);
    connect(m_list, &QAbstractItemView::clicked, this, &Form_ENTIDADE::lstv_Entidades_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_ENTIDADE::lstv_Entidades_DblClick);
    connect(m_novo, &QPushButton::clicked, this, &Form_ENTIDADE::cmd_NovoRegistro_Click);
    connect(m_excluir, &QPushButton::clicked, this, &Form_ENTIDADE::cmd_Excluir_Entidade_Click);
    connect(m_fecharRegistro, &QPushButton::clicked, this, &Form_ENTIDADE::cmd_fechar_registro_Click);
    connect(m_salvarEntidade, &QPushButton::clicked, this, [this] { (void)cmd_SalvarEntidade_Click(); });
    // A save asked for from the notes page saves the whole partner by the same path as the confirm
    // button.
    connect(m_fields, &PartnerRecordFields::saveNotesClicked, this, [this] { (void)cmd_SalvarEntidade_Click(); });
    connect(m_addresses, &PartnerAddressTab::partnerButtonsEnabled, this, &Form_ENTIDADE::setPartnerButtonsEnabled);
    connect(m_contacts, &PartnerContactTab::partnerButtonsEnabled, this, &Form_ENTIDADE::setPartnerButtonsEnabled);
    // The partner's credit and debit accounts, picked in the account search.
    common::SearchCallbackProtocol& accounts = common::searchProtocol(common::SearchKind::Account);
    // One tag for each account box, so that the answer of the same search reaches the box it was
    // opened for.
    accounts.registerReceiver(u"Form_ENTIDADE"_s, this, [this](qint64 id) { RECEBE_ID_PESQUISA_PLANO_CONTAS(id); });
    accounts.registerReceiver(u"Form_ENTIDADE_Plus"_s, this, [this](qint64 id) { RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(id); });
}

// Loads the lists on the first show only; later shows keep what the window holds.
void Form_ENTIDADE::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (m_loaded)
        return;
    // Set before the loading, so that another show event arriving meanwhile does not load
    // everything twice.
    m_loaded = true;
    // Outside an MDI area the cast gives null and the window stays where it is.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        common::CENTRALIZA_FORM(frame->mdiArea(), this);
    m_addresses->loadReferenceLists();
    m_fields->loadCombos();
    // Goes before the list is read, because it fills the row limit the list query takes from
    // m_qtdeListV.
    Form_Activate();
    CARREGA_LISTVIEW_ENTIDADES();
}

// ActivationChange comes on gaining and on losing activation; isActiveWindow lets only the gain
// through, and m_loaded holds it back until the first show.
void Form_ENTIDADE::changeEvent(QEvent* event)
{
    platform::FormBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded)
        Form_Activate();
}

// Counts the live partners again and rewrites both boxes, so a row limit typed by the user lasts
// until the window is next activated.
void Form_ENTIDADE::Form_Activate()
{
    m_ttRegistros->clear();
    m_ttRegistros->setText(MOSTRAR_QTDE_REGISTROS());
    // With 250 partners the limit becomes 30, with 12 it becomes 12. A failed count gives the
    // empty text, which converts to 0 and leaves both boxes empty.
    const qint64 count = m_ttRegistros->text().toLongLong();
    m_qtdeListV->setText(count > 30 ? u"30"_s : m_ttRegistros->text());
}

QString Form_ENTIDADE::MOSTRAR_QTDE_REGISTROS()
{
    try {
        return QString::number(PartnerRepository(database()).countLive());
    } catch (const platform::DatabaseError&) {
        // Empty rather than "0", so that a failed count does not look like an empty register.
        return {};
    }
}

// Reads the list again from the stored search text, the chosen option and the row limit. Matching
// is at the start of the column, but as wildcards are kept, typing "%SILVA" also finds the name
// further in.
void Form_ENTIDADE::CARREGA_LISTVIEW_ENTIDADES()
{
    m_list->clear();
    PartnerListQuery query;
    query.text = m_Pesquisa_Entidae;
    query.limit = common::rowLimit(m_qtdeListV->text());
    // This window has always let "%" and "_" act as wildcards.
    query.wildcards = common::Wildcards::Kept;
    // With neither of these two checked the query keeps its default column, RazaoSocial.
    if (m_optFantasia->isChecked())
        query.column = PartnerSearchColumn::Fantasia;
    else if (m_optCnpj->isChecked())
        query.column = PartnerSearchColumn::Cnpj;
    try {
        const std::vector<PartnerListRow> partners = PartnerRepository(database()).list(query);
        std::vector<platform::ListRow> rows;
        rows.reserve(partners.size());
        for (const PartnerListRow& p : partners) {
            // The key goes in twice, as the row's key for currentKey and as the text of the first
            // column. PartnerListRow has no city, so an empty text holds that place and keeps the
            // phone under its own caption.
            rows.push_back(platform::ListRow::of(
                p.id, { QString::number(p.id), p.razaoSocial, p.fantasia, documentForList(p.cnpj), QString(), p.telefone, p.emailNfe }));
        }
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError&) {
        // A list that cannot be read stays empty; the window stays usable.
    }
}

void Form_ENTIDADE::txt_pesquisaentidade_Change(const QString& text)
{
    if (common::removeApostrophes(m_pesquisa))
        return; // comes back here with the cleaned text
    m_Pesquisa_Entidae = text;
    CARREGA_LISTVIEW_ENTIDADES();
}

void Form_ENTIDADE::lstv_Entidades_Click()
{
    // A key of 0 means no partner is selected; opening and deleting both stop on it.
    m_COD_ENTIDADE = m_list->currentKey();
}

void Form_ENTIDADE::lstv_Entidades_DblClick()
{
    // Takes the key itself, so that opening does not depend on a separate click having been
    // handled first.
    lstv_Entidades_Click();
    if (m_COD_ENTIDADE == 0)
        return;
    // Set before TRAVA_BOTOES_ENTIDADE, which reads it, and before a save can choose between
    // insert and rewrite.
    m_Alterando = true;
    m_fields->setCopyNameToTradeName(false);
    // Cleared before the load, so that a failed read leaves empty boxes and not the previous
    // partner under the new key.
    LIMPA_TEXT_ENTIDADE();
    CARREGA_ENTIDADES_EDITANDO();
    // Nothing of the partner shown before may stay in the tabs.
    m_addresses->setPartner(0);
    m_contacts->setPartner(0);
    m_addresses->setPartner(m_COD_ENTIDADE);
    m_contacts->setPartner(m_COD_ENTIDADE);
    // Comes after the loading because it ends in markSaved: what the window holds at that moment
    // is the state counted as saved.
    setListFace(false);
    TRAVA_BOTOES_ENTIDADE();
}

void Form_ENTIDADE::cmd_NovoRegistro_Click()
{
    // Key 0 with m_Alterando false makes the next save insert a row.
    m_COD_ENTIDADE = 0;
    m_Alterando = false;
    m_fields->setCopyNameToTradeName(true);
    LIMPA_TEXT_ENTIDADE();
    LIMPA_LISTVIEW_ENTIDADE();
    // Locks addresses, contacts and notes, which need a stored partner; the first successful save
    // opens them.
    TRAVA_BOTOES_ENTIDADE();
    setListFace(false);
    m_tabs->setCurrentIndex(0);
}

void Form_ENTIDADE::cmd_fechar_registro_Click()
{
    LIMPA_TEXT_ENTIDADE();
    m_Alterando = false;
    m_fields->setCopyNameToTradeName(true);
    CARREGA_LISTVIEW_ENTIDADES();
    // Carriers are read again here and after a delete, because the partners may have changed since
    // the combo was filled.
    m_fields->reloadCarriers();
    setListFace(true);
    m_addresses->hideFrame();
    m_contacts->hideFrame();
    // The postcode left by a CNPJ lookup belongs to the partner being closed and must not turn up
    // in the next one's address.
    m_addresses->clearRegistryPostcode();
}

void Form_ENTIDADE::setListFace(bool list)
{
    m_framePesquisa->setVisible(list);
    m_record->setVisible(!list);
    // The strip stays visible under both faces, so its buttons are disabled while a record is open
    // instead of being hidden with the list.
    for (QPushButton* button : { m_novo, m_excluir, m_atualizar })
        button->setEnabled(list);
    common::fitSubWindow(this);
    // The partner opens loaded, or cleared for a new one, and closes dropped.
    markSaved();
}

// Called by signals of the address and contact tabs. Both buttons change together, so while a tab
// holds them off the record can be neither confirmed nor left through them.
void Form_ENTIDADE::setPartnerButtonsEnabled(bool enabled)
{
    m_fecharRegistro->setEnabled(enabled);
    m_salvarEntidade->setEnabled(enabled);
}

void Form_ENTIDADE::LIMPA_TEXT_ENTIDADE()
{
    m_fields->clear();
    // Clearing by code emits no textEdited, so the reset connected in the constructor does not run
    // and the checked number is dropped here.
    m_cnpjChecked.reset();
}

void Form_ENTIDADE::LIMPA_LISTVIEW_ENTIDADE()
{
    m_addresses->setPartner(0);
    m_contacts->setPartner(0);
}

// Follows m_Alterando, so the flag has to be set before the call.
void Form_ENTIDADE::TRAVA_BOTOES_ENTIDADE()
{
    m_addresses->setButtonsEnabled(m_Alterando);
    m_contacts->setButtonsEnabled(m_Alterando);
    m_fields->setNotesEnabled(m_Alterando);
}

void Form_ENTIDADE::CARREGA_ENTIDADES_EDITANDO()
{
    if (m_COD_ENTIDADE == 0)
        return;
    try {
        if (const auto partner = PartnerRepository(database()).loadForEdit(m_COD_ENTIDADE)) {
            // The record shown and the state a save compares come from the same load. Taking them
            // from two reads could hide a change made in between.
            m_fields->showRecord(partner->record);
            m_loadedPartner = partner->loaded;
            // A number loaded and left as it was has nothing new to check.
            m_cnpjChecked = m_fields->cnpjBox()->text();
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar o participante."_s, error.userText());
    }
}

// Returns true only once the row is written. Each earlier stop, whether a failed check, a missing
// record, a refusal or a database error, returns false, and all but a refusal leave the typed text
// in place.
bool Form_ENTIDADE::cmd_SalvarEntidade_Click()
{
    // Runs txt_CNPJ_LostFocus if the number was typed and not checked yet; a check that answers
    // false ends the save here.
    if (!platform::workOutBeforeSave(m_fields))
        return false;
    QString problem = m_fields->saveProblem();
    if (!problem.isEmpty()) {
        platform::tell(problem, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        return false;
    }
    std::optional<PartnerRecord> record;
    try {
        // Building the record can itself raise a DatabaseError, hence its own catch. Without an
        // error but with no record, the reason is in problem.
        record = m_fields->record(&problem);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O participante NÃO foi salvo."_s, error.userText());
        return false;
    }
    if (!record) {
        platform::tell(problem, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        return false;
    }
    qint64 key = 0;
    try {
        // m_Alterando decides, not the key: m_COD_ENTIDADE may still hold a partner opened
        // earlier, so a new record passes 0 explicitly.
        key = PartnerRepository(database()).save(m_Alterando ? m_COD_ENTIDADE : 0, *record, common::AuditStamp::fromSession(), m_loadedPartner);
    } catch (const common::DocumentRefused& refused) {
        // Another workstation got there first: the window shows what it left.
        platform::tellError(refused.message());
        markSaved(m_fields);
        LIMPA_TEXT_ENTIDADE();
        // Loading again also renews m_loadedPartner, so the next save compares with the row as it
        // is now and, if the partner is still live, is not refused for the same change. What was
        // typed is replaced.
        CARREGA_ENTIDADES_EDITANDO();
        CARREGA_LISTVIEW_ENTIDADES();
        reloadPartnerSearch();
        return false;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O participante NÃO foi salvo."_s, error.userText());
        return false;
    }
    // From here on the window edits the row just written, so confirming again rewrites it and does
    // not insert a second partner.
    m_COD_ENTIDADE = key;
    m_Alterando = true;
    // Names only the record fields, because the save wrote the partner and not an address or
    // contact still being edited in a tab.
    markSaved(m_fields);
    m_fields->setCopyNameToTradeName(false);
    LIMPA_TEXT_ENTIDADE();
    // Reading the row back gives m_loadedPartner the state after this save; with the old one the
    // window's own write would look like a change from another workstation.
    CARREGA_ENTIDADES_EDITANDO();
    platform::tell(u"Salvo com Sucesso"_s, u"SALVANDO"_s, platform::MessageIcon::Information);
    // For a partner saved for the first time this opens the tabs, and the next two calls give them
    // its key.
    TRAVA_BOTOES_ENTIDADE();
    m_addresses->setPartner(m_COD_ENTIDADE);
    m_contacts->setPartner(m_COD_ENTIDADE);
    reloadPartnerSearch();
    return true;
}

// Checks a number once, in three steps: duplicate, validity, then the offer to look it up. The
// result tells a waiting save whether to go on: false after a declined duplicate or an accepted
// lookup. An invalid number is only reported, since any text may be stored as the document.
bool Form_ENTIDADE::txt_CNPJ_LostFocus()
{
    QLineEdit* box = m_fields->cnpjBox();
    const QString number = box->text();
    // The dialogs below can take the focus from the box and start this check again; m_checkingCnpj
    // makes such a nested call return at once.
    if (number.isEmpty() || m_cnpjChecked == number || m_checkingCnpj)
        return true;
    m_checkingCnpj = true;
    // Runs on every way out, including the early return for an invalid number, and records what
    // the box holds by then.
    const auto done = qScopeGuard([this, box] {
        m_checkingCnpj = false;
        // An emptied box takes the same number again as new.
        m_cnpjChecked = box->text();
    });
    bool goOn = true;
    // Worked out before the duplicate question can empty the box, so an invalid number is still
    // reported after a declined duplicate.
    const DocumentKind kind = documentKind(number);
    try {
        // When editing, the partner's own key goes along so that its row can be told from a real
        // duplicate; a new partner passes 0.
        if (common::CNPJ_JA_CADASTRADO(database(), number, m_Alterando ? m_COD_ENTIDADE : 0)
            && ask(u"Esse CNPJ/CPF já foi cadastrado.\n\nDeseja mesmo assim cadastrar um CNPJ/CPF igual"_s, u"EXCLUINDO"_s)
                != platform::DialogAnswer::Yes) {
            box->clear();
            box->setFocus();
            goOn = false;
        }
    } catch (const platform::DatabaseError& error) {
        // A duplicate check that could not be made does not hold the clerk up: the remaining steps
        // follow and goOn stays true.
        platform::tellFailure(u"Não foi possível verificar se o CNPJ/CPF já foi cadastrado."_s, error.userText());
    }
    if (kind == DocumentKind::Invalid) {
        platform::tell(u"Esse CNPJ/CPF NÃO é Válido."_s, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        return goOn;
    }
    // An emptied box has nothing left to look up.
    if (kind == DocumentKind::Cnpj && !box->text().isEmpty()
        && ask(u"Deseja pesquisar as informações desse CNPJ na Internet ?"_s, u"CNPJ"_s) == platform::DialogAnswer::Yes) {
        CARREGAR_DADOS_PELO_CNPJ();
        // Set whether or not the lookup brought anything, so a save that started this check stops
        // and has to be asked for again.
        goOn = false;
    }
    return goOn;
}

void Form_ENTIDADE::CARREGAR_DADOS_PELO_CNPJ()
{
    const CnpjFillIn fill = CONSULTA_CNPJ_ENTIDADE(m_fields->cnpjBox()->text());
    if (fill.outcome != CnpjFillIn::Outcome::Filled) {
        platform::tell(fill.message, u"ERRO."_s, platform::MessageIcon::Critical);
        return;
    }
    // The fields get the whole answer, the address tab only postcode, number and complement,
    // because CnpjFillIn carries no street or city.
    m_fields->applyRegistry(fill);
    m_addresses->setRegistryAddress(fill.cep, fill.numero, fill.complemento);
}

// The company check comes before the question so that nobody is asked in vain; the delete
// checks again inside its own transaction.
void Form_ENTIDADE::cmd_Excluir_Entidade_Click()
{
    if (m_COD_ENTIDADE == 0)
        return;
    // Shared by the check before the question and by the outcome of the delete itself.
    const auto refuseCompany = [this] {
        platform::tell(u"Ação Bloqueada.\nEntidade Cadastrada como EMPRESA."_s, u"ERRO."_s, platform::MessageIcon::Critical);
    };
    try {
        if (common::ENTIDADE_E_EMPRESA(database(), m_COD_ENTIDADE)) {
            refuseCompany();
            return;
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível verificar se o participante é uma empresa. Nada foi excluído."_s, error.userText());
        return;
    }
    if (ask(u"Deseja realmente Excluir esse Participante?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    try {
        // A partner registered as a company while the question was open is caught here: the
        // refusal comes back as an outcome, not as an exception, and nothing was written.
        if (PartnerRepository(database()).softDelete(m_COD_ENTIDADE, common::AuditStamp::fromSession()) == PartnerDeleteOutcome::IsCompany) {
            refuseCompany();
            return;
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O participante NÃO foi excluído."_s, error.userText());
        return;
    }
    // The deleted partner has to leave three places: this list, the carrier choice and the partner
    // search.
    CARREGA_LISTVIEW_ENTIDADES();
    m_fields->reloadCarriers();
    reloadPartnerSearch();
}

// Called by the account search through the tag registered in the constructor; the fields take the
// picked account over.
void Form_ENTIDADE::RECEBE_ID_PESQUISA_PLANO_CONTAS(qint64 ID_BUSCA_PLANO_CONTAS)
{
    m_fields->RECEBE_ID_PESQUISA_PLANO_CONTAS(ID_BUSCA_PLANO_CONTAS);
}

void Form_ENTIDADE::RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(qint64 ID_BUSCA_PLANO_CONTAS)
{
    m_fields->RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(ID_BUSCA_PLANO_CONTAS);
}

// Follows each save, refused save and delete, so that the partner search does not go on showing
// old rows. window() is the top-level window, which for an MDI child is the one around the MDI
// area.
void Form_ENTIDADE::reloadPartnerSearch()
{
    CARREGA_LISTVIEW_ENTIDADES_PESQUISA(window());
}

} // namespace partners
