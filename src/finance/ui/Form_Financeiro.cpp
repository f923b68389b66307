/*
 * Lists the company's payable and receivable titles by the filters typed, totals them, and swaps
 * the list page for a detail frame when one title is opened or added. ID_TITULO_ATUAL,
 * EDITANDO_TITULO and ID_ENTIDADE_TITULO hold the chosen title, whether a stored one is being
 * changed, and the partner that serves both as list filter and as partner of the title saved.
 * Search windows hand their picks back by tag to receivers registered in the constructor. Listing,
 * loading, saving and deleting run inside guarded(), which turns the expected failures into
 * messages. A title is opened again after a save, so that the next save compares with what is
 * stored now.
 */
#include "finance/ui/Form_Financeiro.h"

#include "common/LookupKinds.h"
#include "common/ui/SessionWindowSupport.h"
#include "finance/ui/BoletoTx2Export.h"
#include "finance/ui/SettlementPanel.h"

#include "finance/TitleList.h"
#include "finance/TitleRoutines.h"
#include "finance/TitleWriter.h"
#include "finance/ui/TitleDetailFrame.h"
#include "finance/ui/TitleListRows.h"

#include "common/AccountLookup.h"
#include "common/AuditStamp.h"
#include "common/Calendar.h"
#include "common/LookupRoutinesPartners.h"
#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/WorkedOut.h"
#include "common/ui/desk/AccountSearch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// The account search serves two boxes of the same frame, so the tag is what tells them apart: kTag
// brings back the credit account and kDebitTag the debit account. The partner search can also use
// kTag because it has a protocol of its own.
const QString kTag = u"Form_Financeiro"_s;
const QString kDebitTag = u"Form_Financeiro_Plus"_s;

using common::window_support::database;

// Built anew for each use, so the company and the audit stamp are those of the session at the
// moment of the step.
TitleAuthor author()
{
    return { common::currentSession().login.ID_EMPRESA_LOGADA, common::AuditStamp::fromSession() };
}

// The box is made without a parent; the layout it is added to gives it one, and with it an owner.
// A caller that does not place it must delete it.
QLineEdit* namedBox(const QString& objectName)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    return box;
}

// Runs a step that reads or writes the database; a failure is told with what was not done.
template <typename Step> bool guarded(const QString& what, Step&& step)
{
    // A TitleError carries its own text for the user, so `what` is used only for a DatabaseError.
    // Other exceptions pass through. Callers must stop on false, since the step may have ended
    // halfway.
    try {
        step();
        return true;
    } catch (const TitleError& error) {
        platform::tellError(QString::fromUtf8(error.what()));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(what, error.userText());
    }
    return false;
}

} // namespace

Form_Financeiro::Form_Financeiro(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_Financeiro"_s);
    setWindowTitle(u"   Financeiro - Contas a Pagar e Receber"_s);
    setClosesOnEscape(true);
    m_pages = new QStackedLayout(this);
    // Both pages and m_list must exist before showDetail(), which uses all of them. The receivers
    // are registered only after the frame they write to has been made.
    m_listPage = buildListPage();
    m_detail = new TitleDetailFrame;
    m_pages->addWidget(m_listPage);
    m_pages->addWidget(m_detail);
    showDetail(false);

    connect(m_detail, &TitleDetailFrame::saveClicked, this, &Form_Financeiro::cmd_Salvar_Financeiro_Click);
    connect(m_detail, &TitleDetailFrame::closeClicked, this, &Form_Financeiro::cmd_FecharFrame_Click);
    connect(m_detail, &TitleDetailFrame::kindClicked, this, &Form_Financeiro::kindClicked);
    // Only the settlement part of the frame is marked as saved here. The reload that follows then
    // brings the open title and the list up to the stored balance.
    connect(m_detail, &TitleDetailFrame::settlementsChanged, this, [this](qint64 titleId) {
        markSaved(m_detail->settlementHost());
        RECARREGAR_TITULO_E_LISTA(titleId);
    });
    connect(m_detail, &TitleDetailFrame::creditPickerClicked, this, [this] { desk::ABRIR_PESQUISA_PLANO_CONTAS(kTag, window()); });
    connect(m_detail, &TitleDetailFrame::debitPickerClicked, this, [this] { desk::ABRIR_PESQUISA_PLANO_CONTAS(kDebitTag, window()); });

    common::searchProtocol(common::SearchKind::Partner).registerReceiver(kTag, this, [this](qint64 id) { RECEBE_ID_PESQUISA(id); });
    common::SearchCallbackProtocol& accounts = common::searchProtocol(common::SearchKind::Account);
    accounts.registerReceiver(kTag, this, [this](qint64 id) { RECEBE_ID_PESQUISA_PLANO_CONTAS(id); });
    accounts.registerReceiver(kDebitTag, this, [this](qint64 id) { RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(id); });
    // Comes last because it reads the filter boxes and fills the list built above.
    Form_Load();
}

QWidget* Form_Financeiro::buildListPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The filter bar is built while m_list is still null, so nothing in it may set off a reload
    // during building. That is why its starting values are set before its signals are connected.
    layout->addWidget(buildFilterBar());

    m_list = new platform::ListView;
    m_list->setObjectName(u"lstv_Financeiro"_s);
    // This column has no width. The handlers identify a title through the list's key, not through
    // the text shown here.
    m_list->addColumn(u"ID"_s, 0, Qt::AlignLeft);
    m_list->addColumn(QString(), 35, Qt::AlignCenter);
    m_list->addColumn(u"Participante"_s, 220, Qt::AlignLeft);
    m_list->addColumn(u"Dt.Venc."_s, 80, Qt::AlignCenter);
    m_list->addColumn(u"NFe"_s, 70, Qt::AlignCenter);
    m_list->addColumn(u"Título"_s, 80, Qt::AlignCenter);
    m_list->addColumn(u"Dt.Lanç."_s, 80, Qt::AlignCenter);
    for (const QString& caption : { u"Vl.Original"_s, u"Vl.Atual"_s, u"Vl.Final"_s, u"Vl.A Baixar"_s, u"Desconto"_s, u"Acrescimo"_s,
             u"Vl.Baixado"_s })
        m_list->addColumn(caption, 90, Qt::AlignRight | Qt::AlignVCenter);
    m_list->addColumn(u"C.Custo"_s, 100, Qt::AlignCenter);
    m_list->addColumn(u"Banco"_s, 120, Qt::AlignLeft);
    layout->addWidget(m_list, 1);
    connect(m_list, &QAbstractItemView::clicked, this, &Form_Financeiro::lstv_Financeiro_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_Financeiro::lstv_Financeiro_DblClick);

    auto* controls = new QWidget;
    controls->setObjectName(u"frame_Controles"_s);
    auto* controlsLayout = new QHBoxLayout(controls);
    auto* adicionar = platform::makeActionButton(controls, u"cmd_AdicionaManual"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    auto* excluir = platform::makeActionButton(controls, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    // The full settlement of the title chosen in the list.
    auto* baixar = platform::makeActionButton(controls, u"cmd_BAIXAR"_s, platform::ButtonAction::Confirm, u"BAIXAR"_s);
    // Stays disabled until a row is clicked. lstv_Financeiro_Click() enables it for a real title,
    // and starting a new title disables it again.
    baixar->setEnabled(false);
    m_baixar = baixar;
    controlsLayout->addWidget(adicionar);
    controlsLayout->addWidget(excluir);
    controlsLayout->addWidget(baixar);
    // The slip file of slip 1, whatever title is shown: the slip window makes the others.
    auto* boleto = platform::makeActionButton(controls, u"cmd_Boleto"_s, platform::ButtonAction::Print, u"BOLETO"_s);
    controlsLayout->addWidget(boleto);
    connect(boleto, &QPushButton::clicked, this, [this] { GERAR_ARQUIVO_TX2_BOLETO(this, 1); });
    controlsLayout->addStretch();
    connect(adicionar, &QPushButton::clicked, this, &Form_Financeiro::cmd_AdicionaManual_Click);
    connect(excluir, &QPushButton::clicked, this, &Form_Financeiro::cmd_EXCLUIR_Click);
    connect(baixar, &QPushButton::clicked, this, &Form_Financeiro::cmd_BAIXAR_Click);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(controls);
    bottom->addStretch();
    bottom->addWidget(buildTotals());
    layout->addLayout(bottom);
    return page;
}

QWidget* Form_Financeiro::buildFilterBar()
{
    auto* bar = new QWidget;
    auto* grid = new QGridLayout(bar);
    m_receber = new QCheckBox(u"A Receber"_s);
    m_receber->setObjectName(u"Check_CReceber"_s);
    m_pagar = new QCheckBox(u"A Pagar"_s);
    m_pagar->setObjectName(u"Check_CPagar"_s);
    // Both kinds start checked, because filterOf() refuses a filter with neither.
    m_receber->setChecked(true);
    m_pagar->setChecked(true);
    grid->addWidget(m_receber, 0, 0);
    grid->addWidget(m_pagar, 1, 0);

    auto* status = new QButtonGroup(bar);
    int column = 1;
    // Each tuple holds the address of a member pointer, so the loop fills the members themselves
    // and not copies of them.
    for (auto [button, name, caption] : { std::tuple { &m_todos, u"opt_todos"_s, u"TODOS"_s }, { &m_atrasados, u"Opt_Atrasados"_s, u"Atrasados"_s },
             { &m_aBaixar, u"Opt_ABaixar"_s, u"A Baixar"_s }, { &m_baixados, u"Opt_Baixados"_s, u"Baixados"_s } }) {
        *button = new QRadioButton(caption);
        (*button)->setObjectName(name);
        // A button group is exclusive by default, so one status replaces another. This lets
        // filterOf() test three buttons and take A Baixar as the remaining case.
        status->addButton(*button);
        // Lays the four buttons out two by two beside the check boxes: 1 and 2 go to row 0 in
        // columns 1 and 2, while 3 and 4 go to row 1, again in columns 1 and 2.
        grid->addWidget(*button, column <= 2 ? 0 : 1, column <= 2 ? column : column - 2);
        ++column;
    }
    m_aBaixar->setChecked(true);

    m_dataInicial = namedBox(u"txt_DataIinicial"_s);
    m_dataFinal = namedBox(u"txt_DataFinal"_s);
    m_entidade = namedBox(u"txt_Entidade"_s);
    m_tituloPesquisa = namedBox(u"txt_titulo_pesquisa"_s);
    // The bar only chooses what the list shows: no work a close could lose.
    platform::holdsNoWork(bar);
    m_buscaEntidade = platform::makeActionButton(bar, u"cmd_Busca_entidade"_s, platform::ButtonAction::Search, u"PESQUISAR"_s);
    auto* pesquisar = platform::makeActionButton(bar, u"cmd_PESQUISAR"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s);
    auto* limpar = platform::makeActionButton(bar, u"cmd_limpar"_s, platform::ButtonAction::Cancel, u"LIMPAR"_s);
    grid->addWidget(new QLabel(u"Data Inicial"_s), 0, 3);
    grid->addWidget(m_dataInicial, 1, 3);
    grid->addWidget(new QLabel(u"Data Final"_s), 0, 4);
    grid->addWidget(m_dataFinal, 1, 4);
    grid->addWidget(new QLabel(u"Participante"_s), 0, 5);
    grid->addWidget(m_entidade, 1, 5);
    grid->addWidget(m_buscaEntidade, 1, 6);
    grid->addWidget(new QLabel(u"Título"_s), 0, 7);
    grid->addWidget(m_tituloPesquisa, 1, 7);
    grid->addWidget(pesquisar, 1, 8);
    grid->addWidget(limpar, 1, 9);
    grid->setColumnStretch(5, 1);

    // PESQUISAR checks the dates typed and not checked yet, as leaving their boxes does.
    connect(pesquisar, &QPushButton::clicked, this, [this, bar] {
        if (platform::workOutBeforeSave(bar))
            CARREGA_LISTVIEW_FINANCEIRO();
    });
    connect(limpar, &QPushButton::clicked, this, &Form_Financeiro::cmd_limpar_Click);
    // Returns to the list page first, because the pick arrives in RECEBE_ID_PESQUISA(), which
    // changes the list's partner and reloads it.
    connect(m_buscaEntidade, &QPushButton::clicked, this, [this] {
        showDetail(false);
        partners::ABRIR_PESQUISA_ENTIDADE(kTag, window());
    });
    connect(m_entidade, &QLineEdit::textChanged, this, &Form_Financeiro::txt_Entidade_Change);
    const std::pair<QLineEdit*, QString> dates[] = { { m_dataInicial, u"Data Inicial incorreta! Verifique por favor."_s },
        { m_dataFinal, u"Data Fiinal incorreta! Verifique por favor."_s } };
    for (const auto& [box, message] : dates) {
        // The pointer and the message are captured by value because the array they come from ends
        // with this function, while the check lives on. The step returns true even after
        // dateLeft() has complained, so a wrong date is told without counting as a failed check.
        auto* check = new platform::WorkedOut(box, platform::WorkedOut::StaleOn::Typing, [this, box = box, message = message] {
            dateLeft(box, message);
            return true;
        });
        check->watch(box);
    }
    return bar;
}

QWidget* Form_Financeiro::buildTotals()
{
    auto* totals = new QWidget;
    auto* grid = new QGridLayout(totals);
    int column = 0;
    // The object names do not tell what the boxes receive. CARREGA_LISTVIEW_FINANCEIRO() writes
    // the receivable total into txt_Pago, the payable total into txt_Atrasado and their difference
    // into txt_APagar, so follow the members.
    for (auto [box, name, label, tip] : { std::tuple { &m_totalReceber, u"txt_Pago"_s, u"Títulos Abertos"_s, u"TOTAL DOS TÍTULOS ABERTOS"_s },
             { &m_totalPagar, u"txt_Atrasado"_s, u"Títulos a Baixar"_s, u"TOTAL DOS TÍTULOS A BAIXAR"_s },
             { &m_saldo, u"txt_APagar"_s, u"Saldo"_s, u"SALDO NO PERÍODO"_s } }) {
        *box = namedBox(name);
        (*box)->setToolTip(tip);
        (*box)->setReadOnly(true);
        (*box)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(new QLabel(label), 0, column);
        grid->addWidget(*box, 1, column);
        ++column;
    }
    return totals;
}

void Form_Financeiro::Form_Load()
{
    // 0 means that no partner is chosen, here as in the rest of the window.
    ID_ENTIDADE_TITULO = 0;
    resetDates();
    m_tituloPesquisa->clear();
    CARREGA_LISTVIEW_FINANCEIRO();
}

void Form_Financeiro::resetDates()
{
    // The period is proposed from the workstation's date: on 14 March the first box gets 1 March
    // and the second the day ULTIMO_DIA_MES() gives for that date. The filter's serverDate, by
    // contrast, comes from the session.
    const QDate today = QDate::currentDate();
    m_dataInicial->setText(platform::formatDate(QDate(today.year(), today.month(), 1)));
    m_dataFinal->setText(platform::formatDate(common::ULTIMO_DIA_MES(today)));
}

bool Form_Financeiro::filterOf(TitleListFilter& filter) const
{
    // The only refusal, made before the filter is touched. The caller tells the message, so this
    // method can stay const and silent.
    if (!m_pagar->isChecked() && !m_receber->isChecked())
        return false;
    const common::Session& session = common::currentSession();
    filter.company = session.login.ID_EMPRESA_LOGADA;
    filter.serverDate = session.DATA_SERVIDOR;
    filter.pagar = m_pagar->isChecked();
    filter.receber = m_receber->isChecked();
    filter.idEntidade = ID_ENTIDADE_TITULO;
    // A text that is not a date goes into the filter as no value. It is not refused here, since
    // telling the user is left to dateLeft().
    filter.from = platform::parseDate(m_dataInicial->text());
    filter.to = platform::parseDate(m_dataFinal->text());
    filter.tituloPrefix = m_tituloPesquisa->text();
    filter.status = m_todos->isChecked() ? TitleListStatus::Todos
        : m_atrasados->isChecked()       ? TitleListStatus::Atrasados
        : m_baixados->isChecked()        ? TitleListStatus::Baixados
                                         : TitleListStatus::ABaixar;
    return true;
}

void Form_Financeiro::CARREGA_LISTVIEW_FINANCEIRO()
{
    m_list->clear();
    TitleListFilter filter;
    if (!filterOf(filter)) {
        platform::tell(QString::fromUtf8(kNoKindMessage), u"ERRO."_s, platform::MessageIcon::Critical);
        return;
    }
    TitleListTotals totals;
    // Totals and rows are read with the same filter inside one step, and the total boxes are
    // written only after both have succeeded.
    if (!guarded(u"Não foi possível listar os títulos."_s, [&] {
            totals = titleListTotals(database(), filter);
            m_list->setSource(titleListRows(filter));
        })) {
        // The failure may have come from setting the source, so the list is emptied once more.
        m_list->clear();
        return;
    }
    m_totalPagar->setText(amountText(totals.pagar));
    m_totalReceber->setText(amountText(totals.receber));
    // A balance makes sense only with both kinds listed: 500 receivable and 200 payable give 300.
    // With one kind left out the box shows zero, not that kind's total with a sign.
    m_saldo->setText(filter.pagar && filter.receber ? amountText(totals.receber - totals.pagar) : u"0,00"_s);
}

void Form_Financeiro::dateLeft(QLineEdit* box, const QString& message)
{
    // Only tells; the text stays in the box for the user to correct.
    if (!platform::parseDate(box->text()))
        platform::tell(message, u"ERRO."_s, platform::MessageIcon::Critical);
}

void Form_Financeiro::txt_Entidade_Change()
{
    // Typing a name does not filter anything, since a partner is chosen by id through the search.
    // Only emptying the box has an effect: it drops the partner and lists again.
    if (!m_entidade->text().isEmpty())
        return;
    ID_ENTIDADE_TITULO = 0;
    CARREGA_LISTVIEW_FINANCEIRO();
}

void Form_Financeiro::RECEBE_ID_PESQUISA(qint64 idEntidade)
{
    ID_ENTIDADE_TITULO = idEntidade;
    // Without the blocker, an empty name coming back would run txt_Entidade_Change(), which would
    // reset the id stored just above and list one time too many.
    const QSignalBlocker quiet(m_entidade);
    m_entidade->setText(common::RETORNA_NOME_ENTIDADE(database(), idEntidade, common::kRazaoSocial));
    CARREGA_LISTVIEW_FINANCEIRO();
}

void Form_Financeiro::RECEBE_ID_PESQUISA_PLANO_CONTAS(qint64 idConta)
{
    // The pick is only handed to the frame; this window keeps no copy of the account.
    m_detail->setCreditAccount(idConta);
}

void Form_Financeiro::RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO(qint64 idConta)
{
    m_detail->setDebitAccount(idConta);
}

void Form_Financeiro::cmd_limpar_Click()
{
    // Resets the partner, the period and the title number. The kind boxes and the status stay as
    // the user left them.
    ID_ENTIDADE_TITULO = 0;
    {
        // Unblocked, clearing the name would already reload the list with the old dates and title
        // number, before the full reset reloads it below.
        const QSignalBlocker quiet(m_entidade);
        m_entidade->clear();
    }
    resetDates();
    m_tituloPesquisa->clear();
    CARREGA_LISTVIEW_FINANCEIRO();
}

void Form_Financeiro::lstv_Financeiro_Click()
{
    // The key is 0 when there is no current row, and BAIXAR is then disabled along with the
    // choice.
    ID_TITULO_ATUAL = m_list->currentKey();
    m_baixar->setEnabled(ID_TITULO_ATUAL != 0);
}

void Form_Financeiro::showDetail(bool shown)
{
    // Callers fill or clear the frame before calling this, because the markSaved() at the end
    // takes the boxes as they stand for the saved state. Anything written to them later can count
    // as unsaved work.
    m_pages->setCurrentWidget(shown ? static_cast<QWidget*>(m_detail) : m_listPage);
    m_list->setEnabled(!shown);
    // The title opens loaded, or cleared for a new one, and closes dropped.
    markSaved(m_detail);
}

bool Form_Financeiro::openTitle(qint64 titleId)
{
    // Read into a local first, so a failed load or a missing title leaves the frame, the loaded
    // record and the partner untouched.
    std::optional<StoredTitle> title;
    if (!guarded(u"Não foi possível carregar o título."_s, [&] { title = CARREGA_FINANCEIRO_EDITANDO(database(), author().company, titleId); }))
        return false;
    if (!title) {
        platform::tellError(QString::fromUtf8(kTitleNotFoundMessage));
        return false;
    }
    // The frame is cleared before it is filled, so nothing typed for another title is carried into
    // this one.
    m_detail->LIMPA_TEXT_FINANCEIRO();
    m_detail->showTitle(*title);
    // The loaded record is what the next save compares with the database. The partner is taken
    // over as well, because the save takes it from ID_ENTIDADE_TITULO and not from the frame.
    m_loadedTitle = title->loaded;
    ID_ENTIDADE_TITULO = title->row.idEntidade;
    return true;
}

void Form_Financeiro::lstv_Financeiro_DblClick()
{
    // The click handler sets the id, so a double click does not depend on a single click having
    // been handled first.
    lstv_Financeiro_Click();
    if (ID_TITULO_ATUAL == 0)
        return;
    if (!openTitle(ID_TITULO_ATUAL))
        return;
    // Set only after the title has loaded. Copies are switched off because they belong to new
    // titles.
    EDITANDO_TITULO = true;
    m_detail->setCopiesEnabled(false);
    showDetail(true);
}

void Form_Financeiro::cmd_AdicionaManual_Click()
{
    // A new title takes its partner from the list's filter, so one must have been picked before
    // the frame opens.
    if (ID_ENTIDADE_TITULO == 0) {
        platform::tell(u"Selecione um Participante."_s, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    EDITANDO_TITULO = false;
    m_detail->LIMPA_TEXT_FINANCEIRO();
    // With no current title, EXCLUIR and BAIXAR have nothing to act on until this one is saved.
    ID_TITULO_ATUAL = 0;
    m_baixar->setEnabled(false);
    m_detail->startNewTitle(common::currentSession().DATA_SERVIDOR);
    {
        // Opening a title may have changed ID_ENTIDADE_TITULO without touching the box, so the
        // name is written again from the id. The blocker keeps an empty name from resetting that
        // id.
        const QSignalBlocker quiet(m_entidade);
        m_entidade->setText(common::RETORNA_NOME_ENTIDADE(database(), ID_ENTIDADE_TITULO, common::kRazaoSocial));
    }
    // The partner is locked while the new title is open, since changing it would change whose
    // title is saved. cmd_FecharFrame_Click() unlocks both controls.
    m_entidade->setEnabled(false);
    m_buscaEntidade->setEnabled(false);
    m_detail->setCopiesEnabled(true);
    showDetail(true);
}

void Form_Financeiro::cmd_FecharFrame_Click()
{
    // FECHAR over a typed title (or settlement) asks first, as leaving the window does.
    if (!platform::leavePanel(m_detail))
        return;
    // Reached only once leaving has been agreed to; a refusal above returns with the frame and all
    // state unchanged.
    m_detail->LIMPA_TEXT_FINANCEIRO();
    EDITANDO_TITULO = false;
    showDetail(false);
    m_entidade->setEnabled(true);
    m_buscaEntidade->setEnabled(true);
    // Undoes the partner that openTitle() took over. With an empty box and a title of partner 12
    // opened, the id would stay 12 and the reload below would list that partner alone.
    if (m_entidade->text().isEmpty())
        ID_ENTIDADE_TITULO = 0;
    CARREGA_LISTVIEW_FINANCEIRO();
}

void Form_Financeiro::kindClicked(bool pagar)
{
    // A stored title keeps the accounts it was saved with; only a new one has them proposed from
    // the account map.
    if (EDITANDO_TITULO)
        return;
    using Kind = common::AccountMapKind;
    const qint64 company = common::currentSession().login.ID_EMPRESA_LOGADA;
    qint64 credit = 0;
    qint64 debit = 0;
    // Both accounts are read before either is set, so a failure on the second does not leave the
    // frame with a mixed pair.
    if (!guarded(u"Não foi possível ler o mapa de contas."_s, [&] {
            // Payable titles use the supplier entries of the map and receivable ones the customer
            // entries, for credit and debit alike.
            credit = common::CONTA_CONTABIL_MAPA(database(), company, ID_ENTIDADE_TITULO,
                pagar ? Kind::FornecedorProvisaoCredito : Kind::ClienteProvisaoCredito);
            debit = common::CONTA_CONTABIL_MAPA(database(), company, ID_ENTIDADE_TITULO,
                pagar ? Kind::FornecedorProvisaoDebito : Kind::ClienteProvisaoDebito);
        }))
        return;
    m_detail->setCreditAccount(credit);
    m_detail->setDebitAccount(debit);
}

void Form_Financeiro::cmd_Salvar_Financeiro_Click()
{
    // The final value is worked out before the texts are read, so what is checked and stored
    // matches the amounts typed last.
    m_detail->CALCULAR_VALOR_FINAL();
    TitleFormTexts texts = m_detail->texts();
    texts.idEntidade = ID_ENTIDADE_TITULO;
    // Holds either the row ready to be stored or the reason for refusing it. The std::get below is
    // valid only because the refusal case returns first.
    std::variant<TitleRow, TitleFormRefusal> checked;
    if (!guarded(u"O título não foi salvo."_s, [&] { checked = checkTitleForm(database(), texts); }))
        return;
    if (const auto* refusal = std::get_if<TitleFormRefusal>(&checked)) {
        platform::tell(refusal->text, refusal->title, refusal->warning ? platform::MessageIcon::Exclamation : platform::MessageIcon::Critical);
        return;
    }
    // Id 0 asks for a new title, and the loaded record is then passed empty, as there is nothing
    // to compare with.
    const qint64 editing = EDITANDO_TITULO ? ID_TITULO_ATUAL : 0;
    qint64 stored = 0;
    bool changedElsewhere = false;
    if (!guarded(u"O título não foi salvo."_s, [&] {
            // guarded() reports every failure as the same false, so this inner catch notes the one
            // that needs a reload and throws it on for the message to be told.
            try {
                stored = SALVAR_FINANCEIRO(database(), author(), editing, std::get<TitleRow>(checked), copiesFromText(m_detail->copiesText()),
                    m_detail->numbersCopies(), editing > 0 ? m_loadedTitle : common::LoadedRecord());
            } catch (const TitleChangedElsewhere&) {
                changedElsewhere = true;
                throw;
            }
        })) {
        // Another workstation saved the title meanwhile: the frame shows what it stored.
        if (changedElsewhere) {
            // What was typed here gives way to the stored title. Opening it also renews
            // m_loadedTitle, so a save after that compares with the newer record. After other
            // failures the typed texts stay in the frame.
            markSaved(m_detail);
            (void)openTitle(editing);
        }
        return;
    }
    // The saved title becomes the one being edited. If a new title was stored as 57, pressing save
    // again changes 57 instead of inserting a second one.
    ID_TITULO_ATUAL = stored;
    EDITANDO_TITULO = true;
    markSaved(m_detail);
    // Without this reload, m_loadedTitle would still describe the title as it was before this
    // save, and the next save would compare with that.
    openTitle(stored);
    platform::tell(u"Salvo com Sucesso."_s, u"SALVANDO"_s, platform::MessageIcon::Information);
}

void Form_Financeiro::cmd_EXCLUIR_Click()
{
    if (ID_TITULO_ATUAL == 0)
        return;
    if (platform::askYesNo(u"ATENÇÃO:\nEssa ação não poderá ser desfeita.\n\nDeseja realmente Excluir esse Título ?"_s, u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    bool deleted = false;
    // A database failure returns without reloading the list. A false `deleted` is a different
    // case: the title was already gone, which is told, and the list is then read again.
    if (!guarded(u"O título não foi excluído."_s, [&] { deleted = EXCLUIR_TITULOS_MANUALMENTE(database(), author(), ID_TITULO_ATUAL); }))
        return;
    if (!deleted)
        platform::tellError(kTitleDeletedElsewhereMessage);
    CARREGA_LISTVIEW_FINANCEIRO();
}

void Form_Financeiro::cmd_BAIXAR_Click()
{
    if (ID_TITULO_ATUAL == 0)
        return;
    // The value and balance the list shows of the title: the settlement takes no other.
    TitleShown shown;
    // The row is looked up by key and not taken from the current row, because the list may have
    // been reloaded since the title was chosen. If the title is no longer listed, `shown` keeps
    // its default values.
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (m_list->key(row) == ID_TITULO_ATUAL) {
            shown = titleShownIn(*m_list->listModel(), row);
            break;
        }
    }
    // The list is read again only when the call reports true; otherwise it stays as it is.
    if (confirmAndSettleWholeBalance(this, ID_TITULO_ATUAL, shown))
        CARREGA_LISTVIEW_FINANCEIRO();
}

void Form_Financeiro::RECARREGAR_TITULO_E_LISTA(qint64 titleId)
{
    // The frame is refilled only if it is in view with this same stored title. With title 5 open,
    // a notice about title 8 must not overwrite it, and a new title being typed is left alone. The
    // list is reloaded in each of these cases.
    if (m_pages->currentWidget() == m_detail && EDITANDO_TITULO && titleId == ID_TITULO_ATUAL)
        openTitle(titleId);
    CARREGA_LISTVIEW_FINANCEIRO();
}

} // namespace finance
