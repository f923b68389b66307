/*
 * Maintains the rows that tie a partner to accounting accounts, one set per company: the user
 * finds a partner, sees its rows, and adds, changes, deletes or prints them. Choice flows
 * downwards: the partner list sets m_idEntidade and fills the map list, and a click there sets
 * m_idMapa. Opening a row copies its key to m_editingKey, so the save does not depend on later
 * clicks. The entry panel is written by showEntry() and read by entry(), and a copy of its state
 * in m_shownEntry tells whether anything was changed. The companies are loaded at the first
 * showing, and the repository is built with them.
 */
#include "finance/ui/Form_Mapa_CContabil.h"

#include "common/LookupKinds.h"
#include "common/ui/SessionWindowSupport.h"
#include "finance/ui/Form_PlanoContas_PESQUISA.h"

#include "common/DocumentChecks.h"
#include "common/LookupRoutinesFinance.h"
#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/WindowRoutines.h"
#include "partners/PartnerRepository.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "common/Rights.h"
#include "common/ui/desk/Reports.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// Serves as the window's object name and as the tag of the account search. The constructor
// registers the receiver under it and cmd_Carregar_List_PlanoContas_Click opens the search with
// it; with two different tags the chosen account would not find its way back here.
const QString kAccountMapTag = u"Form_Mapa_CContabil"_s;
const QString kLoadFailure = u"Não foi possível carregar o item do mapa."_s;

using common::window_support::database;

// Unchooses an option of a pair, which a click alone cannot do.
void unchoose(QRadioButton* option)
{
    // Qt does not let the checked button of an exclusive group be unchecked, so the exclusion is
    // lifted for this one call. It must be put back, or both buttons of a pair could then be
    // chosen at once.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

// Clearing goes through unchoose(), since a plain setChecked(false) has no effect on the checked
// button of a pair. Called with false for both buttons, it leaves the pair with no choice at all.
void choose(QRadioButton* option, bool chosen)
{
    if (chosen)
        option->setChecked(true);
    else
        unchoose(option);
}

// The button starts without a parent and gets one from the layout it is added to, which also takes
// over its deletion.
QRadioButton* option(const QString& objectName, const QString& caption)
{
    auto* button = new QRadioButton(caption);
    button->setObjectName(objectName);
    return button;
}

} // namespace

// Builds the widgets without reading the database: the companies wait for the first showing and
// the partners for a typed search. The account search answers through the receiver registered at
// the end.
Form_Mapa_CContabil::Form_Mapa_CContabil(QWidget* parent)
    : platform::FormBase(parent)
{
    setClosesOnEscape(true);
    setObjectName(kAccountMapTag);
    setWindowTitle(u"Mapa de Contas Contábeis "_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPartnerFrame(), 1);
    layout->addWidget(buildMapFrame(), 1);
    layout->addWidget(buildButtonBar());
    // Hidden explicitly because hasUnsavedChanges() reads isHidden() to tell whether a row is
    // being entered.
    m_entryFrame->hide();
    common::searchProtocol(common::SearchKind::Account)
        .registerReceiver(kAccountMapTag, this, [this](qint64 id) { RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO(id); });
}

// The three search options are connected to no slot. Changing from name to CNPJ leaves the list as
// it is until the search text changes next.
QWidget* Form_Mapa_CContabil::buildPartnerFrame()
{
    auto* frame = new QGroupBox(u"ENTIDADES"_s);
    frame->setObjectName(u"Frm_Entidade"_s);
    m_optRazaoSocial = option(u"opt_razaosocial"_s, u"Por Razão Social"_s);
    m_optRazaoSocial->setChecked(true);
    m_optFantasia = option(u"opt_fantasia"_s, u"Por Fantasia"_s);
    m_optCnpj = option(u"opt_cnpj"_s, u"Por CNPJ"_s);
    m_pesquisa = new QLineEdit;
    m_pesquisa->setObjectName(u"txt_Entidade_Pesquisa"_s);
    // The search and what it searches by hold no work.
    for (QWidget* search : std::initializer_list<QWidget*> { m_optRazaoSocial, m_optFantasia, m_optCnpj, m_pesquisa })
        platform::holdsNoWork(search);
    m_entidades = new platform::ListView;
    m_entidades->setObjectName(u"lstv_Entidades"_s);
    m_entidades->addColumn(u"Id"_s, 0);
    m_entidades->addColumn(u"Razão Social"_s, 360, Qt::AlignLeft);
    m_entidades->addColumn(u"Fantasia"_s, 170, Qt::AlignLeft);
    m_entidades->addColumn(u"CNPJ"_s, 150, Qt::AlignCenter);
    m_entidades->addColumn(u"Cidade"_s, 0);
    m_entidades->addColumn(u"Telefone"_s, 130, Qt::AlignCenter);
    m_entidades->addColumn(u"Email NFe"_s, 0);
    // Hidden columns keep their indexes, so the rows built in CARREGA_LISTVIEW_ENTIDADES need
    // seven cells in this order, the hidden ones included.
    for (int hidden : {0, 4, 6})
        m_entidades->setColumnHidden(hidden, true);
    m_entidades->setMinimumHeight(110);

    auto* searchRow = new QHBoxLayout;
    for (QRadioButton* mode : {m_optRazaoSocial, m_optFantasia, m_optCnpj})
        searchRow->addWidget(mode);
    searchRow->addWidget(m_pesquisa, 1);
    auto* box = new QVBoxLayout(frame);
    box->addLayout(searchRow);
    box->addWidget(m_entidades, 1);

    connect(m_pesquisa, &QLineEdit::textChanged, this, &Form_Mapa_CContabil::txt_Entidade_Pesquisa_Change);
    // A click on the row that is already current raises no row change, so the click has its own
    // connection and reads that partner's map again.
    connect(m_entidades, &QAbstractItemView::clicked, this, &Form_Mapa_CContabil::lstv_Entidades_Click);
    // Moving through the list with the keys chooses the partner as a click does.
    connect(m_entidades->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Form_Mapa_CContabil::lstv_Entidades_Click);
    return frame;
}

QWidget* Form_Mapa_CContabil::buildMapFrame()
{
    auto* frame = new QGroupBox(u"MAPA DE CONTAS"_s);
    frame->setObjectName(u"Frm_Mapa"_s);
    m_mapa = new platform::ListView;
    m_mapa->setObjectName(u"LstV_Mapa"_s);
    // The ten captions stand in the same order as the ten cells that
    // CARREGA_LISTVIEW_PLANO_CONTAS_MAPA puts in a row; a change to one needs the same change in
    // the other.
    const std::pair<const char16_t*, int> columns[] = {{u"ID_MAPA", 0}, {u"ID_EMPRESA", 0}, {u"Empresa", 160}, {u"ID_ENTIDADE", 0},
        {u"Cliente/Fornecedor", 180}, {u"ID_CCONTABIL", 0}, {u"Conta Contábil", 220}, {u"Cli / For", 110},
        {u"Provisão / Baixa", 120}, {u"Crédito / Débito", 120}};
    int index = 0;
    for (const auto& [caption, width] : columns) {
        // Indexes 7 to 9, the three either/or columns, are centred, and 0 to 6 are aligned left.
        m_mapa->addColumn(QString::fromUtf16(caption), width, index >= 7 ? Qt::AlignCenter : Qt::AlignLeft);
        if (width == 0)
            m_mapa->setColumnHidden(index, true);
        ++index;
    }
    m_mapa->setMinimumHeight(110);
    auto* box = new QVBoxLayout(frame);
    box->addWidget(m_mapa, 1);
    box->addWidget(buildEntryFrame());
    connect(m_mapa, &QAbstractItemView::clicked, this, &Form_Mapa_CContabil::LstV_Mapa_Click);
    connect(m_mapa, &QAbstractItemView::doubleClicked, this, &Form_Mapa_CContabil::LstV_Mapa_DblClick);
    return frame;
}

// Radio buttons exclude one another among children of the same parent, so each pair gets a group
// box of its own. Under one shared parent, choosing Crédito would clear Cliente.
QGroupBox* Form_Mapa_CContabil::optionPair(const QString& caption, QRadioButton* first, QRadioButton* second)
{
    auto* frame = new QGroupBox(caption);
    auto* pair = new QHBoxLayout(frame);
    pair->addWidget(first);
    pair->addWidget(second);
    return frame;
}

// Creates the panel's fields and the held buttons that LIMPA_TEXT, showEntry() and entry() use
// without a null test, so it runs from the constructor through buildMapFrame().
QWidget* Form_Mapa_CContabil::buildEntryFrame()
{
    m_entryFrame = new QGroupBox(u"Adicionando/Alterando Mapa Item"_s);
    m_entryFrame->setObjectName(u"Frm_Add_Item_Mapa"_s);
    m_empresa = new platform::ComboBox;
    m_empresa->setObjectName(u"cbo_Empresa"_s);
    m_empresa->setEditable(false);
    m_conta = new QLineEdit;
    m_conta->setObjectName(u"cbo_Conta_Contabil"_s);
    // The account comes from the search and cannot be typed, since the row stores the key in
    // m_idPlanoDeConta and not this text.
    m_conta->setReadOnly(true);
    auto* pickAccount = platform::makeActionButton(nullptr, u"cmd_Carregar_List_PlanoContas"_s, platform::ButtonAction::Search,
                                                   u"PLANO DE CONTAS"_s);
    m_optCliente = option(u"Opt_Cliente"_s, u"Cliente"_s);
    m_optFornecedor = option(u"Opt_Fornecedor"_s, u"Fornecedor"_s);
    m_optProvisao = option(u"Opt_Provisao"_s, u"Provisão"_s);
    m_optBaixa = option(u"Opt_Baixa"_s, u"Baixa"_s);
    m_optCredito = option(u"Opt_Credito"_s, u"Crédito"_s);
    m_optDebito = option(u"Opt_Debito"_s, u"Débito"_s);
    m_optDesconto = option(u"Opt_Desconto"_s, u"Desconto"_s);
    m_optAcrescimo = option(u"Opt_Acrescimo"_s, u"Acréscimo"_s);
    auto* fechar = platform::makeActionButton(nullptr, u"cmd_FECHAR"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    auto* confirmar = platform::makeSaveButton(nullptr, u"cmd_CONFIRMAR"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u" Empresa"_s), 0, 0);
    grid->addWidget(m_empresa, 0, 1);
    grid->addWidget(new QLabel(u"Conta Contábil "_s), 0, 2);
    grid->addWidget(m_conta, 0, 3);
    grid->addWidget(pickAccount, 0, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(optionPair(u"Cliente /  Fornecedor"_s, m_optCliente, m_optFornecedor));
    options->addWidget(optionPair(u"Provisão /  Baixa"_s, m_optProvisao, m_optBaixa));
    options->addWidget(optionPair(u"Crédito /  Débito"_s, m_optCredito, m_optDebito));
    options->addWidget(optionPair(u"Desconto /  Acréscimo"_s, m_optDesconto, m_optAcrescimo));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fechar);
    buttons->addWidget(confirmar);
    auto* box = new QVBoxLayout(m_entryFrame);
    box->addLayout(grid);
    box->addLayout(options);
    box->addLayout(buttons);

    connect(m_empresa, &platform::ComboBox::clicked, this, &Form_Mapa_CContabil::cbo_Empresa_Click);
    connect(pickAccount, &QPushButton::clicked, this, &Form_Mapa_CContabil::cmd_Carregar_List_PlanoContas_Click);
    connect(m_optDesconto, &QRadioButton::clicked, this, &Form_Mapa_CContabil::Opt_Desconto_Click);
    // Desconto and Acréscimo have the same effect on the other pairs, so they share one slot.
    // clicked is not raised by setChecked(), which is why showEntry() calls the slot itself.
    connect(m_optAcrescimo, &QRadioButton::clicked, this, &Form_Mapa_CContabil::Opt_Desconto_Click);
    connect(fechar, &QPushButton::clicked, this, &Form_Mapa_CContabil::cmd_FECHAR_Click);
    connect(confirmar, &QPushButton::clicked, this, &Form_Mapa_CContabil::cmd_CONFIRMAR_Click);
    return m_entryFrame;
}

// These buttons stay outside the entry panel. EXCLUIR works on m_idMapa, the row chosen in the
// list, and not on m_editingKey, the row open in the panel.
QWidget* Form_Mapa_CContabil::buildButtonBar()
{
    auto* bar = new QFrame;
    bar->setObjectName(u"frame_Controles"_s);
    auto* excluir = platform::makeActionButton(nullptr, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    auto* imprimir = platform::makeActionButton(nullptr, u"cmd_Imprimir"_s, platform::ButtonAction::Print,
                                                u"IMPRIMIR MAPA DE PLANO DE CONTAS COMPLETO"_s);
    auto* novo = platform::makeActionButton(nullptr, u"cmd_NOVO"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(excluir);
    row->addWidget(imprimir);
    row->addStretch();
    row->addWidget(novo);
    connect(excluir, &QPushButton::clicked, this, &Form_Mapa_CContabil::cmd_EXCLUIR_Click);
    connect(imprimir, &QPushButton::clicked, this, &Form_Mapa_CContabil::cmd_Imprimir_Click);
    connect(novo, &QPushButton::clicked, this, &Form_Mapa_CContabil::cmd_NOVO_Click);
    return bar;
}

void Form_Mapa_CContabil::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (m_loaded)
        return;
    // Set before the loading starts, so a further show event that arrives meanwhile, for instance
    // while a message is open, does not load the companies twice.
    m_loaded = true;
    common::placeInMainWindow(this);
    // The companies the user may log in to; the map list shows only their rows.
    const common::RightCheck master = common::checkRight(u"Master"_s);
    try {
        // The ids go both into the box and into m_companies, which repository() hands on, so the
        // companies offered for a new row and those given to the queries are the same.
        const auto companies = mapCompanies(database(), common::currentSession().login.ID_USUARIO_LOGADO, master.granted);
        for (const MapCompany& company : companies) {
            m_empresa->addItem(company.razaoSocial, company.id);
            m_companies << company.id;
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar as empresas."_s, error.userText());
    }
    // Leaves the company for the user to pick instead of offering the first one as if it had been
    // chosen.
    m_empresa->setCurrentIndex(-1);
    if (m_companies.isEmpty())
        platform::tell(u"Não existe Empresa cadastrada. Verifique."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
    LIMPA_TEXT();
}

// Makes a fresh repository for each call from the current connection and company list. m_companies
// is empty until showEvent() has run, so calls belong after it.
AccountMapRepository Form_Mapa_CContabil::repository()
{
    return AccountMapRepository(database(), m_companies);
}

// Removing an apostrophe changes the box, which raises this signal again from inside the call.
// Stopping here keeps it to one search per keystroke: after D' the inner call searches for D and
// the outer one does nothing more.
void Form_Mapa_CContabil::txt_Entidade_Pesquisa_Change(const QString& text)
{
    if (common::removeApostrophes(m_pesquisa))
        return; // comes back here with the cleaned text
    m_searchText = text;
    CARREGA_LISTVIEW_ENTIDADES();
}

// Matches the text against the start of the chosen column. Por Razão Social needs no branch, as
// the query then keeps its default column. The partner chosen before stays in m_idEntidade, with
// its map still shown, until another row is chosen.
void Form_Mapa_CContabil::CARREGA_LISTVIEW_ENTIDADES()
{
    partners::PartnerListQuery query;
    query.text = m_searchText;
    query.at = common::MatchAt::Start;
    if (m_optFantasia->isChecked())
        query.column = partners::PartnerSearchColumn::Fantasia;
    else if (m_optCnpj->isChecked())
        query.column = partners::PartnerSearchColumn::Cnpj;
    // Replacing the rows can move the current row, and each move would run lstv_Entidades_Click
    // and load a map nobody asked for. The blocker lasts until the method returns, so it covers
    // the appending too.
    const QSignalBlocker quiet(m_entidades->selectionModel());
    m_entidades->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const partners::PartnerListRow& p : partners::PartnerRepository(database()).list(query)) {
            rows.push_back(platform::ListRow::of(
                p.id, {QString::number(p.id), p.razaoSocial, p.fantasia, common::formatCpfCnpj(p.cnpj), QString(), p.telefone, p.emailNfe}));
        }
        m_entidades->appendRows(std::move(rows));
    } catch (const platform::DatabaseError&) {
        // A list that cannot be read stays empty; the next keystroke tries again.
    }
}

// The key is stored first because the listing reads the partner from m_idEntidade and takes no
// argument.
void Form_Mapa_CContabil::lstv_Entidades_Click()
{
    m_idEntidade = m_entidades->currentKey();
    CARREGA_LISTVIEW_PLANO_CONTAS_MAPA();
}

// The chosen row goes with the old rows, so m_idMapa returns to 0 and EXCLUIR has nothing to act
// on until the next click. m_editingKey is left alone, which lets the list be read again during an
// edit. With no partner, or after a failed read, the list stays empty.
void Form_Mapa_CContabil::CARREGA_LISTVIEW_PLANO_CONTAS_MAPA()
{
    m_mapa->clear();
    m_idMapa = 0;
    if (m_idEntidade == 0)
        return;
    try {
        std::vector<platform::ListRow> rows;
        for (const AccountMapListRow& r : repository().CARREGA_LISTVIEW_PLANO_CONTAS_MAPA(m_idEntidade)) {
            rows.push_back(platform::ListRow::of(r.id, {QString::number(r.id), QString::number(r.idEmpresa), r.empresa,
                QString::number(r.idEntidade), r.entidade, QString::number(r.idPlanoDeConta), r.conta, r.cliFor, r.provisaoBaixa,
                r.creditoDebito}));
        }
        m_mapa->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar o mapa de contas."_s, error.userText());
    }
}

void Form_Mapa_CContabil::LstV_Mapa_Click()
{
    m_idMapa = m_mapa->currentKey();
}

// Tells two failures apart. If the read itself fails, the attempt gives false and the method ends;
// if the read works but finds no row, the item has been deleted, so the list is read again to drop
// it.
void Form_Mapa_CContabil::LstV_Mapa_DblClick()
{
    LstV_Mapa_Click();
    if (m_idMapa == 0)
        return;
    std::optional<AccountMapEntry> loaded;
    if (!common::attempt(kLoadFailure, [&] { loaded = repository().CARREGA_PLANO_CONTAS_MAPA_EDITANDO(m_idMapa, &m_loadedEntry); }))
        return;
    if (!loaded) {
        platform::tellError(u"O item do mapa não existe mais no banco de dados."_s);
        CARREGA_LISTVIEW_PLANO_CONTAS_MAPA();
        return;
    }
    m_editing = true;
    m_editingKey = m_idMapa; // the row the confirm writes, whatever is clicked meanwhile
    // The defaults come before the stored values. In the other order they would wipe the account
    // and the options just shown.
    LIMPA_TEXT();
    showEntry(*loaded);
    openEntryFrame();
}

// Runs after a refused save and replaces what was typed with the stored row. It reads by
// m_editingKey, because listing the map sets m_idMapa to 0. The read also renews m_loadedEntry for
// the next confirm. A failed read leaves the panel as typed, and a row that is gone closes it.
void Form_Mapa_CContabil::reloadEditing()
{
    std::optional<AccountMapEntry> stored;
    if (!common::attempt(kLoadFailure, [&] { stored = repository().CARREGA_PLANO_CONTAS_MAPA_EDITANDO(m_editingKey, &m_loadedEntry); }))
        return;
    CARREGA_LISTVIEW_PLANO_CONTAS_MAPA();
    if (!stored) {
        cmd_FECHAR_Click();
        return;
    }
    LIMPA_TEXT();
    showEntry(*stored);
    markSaved(m_entryFrame);
    // Without a new copy, hasUnsavedChanges() would take the other user's stored values for work
    // typed here.
    m_shownEntry = entry();
}

// The id is kept even when the box does not offer that company. With companies 1 and 3 in the box,
// a row of company 2 shows an empty box while m_idEmpresa holds 2, so a confirm does not move the
// row to another company.
void Form_Mapa_CContabil::showCompany(qint64 idEmpresa)
{
    m_idEmpresa = idEmpresa;
    for (int i = 0; i < m_empresa->count(); ++i) {
        if (m_empresa->idAt(i) == idEmpresa) {
            m_empresa->setCurrentIndex(i);
            return;
        }
    }
    m_empresa->setCurrentIndex(-1);
}

void Form_Mapa_CContabil::showEntry(const AccountMapEntry& e)
{
    m_idEntidade = e.idEntidade;
    showCompany(e.idEmpresa);
    m_idPlanoDeConta = e.idPlanoDeConta;
    try {
        m_conta->setText(common::RETORNA_CONTA_CONTABIL(database(), e.idPlanoDeConta, common::kContaContabilDescricaoECodigo));
    } catch (const platform::DatabaseError&) {
        m_conta->clear(); // an account that cannot be read shows nothing; its key stays
    }
    // Each option is set or cleared, because LIMPA_TEXT has just chosen defaults. For a supplier
    // row, Cliente is still chosen from there: the first pair clears it and the second chooses
    // Fornecedor.
    const std::pair<QRadioButton*, bool> flags[] = {{m_optCliente, e.cliente}, {m_optFornecedor, e.fornecedor},
        {m_optProvisao, e.provisao}, {m_optBaixa, e.baixa}, {m_optCredito, e.credito}, {m_optDebito, e.debito},
        {m_optDesconto, e.desconto}, {m_optAcrescimo, e.acrescimento}};
    for (const auto& [option, chosen] : flags)
        choose(option, chosen);
    // A stored discount or surcharge follows the same rule as a click, so opening such a row also
    // clears Cliente and Fornecedor, chooses Baixa and shows the message.
    if (e.desconto || e.acrescimento)
        Opt_Desconto_Click();
}

// Both the confirm and the test for unsaved changes read the panel through this method. A field
// added to the panel has to be read here as well, or it would be neither stored nor noticed as
// changed.
AccountMapEntry Form_Mapa_CContabil::entry() const
{
    AccountMapEntry e;
    e.idEntidade = m_idEntidade;
    e.idEmpresa = m_idEmpresa;
    e.idPlanoDeConta = m_idPlanoDeConta;
    e.cliente = m_optCliente->isChecked();
    e.fornecedor = m_optFornecedor->isChecked();
    e.provisao = m_optProvisao->isChecked();
    e.baixa = m_optBaixa->isChecked();
    e.credito = m_optCredito->isChecked();
    e.debito = m_optDebito->isChecked();
    e.desconto = m_optDesconto->isChecked();
    e.acrescimento = m_optAcrescimo->isChecked();
    return e;
}

// Picking the held company again keeps the account. Going from company 1 to company 2 drops its
// text and its key together.
void Form_Mapa_CContabil::cbo_Empresa_Click(int index)
{
    const qint64 chosen = m_empresa->idAt(index);
    if (chosen != m_idEmpresa) {
        // An account belongs to one company: another company's row needs its own pick.
        m_conta->clear();
        m_idPlanoDeConta = 0;
    }
    m_idEmpresa = chosen;
}

// The search lists the accounts of one company, so the company has to be chosen first. The pick
// does not come back as a return value but later, through
// RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO.
void Form_Mapa_CContabil::cmd_Carregar_List_PlanoContas_Click()
{
    if (m_idEmpresa == 0) {
        platform::tellError(u"Selecione uma empresa!"_s);
        return;
    }
    ABRIR_PESQUISA_PLANO_CONTAS_EMPRESA(kAccountMapTag, m_idEmpresa, this);
}

// The held key is dropped before the description is read and set again after it. If the read
// throws, no account is held, and a confirm cannot store the earlier one in place of the new pick.
void Form_Mapa_CContabil::RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO(qint64 ID_BUSCA_PLANO_CONTAS)
{
    m_idPlanoDeConta = 0;
    m_conta->setText(common::RETORNA_CONTA_CONTABIL(database(), ID_BUSCA_PLANO_CONTAS, common::kContaContabilDescricaoECodigo));
    m_idPlanoDeConta = ID_BUSCA_PLANO_CONTAS;
}

// Choosing Baixa also clears Provisão, its partner in the pair. Crédito and Débito stay as the
// user left them.
void Form_Mapa_CContabil::Opt_Desconto_Click()
{
    unchoose(m_optCliente);
    unchoose(m_optFornecedor);
    m_optBaixa->setChecked(true);
    platform::tell(u"As Contas Contábeis de Desconto e Acréscimo independem de Cliente e Fornecedor e serão usadas para ambos "_s,
                   u" "_s, platform::MessageIcon::Information);
}

// The first three pairs return to their left option, and choosing it clears the other one.
// Desconto and Acréscimo have no default, so both must be unchosen. The company is kept, which
// lets several rows be entered for it one after another.
void Form_Mapa_CContabil::LIMPA_TEXT()
{
    m_optCliente->setChecked(true);
    m_optProvisao->setChecked(true);
    m_optCredito->setChecked(true);
    unchoose(m_optDesconto);
    unchoose(m_optAcrescimo);
    m_conta->clear();
    // The box and the held account agree: a confirm without a new pick stores none.
    m_idPlanoDeConta = 0;
}

// The partner list is locked because entry() takes the partner from m_idEntidade, which a click
// there would change in the middle of an entry. The copy is taken last, so callers must have
// filled the panel before they open it.
void Form_Mapa_CContabil::openEntryFrame()
{
    m_entidades->setEnabled(false);
    m_entryFrame->show();
    m_shownEntry = entry();
}

// Comparing entries also catches changes held as keys, such as a new account or company.
// isHidden() tells whether the panel itself was hidden, while isVisible() would also be false
// whenever the whole window is not on screen.
bool Form_Mapa_CContabil::hasUnsavedChanges() const
{
    return platform::FormBase::hasUnsavedChanges() || (!m_entryFrame->isHidden() && entry() != m_shownEntry);
}

// With m_editing off the confirm adds a row, whatever is selected in the list. The defaults are
// set before opening, so they count as unchanged.
void Form_Mapa_CContabil::cmd_NOVO_Click()
{
    m_editing = false;
    LIMPA_TEXT();
    openEntryFrame();
}

// Ends in one of three ways: a refusal shows the stored row, a database failure leaves the panel
// as typed for another try, and a success empties the panel and lists the map again.
void Form_Mapa_CContabil::cmd_CONFIRMAR_Click()
{
    try {
        // Key 0 with an empty LoadedRecord stands for a new row. While row 57 is edited, 57 goes
        // out with the record taken when it was loaded.
        repository().SALVAR_PLANO_CONTAS_MAPA(m_editing ? m_editingKey : 0, entry(), common::AuditStamp::fromSession(),
                                              m_editing ? m_loadedEntry : common::LoadedRecord());
    } catch (const common::DocumentRefused& refused) {
        // Saved on another workstation since it was opened: what is stored is shown, so the
        // next confirm starts from it.
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        reloadEditing();
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O item do mapa não foi salvo."_s, error.userText());
        return;
    }
    m_editing = false; // a second confirm adds a new row
    // The panel stays open with its defaults for the next row, so the partner list stays locked
    // until VOLTAR.
    LIMPA_TEXT();
    CARREGA_LISTVIEW_PLANO_CONTAS_MAPA();
    markSaved(m_entryFrame);
    m_shownEntry = entry();
    platform::tell(u"Salvo com Exito"_s, QString(), platform::MessageIcon::Information);
}

// Undoes openEntryFrame(), and also serves reloadEditing() when the row no longer exists. The
// fields keep their values, since both ways of opening the panel start with LIMPA_TEXT.
void Form_Mapa_CContabil::cmd_FECHAR_Click()
{
    // VOLTAR drops the row being entered on purpose.
    markSaved(m_entryFrame);
    m_editing = false;
    m_entryFrame->hide();
    m_entidades->setEnabled(true);
}

// Needs a chosen row and a Yes. The map is listed again even after a failed deletion, so the list
// follows the database. That also resets m_idMapa, so a second press does nothing until a row is
// clicked.
void Form_Mapa_CContabil::cmd_EXCLUIR_Click()
{
    if (m_idMapa == 0)
        return;
    if (platform::askYesNo(u"Deseja realmente Excluir esse Item?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    try {
        repository().EXCLUINDO_PLANO_CONTAS_MAPA(m_idMapa, common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O item do mapa não foi excluído."_s, error.userText());
    }
    CARREGA_LISTVIEW_PLANO_CONTAS_MAPA();
}

void Form_Mapa_CContabil::cmd_Imprimir_Click()
{
    // Every live map row of every company, whatever the window shows.
    desk::IMPRIMIR_RELATORIO(u"Mapa_ContasContabeis_Clientes"_s, {}, {}, false, {}, 0, 0, false, 0, false);
}

} // namespace finance
