/*
 * Searches a company's chart of accounts and hands the double-clicked account to the window that
 * opened the search. Either button takes the typed text as the search in force; the fill then
 * reads that text, the checked column and the row limit, queries the rows and refreshes the count.
 * The company is the logged one unless setNextCompany() named another, and a fill ends by dropping
 * that choice, so it has to be set again right before each fill that needs it. Picking and closing
 * only hide the window.
 */
#include "finance/ui/Form_PlanoContas_PESQUISA.h"

#include "finance/ChartOfAccountsSearch.h"

#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/TextRoutines.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/ui/desk/AccountSearch.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// The account map's tag: after its pick the list shows the logged company's chart again.
const QString kMapTag = u"Form_Mapa_CContabil"_s;

} // namespace

Form_PlanoContas_PESQUISA::Form_PlanoContas_PESQUISA(QWidget* parent)
    : Form_PlanoContas_PESQUISA(common::searchProtocol(common::SearchKind::Account), parent)
{
}

// Only a reference to the protocol is kept, so the protocol must outlive the window. The other
// constructor passes the shared one for account searches.
Form_PlanoContas_PESQUISA::Form_PlanoContas_PESQUISA(common::SearchCallbackProtocol& protocol, QWidget* parent)
    : platform::FormBase(parent)
    , m_protocol(protocol)
{
    setClosesOnEscape(true);
    setObjectName(QString::fromLatin1(desk::kAccountSearchWindow));
    setWindowTitle(u"PLANO DE CONTAS"_s);
    // Qt::Window makes this a window of its own even when it has a parent; without it the search
    // would be drawn inside the parent.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(640, 420);

    m_optNome = new QRadioButton(u"Descrição"_s);
    m_optNome->setObjectName(u"opt_nome_Plano"_s);
    m_optNome->setChecked(true);
    m_optContaContabil = new QRadioButton(u"Conta Contábil"_s);
    m_optContaContabil->setObjectName(u"opt_Conta_Contabil"_s);
    m_optContaReduzida = new QRadioButton(u"Conta Reduzida"_s);
    m_optContaReduzida->setObjectName(u"opt_Conta_Reduzida"_s);
    m_pesquisa = new QLineEdit;
    m_pesquisa->setObjectName(u"txt_pesquisaentidade"_s);
    auto* atualizarList = platform::makeActionButton(nullptr, u"cmd_atualizar_list"_s, platform::ButtonAction::Search, u"PESQUISAR"_s);

    m_list = new platform::ListView;
    m_list->setObjectName(u"lstv_PlanodeContas_Pesquisa"_s);
    m_list->addColumn(u"Id_Plano de Contas"_s, 0);
    m_list->addColumn(u"Descrição"_s, 300, Qt::AlignLeft);
    m_list->addColumn(u"Conta Contabil"_s, 150, Qt::AlignLeft);
    m_list->addColumn(u"Conta Reduzida"_s, 110, Qt::AlignCenter);
    // Column 0 repeats the row's id as text and stays hidden; the pick goes by the row's key
    // instead.
    m_list->setColumnHidden(0, true);

    m_qtdeListV = new QLineEdit(u"30"_s);
    m_qtdeListV->setObjectName(u"txt_QtdeListV"_s);
    m_qtdeListV->setToolTip(u"REGISTROS A EXIBIR"_s);
    m_qtdeListV->setMaximumWidth(60);
    // Beside the row limit: runs the search with the new limit.
    auto* atualizar = platform::makeActionButton(nullptr, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s);
    m_ttRegistros = new QLineEdit;
    m_ttRegistros->setObjectName(u"txt_tt_Registros"_s);
    m_ttRegistros->setReadOnly(true);
    m_ttRegistros->setMaximumWidth(80);

    auto* options = new QHBoxLayout;
    for (QRadioButton* option : {m_optNome, m_optContaContabil, m_optContaReduzida})
        options->addWidget(option);
    options->addStretch();
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_pesquisa, 1);
    searchRow->addWidget(atualizarList);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"*click duplo para carregar a pesquisa"_s));
    bottom->addStretch();
    bottom->addWidget(new QLabel(u"Registros a Exibir:"_s));
    bottom->addWidget(m_qtdeListV);
    bottom->addWidget(atualizar);
    bottom->addWidget(new QLabel(u"Total de Registros:"_s));
    bottom->addWidget(m_ttRegistros);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(searchRow);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    connect(atualizarList, &QPushButton::clicked, this, &Form_PlanoContas_PESQUISA::cmd_atualizar_list_Click);
    // Both buttons run the same slot, so refreshing after a new row limit also takes up text typed
    // since the last search.
    connect(atualizar, &QPushButton::clicked, this, &Form_PlanoContas_PESQUISA::cmd_atualizar_list_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_PlanoContas_PESQUISA::lstv_PlanodeContas_Pesquisa_DblClick);
}

qint64 Form_PlanoContas_PESQUISA::company() const
{
    // 0 means that no company was asked for. With 7 set, the next fill lists and counts company 7;
    // that fill then puts back 0, and the logged company applies again.
    return m_ID_EMPRESA_BUSCA_PLANO_CONTAS != 0 ? m_ID_EMPRESA_BUSCA_PLANO_CONTAS : common::currentSession().login.ID_EMPRESA_LOGADA;
}

void Form_PlanoContas_PESQUISA::CARREGA_LISTVIEW_PLANO_CONTAS_PESQUISA()
{
    AccountSearch search;
    search.idEmpresa = company();
    // The search in force is used, not the text box, so a fill that no button started ignores text
    // typed but not yet searched.
    search.text = m_Pesquisa_Entidae;
    search.limit = common::rowLimit(m_qtdeListV->text());
    // With neither of these options checked, the column keeps the value AccountSearch starts with.
    if (m_optContaContabil->isChecked())
        search.column = AccountSearchColumn::ContaContabil;
    else if (m_optContaReduzida->isChecked())
        search.column = AccountSearchColumn::ContaReduzida;
    // Clearing before the query keeps rows of an earlier search or another company from staying on
    // screen when the read fails.
    m_list->clear();
    try {
        // The rows are gathered first and reach the list only once the whole result has been read,
        // so a failure halfway shows none of them.
        std::vector<platform::ListRow> rows;
        for (const AccountSearchRow& row : PLANO_CONTAS_PESQUISA(common::currentSession().database(), search))
            rows.push_back(platform::ListRow::of(row.id, {QString::number(row.id), row.descricao, row.contaContabil, row.contaReduzida}));
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError&) {
        // A list that cannot be read stays empty; the next search tries again.
    }
    // The count must come before the company is dropped below, because it asks company() too. It
    // depends neither on the search text nor on the limit: a chart of 400 accounts shows 400 even
    // when 30 rows are listed.
    m_ttRegistros->setText(MOSTRAR_QTDE_REGISTROS());
    m_ID_EMPRESA_BUSCA_PLANO_CONTAS = 0;
}

QString Form_PlanoContas_PESQUISA::MOSTRAR_QTDE_REGISTROS()
{
    try {
        // The qualifier is needed: inside the class the plain name finds this member, which hides
        // the free function that does the counting.
        return QString::number(finance::MOSTRAR_QTDE_REGISTROS(common::currentSession().database(), company()));
    } catch (const platform::DatabaseError&) {
        return {};
    }
}

void Form_PlanoContas_PESQUISA::cmd_atualizar_list_Click()
{
    // The box itself is changed first and its text read afterwards, so the search uses the same
    // text the user sees.
    static_cast<void>(common::removeApostrophes(m_pesquisa));
    m_Pesquisa_Entidae = m_pesquisa->text();
    CARREGA_LISTVIEW_PLANO_CONTAS_PESQUISA();
}

void Form_PlanoContas_PESQUISA::lstv_PlanodeContas_Pesquisa_DblClick()
{
    const qint64 chosen = m_list->currentKey();
    // No row is chosen, so nothing is delivered and the window stays open.
    if (chosen == 0)
        return;
    // The tag is read before the delivery, so the test does not depend on what deliver() does to
    // the protocol's state.
    const bool forMap = m_protocol.openerTag() == kMapTag;
    if (m_protocol.deliver(chosen) == common::SearchCallbackProtocol::Delivery::Failed)
        platform::tellFailure(u"Não foi possível entregar a conta escolhida."_s, m_protocol.failure());
    // The window is hidden after a failed delivery as well, once the failure has been told.
    hide();
    // This brings back the logged company because the fill that showed the map's company has
    // already reset the choice to 0. The search text in force still applies.
    if (forMap)
        CARREGA_LISTVIEW_PLANO_CONTAS_PESQUISA();
}

void Form_PlanoContas_PESQUISA::closeEvent(QCloseEvent* event)
{
    // Ignoring the event stops Qt from closing the window, so the same instance can be shown
    // again.
    event->ignore();
    hide();
}

void Form_PlanoContas_PESQUISA::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (parentWidget())
        common::CENTRALIZA_FORM(parentWidget(), this);
    m_ttRegistros->clear();
    // Showing the window refreshes the count alone; the rows stay as the last fill left them.
    m_ttRegistros->setText(MOSTRAR_QTDE_REGISTROS());
}

void ABRIR_PESQUISA_PLANO_CONTAS_EMPRESA(const QString& tag, qint64 idEmpresa, QWidget* owner)
{
    // The search is opened with the tag first. The company is set afterwards, directly before the
    // fill, since a fill in between would use it up.
    desk::ABRIR_PESQUISA_PLANO_CONTAS(tag, owner);
    QWidget* window = desk::searchWindowRegistry().instance(QString::fromLatin1(desk::kAccountSearchWindow), owner ? owner->window() : nullptr);
    // The cast gives null when there is no window or it is of another class; the company and the
    // fill are then skipped.
    if (auto* search = qobject_cast<Form_PlanoContas_PESQUISA*>(window)) {
        search->setNextCompany(idEmpresa);
        search->CARREGA_LISTVIEW_PLANO_CONTAS_PESQUISA();
    }
}

} // namespace finance
