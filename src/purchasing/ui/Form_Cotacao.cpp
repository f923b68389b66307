/*
 * Runs a purchasing window with two working tabs: pending requisitions are ticked and sent for
 * quotation on one, and on the other a requisition under quotation is clicked to list its supplier
 * offers, which are typed in, marked fit to buy and turned into purchase orders. A click stores
 * the row's key in a member, and the double-click handlers and the buy button read that member,
 * while printing, deleting and order generation work on the ticked rows instead. The entry frame
 * for one offer keeps its own requisition and offer ids, separate from the clicked ones. Writes
 * run as lambdas inside written(), and lists are read again once it reports success.
 */
#include "purchasing/ui/Form_Cotacao.h"

#include "common/ui/ListAndComboRoutines.h"
#include "purchasing/PurchaseOrderGeneration.h"

#include "common/SearchCallbackProtocol.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/WindowRoutines.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ListView.h"
#include "purchasing/PurchaseOrderGeneration.h"
#include "purchasing/Requisitions.h"
#include "purchasing/SupplierQuotations.h"
#include "purchasing/ui/PurchasingWindowSupport.h"
#include "purchasing/ui/QuotationEntryFrame.h"
#include "common/ui/desk/Reports.h"
#include "common/ui/desk/RightsCheck.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace purchasing {

using namespace Qt::StringLiterals;
using namespace window_support;
using platform::ButtonAction;

namespace {

// Key under which the constructor registers this window as a receiver of partner picks.
const QString kTag = u"Form_Cotacao"_s;
// Two-decimal pattern shared by quantities and amounts. The unit price is the exception: it goes
// through formatPlainNumber.
const QString kMoney = u"###,##0.00"_s;
// Marks the need-by date cell of a requisition for which due() holds; the rest of that row keeps
// its default colour.
const QColor kVencido(255, 0, 0);
// Green is for offers with Gerar_Pedido set, the grey below for the others;
// CARREGA_LISTVIEW_COTACOES paints the row with one or the other.
const QColor kApta(0, 192, 0);
const QColor kDigitada(64, 64, 64);

// Whether the need-by date has come by the server date.
bool due(const QDate& prazo)
{
    // An invalid date is never due, so a requisition without a deadline stays uncoloured. Equality
    // counts: a deadline of the 10th is already due when the server date is the 10th. The
    // workstation's own clock plays no part.
    return prazo.isValid() && prazo <= session().DATA_SERVIDOR;
}

// Pairs the approval right with the logged-in user's id. It is built at each action and not kept
// in a member, and travels on to the purchasing routines, which receive it together with the
// write.
QuotationApprover approver()
{
    return { desk::TEM_PERMISSAO(u"Aprovar_Cotacao"_s), session().login.ID_USUARIO_LOGADO };
}

} // namespace


// The order matters. Both tabs must exist before connectHandlers() looks their buttons up by name,
// and a radio button must be checked before the quotation list is loaded, because the loader takes
// its filter from the radio buttons.
Form_Cotacao::Form_Cotacao(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_Cotacao"_s);
    setWindowTitle(u"Cotações de Preços"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab_Cotacao"_s);
    // Must stay at index 0: cmd_aprovar_Req_Click() switches to that index to show the
    // requisitions it has just sent.
    m_tabs->addTab(buildQuotationTab(), u"Cotações"_s);
    m_tabs->addTab(buildPendingTab(), u"Requisições Adicionadas"_s);
    m_tabs->addTab(new QWidget, u"Tab 2"_s);
    m_tabs->setTabEnabled(2, false);
    layout->addWidget(m_tabs);
    setMinimumSize(1100, 680);
    connectHandlers();

    m_entry->loadLists();
    m_entry->hide();
    // Starts no load by itself, since the radio buttons are connected through clicked, which
    // setChecked() does not emit. The explicit call below fills the list.
    m_optAprovadas->setChecked(true);
    CARREGA_LISTVIEW_REQUISICOES_APROVADAS();
    CARREGA_LISTVIEW_REQUISICOES();
    common::searchProtocol(common::SearchKind::Partner).registerReceiver(kTag, this, [this](qint64 id) { RECEBE_ID_BUSCA(id); });
}

void Form_Cotacao::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // A window gets a show event each time it is shown, so the flag limits the placing to the
    // first one; a window the user has moved keeps its position when it is shown again.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

// Stacks the view options, the requisition list, the offers of the clicked requisition, the buying
// buttons and the entry frame. The two radio buttons share one parent, which is what makes Qt
// treat them as mutually exclusive.
QWidget* Form_Cotacao::buildQuotationTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* options = new QHBoxLayout;
    m_optAprovadas = new QRadioButton(u"Itens em Cotação"_s, tab);
    m_optAprovadas->setObjectName(u"opt_aprovadas"_s);
    m_optPedidoGerado = new QRadioButton(u"Itens Cotados com Pedido Gerado"_s, tab);
    m_optPedidoGerado->setObjectName(u"opt_pedido_gerado"_s);
    options->addWidget(m_optAprovadas);
    options->addWidget(m_optPedidoGerado);
    options->addStretch();
    auto* imprimir = textButton(tab, u"cmd_Itens_Cotar_Todos_Selecionados"_s, u"Imprimir Solicitação de Cotação"_s, {});
    options->addWidget(imprimir);
    auto* excluir = platform::makeActionButton(tab, u"cmd_Excluir_Cotacao"_s, ButtonAction::Delete, u"EXCLUIR COTAÇÃO"_s);
    options->addWidget(excluir);
    layout->addLayout(options);

    // Other code addresses these columns by position: 2 holds the item id read on a click, 8 the
    // need-by date that is painted red and copied into the entry. Inserting or moving a column
    // means changing those indexes and the value order in
    // CARREGA_LISTVIEW_REQUISICOES_APROVADAS(). Columns of width 0 carry values the user does not
    // see.
    m_lstCotacao = makeList(tab, u"lstv_Cotacao"_s,
        { { QString(), 40, Qt::AlignLeft }, { u"N° Req."_s, 60, Qt::AlignLeft }, { u"ID_ITEM"_s, 0, Qt::AlignLeft },
            { u"Descrição do Produto"_s, 300, Qt::AlignLeft }, { u"Obs./ Especificações"_s, 200, Qt::AlignLeft },
            { u"Referencia"_s, 120, Qt::AlignLeft }, { u"Un."_s, 40, Qt::AlignLeft }, { u"Qtde"_s, 80, Qt::AlignRight },
            { u"Dt Neces."_s, 85, Qt::AlignCenter }, { u"Dt Req."_s, 0, Qt::AlignLeft }, { u"Hr. Req"_s, 0, Qt::AlignLeft },
            { u"Solicitante"_s, 100, Qt::AlignLeft }, { u"Ped.Gerado"_s, 75, Qt::AlignCenter } });
    // The ticks choose the requisitions for printing, deleting and order generation. They are
    // independent of the clicked row, which decides whose offers are listed below.
    m_lstCotacao->setCheckable(true);
    layout->addWidget(m_lstCotacao, 2);

    // The fourteen columns are filled by position in CARREGA_LISTVIEW_COTACOES(), so both lists
    // must change together. This list has no check boxes: buying and editing act on the offer
    // clicked last.
    m_lstCotando = makeList(tab, u"ListV_Cotando"_s,
        { { u"Cotação"_s, px(1764), Qt::AlignLeft }, { u"ID_Requisicao"_s, 0, Qt::AlignLeft }, { u"N° Req."_s, px(1940), Qt::AlignCenter },
            { u"ID_ITEM"_s, 0, Qt::AlignLeft }, { u"Fornecedor "_s, px(5468), Qt::AlignLeft }, { u"Qtde"_s, px(2540), Qt::AlignRight },
            { u"Vl. Unitário "_s, px(2469), Qt::AlignRight }, { u"Vl. Subtotal Item"_s, px(3528), Qt::AlignRight },
            { u"Vl. Frete"_s, px(2469), Qt::AlignRight }, { u"Vl. Item + Frete"_s, 0, Qt::AlignRight },
            { u"Prazo Entrega"_s, px(2646), Qt::AlignCenter }, { u"Gerar Ped"_s, px(2117), Qt::AlignCenter },
            { u"Ped. Gerado"_s, px(2293), Qt::AlignCenter }, { u"Nº Pedido"_s, px(2117), Qt::AlignCenter } });
    layout->addWidget(m_lstCotando, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* comprar = platform::makeActionButton(tab, u"cmd_comprar_Item"_s, ButtonAction::Confirm, u"CONFIRMAR ITEM PARA GERAR PEDIDO"_s);
    auto* gerar = textButton(tab, u"cmd_Gerar_Ped"_s, u"Gerar Pedido"_s, u"GERAR PEDIDO"_s);
    buttons->addWidget(comprar);
    buttons->addWidget(gerar);
    layout->addLayout(buttons);

    m_entry = new QuotationEntryFrame(tab);
    layout->addWidget(m_entry, 3);
    // These buttons are switched off while requisitions with a generated order are shown; the
    // print button is left out and stays usable. The save button belongs to the entry frame and is
    // found by name, so the frame has to exist first, and a wrong name would put a null pointer in
    // a list that is used without a check.
    m_changeButtons = { gerar, comprar, m_entry->findChild<QPushButton*>(u"cmd_SalvarItem"_s), excluir };
    return tab;
}

QWidget* Form_Cotacao::buildPendingTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    // Column 6, the deadline, is addressed by index when CARREGA_LISTVIEW_REQUISICOES() colours
    // it, so the order here and the value order there belong together.
    m_lstPendentes = makeList(tab, u"ListV_ItensRequisicao"_s,
        { { u"N°Req."_s, 60, Qt::AlignLeft }, { u"Nº Req."_s, 0, Qt::AlignLeft }, { u"ID_Item"_s, 0, Qt::AlignLeft },
            { u"Descrição do Produto / Item"_s, 400, Qt::AlignLeft }, { u"Un."_s, 40, Qt::AlignLeft }, { u"Qtde"_s, 80, Qt::AlignRight },
            { u"Prazo"_s, 85, Qt::AlignCenter }, { u"Dt.Req."_s, 85, Qt::AlignCenter }, { u"Hr.Req. "_s, 70, Qt::AlignLeft },
            { u"Solicitante"_s, 110, Qt::AlignLeft }, { u"OBS"_s, 250, Qt::AlignLeft } });
    m_lstPendentes->setCheckable(true);
    layout->addWidget(m_lstPendentes, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(platform::makeActionButton(tab, u"cmd_atualizar"_s, ButtonAction::Refresh, u"ATUALIZAR"_s));
    buttons->addWidget(platform::makeActionButton(tab, u"cmd_aprovar_Req"_s, ButtonAction::Confirm, u"ENVIAR PARA COTAÇÃO"_s));
    buttons->addStretch();
    layout->addLayout(buttons);
    return tab;
}

// Finds each button by object name. findChild() searches all descendants, so the save and close
// buttons inside the entry frame are reached too. A name that matches nothing yields null, and the
// connection then fails with no more than a runtime warning.
void Form_Cotacao::connectHandlers()
{
    const auto button = [this](const QString& name) { return findChild<QPushButton*>(name); };
    connect(button(u"cmd_atualizar"_s), &QPushButton::clicked, this, &Form_Cotacao::CARREGA_LISTVIEW_REQUISICOES);
    connect(button(u"cmd_aprovar_Req"_s), &QPushButton::clicked, this, &Form_Cotacao::cmd_aprovar_Req_Click);
    connect(button(u"cmd_Itens_Cotar_Todos_Selecionados"_s), &QPushButton::clicked, this,
        &Form_Cotacao::cmd_Itens_Cotar_Todos_Selecionados_Click);
    connect(button(u"cmd_Excluir_Cotacao"_s), &QPushButton::clicked, this, &Form_Cotacao::cmd_Excluir_Cotacao_Click);
    connect(button(u"cmd_SalvarItem"_s), &QPushButton::clicked, this, &Form_Cotacao::cmd_SalvarItem_Click);
    connect(button(u"cmd_FecharAdicionaItens"_s), &QPushButton::clicked, this, &Form_Cotacao::closeEntry);
    connect(button(u"cmd_comprar_Item"_s), &QPushButton::clicked, this, &Form_Cotacao::cmd_comprar_Item_Click);
    connect(button(u"cmd_Gerar_Ped"_s), &QPushButton::clicked, this, &Form_Cotacao::cmd_Gerar_Ped_Click);
    // Uses clicked, so a click on the option already chosen also reloads the list. The offers are
    // cleared because they belong to a requisition of the view being left, and the change buttons
    // then follow the new view.
    for (QRadioButton* option : { m_optAprovadas, m_optPedidoGerado }) {
        connect(option, &QRadioButton::clicked, this, [this] {
            CARREGA_LISTVIEW_REQUISICOES_APROVADAS();
            m_lstCotando->clear();
            CONTROLAR_GERAR_PEDIDO_DE_ITENS_JA_COM_PEDIDO();
        });
    }
    // On a double-click Qt delivers clicked for the first press before doubleClicked, so the click
    // handler has already stored the id that the double-click handler, which takes no index,
    // relies on.
    connect(m_lstCotacao, &QAbstractItemView::clicked, this, &Form_Cotacao::lstv_Cotacao_Click);
    connect(m_lstCotacao, &QAbstractItemView::doubleClicked, this, &Form_Cotacao::lstv_Cotacao_DblClick);
    connect(m_lstCotando, &QAbstractItemView::clicked, this, &Form_Cotacao::ListV_Cotando_Click);
    connect(m_lstCotando, &QAbstractItemView::doubleClicked, this, &Form_Cotacao::ListV_Cotando_DblClick);
    // A click on the empty area passes an invalid index, which makes the handler reset its id to 0
    // and report that there is nothing to select.
    common::onClickBelowRows(m_lstCotacao, [this] { lstv_Cotacao_Click({}); });
    common::onClickBelowRows(m_lstCotando, [this] { ListV_Cotando_Click({}); });
    // Moving through the requisitions with the keyboard follows, as a click does.
    connect(m_lstCotacao->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // The focus test keeps current-row changes caused while the user is elsewhere, such as a
        // refill of the list, from counting as a choice. The validity test covers the change to no
        // row at all.
        if (m_lstCotacao->hasFocus() && current.isValid())
            lstv_Cotacao_Click(current);
    });
    connect(m_lstPendentes, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            m_lstPendentes->setChecked(index.row(), !m_lstPendentes->isChecked(index.row()));
    });
}

void Form_Cotacao::RECEBE_ID_BUSCA(qint64 idEntidade)
{
    m_entry->RECEBE_ID_BUSCA(idEntidade);
}

// Empties the list before reading, and collects the rows before showing them, so a read that fails
// at the start or halfway leaves an empty list and not a stale or partial one.
void Form_Cotacao::CARREGA_LISTVIEW_REQUISICOES()
{
    m_lstPendentes->clear();
    try {
        std::vector<platform::ListRow> rows;
        RequisitionFilter filter;
        filter.newestFirst = true;
        for (const RequisitionRecord& r : purchasing::CARREGA_LISTVIEW_REQUSICOES(database(), empresa(), filter)) {
            const QString number = QString::number(r.ID_REQUISICAO);
            // The requisition id is the row key, which is what checkedKeys() hands to the
            // approval. The number appears twice because the second column, of width 0, holds it
            // as well.
            platform::ListRow row = platform::ListRow::of(r.ID_REQUISICAO,
                { number, number, QString::number(r.entry.ID_ITEM), r.DESCRI_EXT_ITEM, r.Unidade,
                    platform::formatNumber(r.entry.QUANTIDADE, kMoney), platform::formatDate(r.entry.PRAZO_REQUISICAO),
                    platform::formatDate(r.DATA_CADASTRO), r.entry.HORA_REQUISICAO.toString(u"HH:mm:ss"_s), r.SOLICITANTE, r.entry.OBS });
            // The colour list must first be as long as the texts, eleven here, or index 6 would
            // lie outside it. The other cells keep a default QColor.
            if (due(r.entry.PRAZO_REQUISICAO)) {
                row.foreground.resize(row.texts.size());
                row.foreground[6] = kVencido;
            }
            rows.push_back(std::move(row));
        }
        m_lstPendentes->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista de requisições não pôde ser lida."_s, error.userText());
    }
}

void Form_Cotacao::CARREGA_LISTVIEW_REQUISICOES_APROVADAS()
{
    m_lstCotacao->clear();
    try {
        std::vector<platform::ListRow> rows;
        RequisitionFilter filter;
        // The checked radio button decides which state is read, so whoever changes the option has
        // to call this method afterwards, as the clicked handler does.
        filter.state = m_optPedidoGerado->isChecked() ? RequisitionState::Ordered : RequisitionState::Quoting;
        for (const RequisitionRecord& r : purchasing::CARREGA_LISTVIEW_REQUSICOES(database(), empresa(), filter)) {
            const QString number = QString::number(r.ID_REQUISICAO);
            platform::ListRow row = platform::ListRow::of(r.ID_REQUISICAO,
                { number, number, QString::number(r.entry.ID_ITEM), r.DESCRI_EXT_ITEM, r.entry.OBS, r.entry.Referencia_Cliente, r.Unidade,
                    platform::formatNumber(r.entry.QUANTIDADE, kMoney), platform::formatDate(r.entry.PRAZO_REQUISICAO),
                    platform::formatDate(r.DATA_CADASTRO), r.entry.HORA_REQUISICAO.toString(u"HH:mm:ss"_s), r.SOLICITANTE,
                    r.Pedido_Gerado ? u"SIM"_s : u"NÃO"_s });
            // Same colouring as in the pending list, but the need-by date sits at index 8 here
            // because the note and the reference come before the unit.
            if (due(r.entry.PRAZO_REQUISICAO)) {
                row.foreground.resize(row.texts.size());
                row.foreground[8] = kVencido;
            }
            rows.push_back(std::move(row));
        }
        m_lstCotacao->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista de requisições em cotação não pôde ser lida."_s, error.userText());
    }
}

// Lists the offers of m_idRequisicao, so that member has to be set before the call. The row key is
// the offer's id, which ListV_Cotando_Click() later picks up.
void Form_Cotacao::CARREGA_LISTVIEW_COTACOES()
{
    m_lstCotando->clear();
    try {
        std::vector<platform::ListRow> rows;
        // The namespace qualifier is required: the member function has the same name and would
        // hide the reading routine.
        for (const QuotationRecord& c : purchasing::CARREGA_LISTVIEW_COTACOES(database(), empresa(), m_idRequisicao)) {
            const QString requisition = QString::number(c.ID_REQUISICAO);
            // The requisition id fills two columns, one of them of width 0. The total with freight
            // is added up here: a subtotal of 1,000.00 and freight of 50.00 put 1,050.00 in its
            // column, also of width 0.
            platform::ListRow row = platform::ListRow::of(c.ID_COTACAO,
                { QString::number(c.ID_COTACAO), requisition, requisition, QString::number(c.ID_ITEM), c.RazaoSocial,
                    platform::formatNumber(c.entry.Quantidade, kMoney), platform::formatPlainNumber(c.Valor_Unitario),
                    platform::formatNumber(c.SubTotal, kMoney), platform::formatNumber(c.entry.Valor_Frete, kMoney),
                    platform::formatNumber(c.SubTotal + c.entry.Valor_Frete, kMoney), platform::formatDate(c.entry.Prazo_Entrega),
                    c.entry.Gerar_Pedido ? u"SIM"_s : u"NÃO"_s, c.Pedido_Gerado ? u"SIM"_s : u"NÃO"_s, QString::number(c.ID_PEDIDO_COMPRA) });
            // Paints the entire row first and then gives the offer number back its default colour,
            // so the order of these two statements matters.
            row.foreground.fill(c.entry.Gerar_Pedido ? kApta : kDigitada, row.texts.size());
            row.foreground[0] = QColor();
            rows.push_back(std::move(row));
        }
        m_lstCotando->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista de cotações não pôde ser lida."_s, error.userText());
    }
}

// Ties the changing buttons to the view: with the generated-order option checked they are
// disabled, the entry frame's save button among them, and with the other option they come back.
void Form_Cotacao::CONTROLAR_GERAR_PEDIDO_DE_ITENS_JA_COM_PEDIDO()
{
    for (QPushButton* button : m_changeButtons)
        button->setEnabled(!m_optPedidoGerado->isChecked());
}

void Form_Cotacao::closeEntry()
{
    // Closed after its save, or by VOLTAR, which drops the typed offer on purpose.
    markSaved(m_entry);
    // Both ways of opening the entry disable the requisition list, and this is the one place that
    // enables it again, so any new way of closing the entry must pass through here.
    m_lstCotacao->setEnabled(true);
    m_entry->hide();
}

// Sends the ticked requisitions for quotation. The write stands behind the question in one &&
// condition, so a No skips it and the messages about its result.
void Form_Cotacao::cmd_aprovar_Req_Click()
{
    const std::vector<qint64> ids = common::checkedKeys(*m_lstPendentes);
    if (ids.empty()) {
        platform::tell(u"Selecione pelo menos uma Requisição para Aprovar."_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    int changed = 0;
    if (platform::askYesNo(u"Deseja realmente Aprovar essa(s) Requisição(ões)?"_s, u"APROVANDO"_s) == platform::DialogAnswer::Yes
        && written(u"As requisições não foram enviadas."_s,
            [&] { changed = APROVAR_REQUISICAO(database(), common::AuditStamp::fromSession(), empresa(), ids); })) {
        // A sent requisition leaves the pending list and joins the quotation list, so both are
        // read again. That also happens when the count is 0, as the rows on screen are then out of
        // date.
        CARREGA_LISTVIEW_REQUISICOES();
        CARREGA_LISTVIEW_REQUISICOES_APROVADAS();
        if (changed == 0)
            platform::tell(QString::fromUtf8(kNoRequisitionChangedMessage), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        else
            platform::tell(u"Requisição(ões) Enviada(s) com Sucesso."_s, u"APROVANDO."_s, platform::MessageIcon::Information);
    }
    // Reached after a No or a failed write too; an empty selection is the one case that returns
    // earlier and stays on the pending tab.
    m_tabs->setCurrentIndex(0);
}

void Form_Cotacao::cmd_Itens_Cotar_Todos_Selecionados_Click()
{
    // Kept in a member and not in a local so that requisitionIdText() can still return the list
    // after the report call.
    m_idText = purchasing::requisitionIdText(common::checkedKeys(*m_lstCotacao));
    desk::IMPRIMIR_RELATORIO(u"Itens_Cotacao"_s, {}, {}, false, m_idText, 0, 0, false, 0, false);
}

void Form_Cotacao::cmd_Excluir_Cotacao_Click()
{
    // These keys are requisition ids, since the ticks are on the upper list; the offer clicked
    // below has no influence on what is deleted.
    const std::vector<qint64> ids = common::checkedKeys(*m_lstCotacao);
    if (ids.empty()) {
        platform::tellError(u"Nenhuma requisição Selecionada."_s);
        return;
    }
    if (platform::askYesNo(u"Deseja realmente EXCLUIR essa(s) Cotação(ões)?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    if (written(u"As requisições não foram excluídas."_s,
            [&] { (void)EXCLUIR_COTACOES(database(), common::AuditStamp::fromSession(), empresa(), ids); }))
        CARREGA_LISTVIEW_REQUISICOES_APROVADAS();
}

// Saves a new or an edited offer. Pending calculations in the entry are finished first, then the
// boxes are read, the approval and required values checked, and at last the write attempted; each
// failed stage returns with the entry still open.
void Form_Cotacao::cmd_SalvarItem_Click()
{
    if (!platform::workOutBeforeSave(m_entry))
        return;
    const std::optional<QuotationEntry> entry = m_entry->read();
    if (!entry)
        return;
    // The right is looked up when the offer is to be marked for ordering. An offer that is merely
    // recorded carries an empty approver and skips the limit check.
    const QuotationApprover who = entry->Gerar_Pedido ? approver() : QuotationApprover {};
    // Refused in the old window's order: right and limit, supplier, unit price (the boxes, the
    // delivery date among them, were checked by read()).
    QString problem;
    if (entry->Gerar_Pedido) {
        try {
            // The limit is tested against the subtotal worked out from original value, discount
            // and quantity as typed, because nothing is stored yet. Freight is not handed to the
            // calculation.
            problem = approvalProblem(database(), who,
                purchasing::CALCULA_VALOR_SUBTOTAL(entry->Valor_Original, entry->Valor_Desconto, entry->Quantidade).SubTotal);
        } catch (const platform::DatabaseError& error) {
            platform::tellFailure(u"O limite do usuário não pôde ser lido."_s, error.userText());
            return;
        }
    }
    // Each test runs if no earlier one found a problem, so the user is told a single reason, the
    // first in the order given above.
    if (problem.isEmpty() && entry->ID_ENTIDADE <= 0)
        problem = u"Adicione um Fornecedor válido."_s;
    // Looks at the text of the box and not at a number: a blank or a few spaces are refused here,
    // whereas a typed 0 passes this test.
    if (problem.isEmpty() && m_entry->findChild<QLineEdit*>(u"txt_valor_unitario"_s)->text().trimmed().isEmpty())
        problem = u"Adicione um Valor Unitário válido."_s;
    if (!problem.isEmpty()) {
        platform::tellError(problem);
        return;
    }
    const auto run = [](const auto& step) { return written(u"A cotação não foi salva."_s, step); };
    // A new quotation has nothing another workstation could have changed.
    const QString changed
        = m_idCotacaoEditando > 0 ? supplierQuotationDocument(empresa(), m_idCotacaoEditando).happenedElsewhere(u"alterado"_s) : QString();
    // The state loaded with the offer goes along for an edit, so the save can compare it with what
    // is stored; a new offer passes an empty record.
    if (!common::attemptSaveBack<RequisitionRefusal>(
            run, changed,
            [&] {
                (void)SALVAR_COTACAO(database(), common::AuditStamp::fromSession(), empresa(), m_idRequisicaoEntrada, m_idCotacaoEditando,
                                     *entry, who, m_idCotacaoEditando > 0 ? m_loaded : common::LoadedRecord());
            },
            [&] {
                // Marked as saved only if the reload worked, because the entry then shows stored
                // values. When the offer cannot be read, the typed text and its unsaved state
                // remain.
                if (CARREGAR_COTACAO_EDITANDO())
                    markSaved(m_entry);
            }))
        return;
    m_idCotacaoEditando = 0;
    m_entry->LIMPA_TEXT();
    CARREGA_LISTVIEW_COTACOES();
    closeEntry();
}

// Marks the clicked offer fit to buy. The right is tested before anything is read, the limit
// before the question is asked, so the user is not asked to confirm something that would then be
// refused.
void Form_Cotacao::cmd_comprar_Item_Click()
{
    const QuotationApprover who = approver();
    if (!who.mayApprove) {
        platform::tellError(u"Usuário sem permissão para Autorizar Cotação."_s);
        return;
    }
    if (m_idCotacao == 0)
        return;
    try {
        // Reads the offer afresh, so the limit is checked against the stored subtotal and not
        // against the text of a row that may be old. An offer that is gone becomes a problem text
        // and leaves by the same exit as an exceeded limit.
        const auto quotation = purchasing::CARREGAR_COTACAO_EDITANDO(database(), empresa(), m_idCotacao);
        const QString problem = quotation ? approvalProblem(database(), who, quotation->SubTotal) : u"Cotação não encontrada."_s;
        if (!problem.isEmpty()) {
            platform::tellError(problem);
            return;
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A cotação não pôde ser lida."_s, error.userText());
        return;
    }
    if (platform::askYesNo(u"Cotação nº: %1 - Deseja marcar essa cotação apta para comprar?"_s.arg(m_idCotacao), u"APROVANDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    if (written(u"A cotação não foi marcada."_s,
            [&] { SALVAR_COTACAO_PARA_COMPRAR(database(), common::AuditStamp::fromSession(), empresa(), m_idCotacao, who); }))
        CARREGA_LISTVIEW_COTACOES();
}

// Generates orders from the ticked requisitions. An empty selection is not caught here: the
// routine receives it and answers with its own outcome, from which message, title and icon follow.
void Form_Cotacao::cmd_Gerar_Ped_Click()
{
    PurchaseOrderGenerationResult result;
    if (!written(u"Os pedidos de compra não foram gerados."_s, [&] {
            result = generatePurchaseOrders(database(), empresa(), common::AuditStamp::fromSession(), common::checkedKeys(*m_lstCotacao));
        }))
        return;
    const auto icon = [&result] {
        switch (result.outcome) {
        case PurchaseOrderGenerationResult::Outcome::Generated:
            return platform::MessageIcon::Information;
        case PurchaseOrderGenerationResult::Outcome::NothingCreated:
            return platform::MessageIcon::Exclamation; // a warning: the requisitions were still flagged
        case PurchaseOrderGenerationResult::Outcome::NothingSelected:
            break;
        }
        // Reached through the break of NothingSelected, which is therefore shown as an error and
        // not as a warning.
        return platform::MessageIcon::Critical;
    };
    platform::tell(result.message(), result.title(), icon());
    // Done for each outcome once the write has succeeded, since requisitions may have been flagged
    // even when no order came out. The offers shown may belong to a row that has just left the
    // list.
    CARREGA_LISTVIEW_REQUISICOES_APROVADAS();
    m_lstCotando->clear();
}

void Form_Cotacao::lstv_Cotacao_Click(const QModelIndex& index)
{
    // Reset before the checks, so a click that hits no row leaves no requisition selected and a
    // following double-click does nothing.
    m_idRequisicao = 0;
    if (!index.isValid() || index.row() >= m_lstCotacao->rowCount()) {
        platform::tellError(u"Nada para selecionar."_s, u"Erro."_s);
        return;
    }
    m_idRequisicao = m_lstCotacao->key(index.row());
    CARREGA_LISTVIEW_COTACOES();
    m_idItem = m_lstCotacao->listModel()->text(index.row(), 2).toLongLong();
}

// Opens the entry for a new offer on the clicked requisition. A failed read is reported and leaves
// the optional empty, so it ends at the same test as a requisition that no longer exists.
void Form_Cotacao::lstv_Cotacao_DblClick()
{
    if (m_idRequisicao == 0)
        return;
    std::optional<RequisitionRecord> requisition;
    try {
        requisition = CARREGA_REQUSISICAO_EDITANDO(database(), empresa(), m_idRequisicao);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A requisição não pôde ser lida."_s, error.userText());
    }
    if (!requisition)
        return;
    // An editing id of 0 makes the next save create an offer. The clicked offer is dropped too, so
    // the buy button has no target until one is clicked again.
    m_idCotacaoEditando = 0;
    m_idCotacao = 0;
    m_idRequisicaoEntrada = m_idRequisicao;
    // Has to come before the setters below, which fill the emptied boxes with the requisition's
    // quantity, description and need-by date.
    m_entry->LIMPA_TEXT();
    m_entry->setQuantity(requisition->entry.QUANTIDADE);
    m_entry->setItemText(requisition->DESCRI_EXT_ITEM + u"\r\nOBS: "_s + requisition->entry.OBS.trimmed() + u"\r\nReferencia: "_s
        + requisition->entry.Referencia_Cliente);
    m_entry->setNeedDate(platform::formatDate(requisition->entry.PRAZO_REQUISICAO));
    // Blocks a change of requisition while an offer is being typed; closeEntry() lifts it.
    m_lstCotacao->setEnabled(false);
    m_entry->CARREGA_LISTVIEW_PRODUTOS_COM_PEDIDOS_GERADOS(requisition->entry.ID_ITEM);
    m_entry->show();
    m_entry->focusSupplier();
}

void Form_Cotacao::ListV_Cotando_Click(const QModelIndex& index)
{
    m_idCotacao = 0;
    if (!index.isValid() || index.row() >= m_lstCotando->rowCount()) {
        platform::tellError(u"Nada para selecionar."_s, u"Erro."_s);
        return;
    }
    m_idCotacao = m_lstCotando->key(index.row());
}

// Serves both the opening of an offer and the reload during a save. Nothing is changed until the
// record has been read, so a failure leaves the entry and its ids as they were.
bool Form_Cotacao::CARREGAR_COTACAO_EDITANDO()
{
    std::optional<QuotationRecord> quotation;
    try {
        quotation = purchasing::CARREGAR_COTACAO_EDITANDO(database(), empresa(), m_idCotacaoEditando);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A cotação não pôde ser lida."_s, error.userText());
    }
    if (!quotation)
        return false;
    m_loaded = quotation->loaded;
    // Taken from the stored offer and not from the selected row, so the save writes to the
    // requisition the offer really belongs to.
    m_idRequisicaoEntrada = quotation->ID_REQUISICAO;
    m_entry->LIMPA_TEXT();
    m_entry->load(*quotation);
    return true;
}

void Form_Cotacao::ListV_Cotando_DblClick()
{
    if (m_idCotacao == 0)
        return;
    // The loader takes its id from the member, so the new id must be set before the call and put
    // back if it fails. With offer 7 open and offer 9 unreadable, the member returns to 7 and a
    // save still goes to offer 7.
    const qint64 before = m_idCotacaoEditando;
    m_idCotacaoEditando = m_idCotacao;
    if (!CARREGAR_COTACAO_EDITANDO()) {
        m_idCotacaoEditando = before;
        return;
    }
    const int row = m_lstCotacao->currentRow();
    // Follows the load, which clears the entry first. The date comes from column 8 of the selected
    // requisition, or is blank when no row is current.
    m_entry->setNeedDate(row >= 0 ? m_lstCotacao->listModel()->text(row, 8) : QString());
    m_lstCotacao->setEnabled(false);
    m_entry->show();
}

} // namespace purchasing
