/*
 * Lists manufacturing orders above a posting frame and keeps the two in step through
 * m_idOpEditando, the key of the order last clicked. A click stores that key, makes it the frame's
 * owner and loads its postings; a double click opens the posting editor, and the delete and print
 * buttons act on the same key. The frame answers by signals: editingChanged locks the order list
 * while a posting is edited, and posted leads to the closing question, a refill of the list and a
 * new selection of the order.
 */
#include "production/ui/Form_OF.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/NullableValues.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/WindowRoutines.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "production/ManufacturingOrders.h"
#include "production/ProductionPostings.h"
#include "production/ui/PostingFrame.h"
#include "production/ui/ProductionWidgets.h"
#include "common/ui/desk/Reports.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace production {

using namespace Qt::StringLiterals;

namespace {

using common::kDescricaoExterna;
const QString kSelecioneOp = u"Selecione uma OP."_s;

// The four shop documents of the selected order: button, tooltip and report.
struct ShopDocument {
    QString button;
    QString tooltip;
    QString report;
};
// The table feeds both the button row in buildOrderArea and the click wiring in connectHandlers,
// which finds each button again by its object name. A row added here gets its button and its
// handler without further code, but the name must be unique within the window.
const ShopDocument kShopDocuments[] = { { u"cmd_IMPRIMIR"_s, u"IMPRIMIR OP ROTEIRO"_s, u"OF"_s },
    { u"cmd_pirnt_op_borracha"_s, u"IMPRIMIR OP BORRACHA"_s, u"OF_BORRACHA"_s },
    { u"Prin_OF_Inspecao"_s, u"IMPRIMIR INSPEÇÃO"_s, u"OF_INSPECAO"_s },
    { u"Prin_OF_SemRoteiro"_s, u"IMPRIMIR OP SEM ROTEIRO"_s, u"OF_SR"_s } };

} // namespace

// The order matters: both areas must exist before connectHandlers, which uses their pointers and
// looks buttons up with findChild, and the first load comes last because it reads the filter
// widgets.
Form_OF::Form_OF(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_OF"_s);
    setWindowTitle(u"   Ordens de Produção"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildOrderArea(), 3);
    layout->addWidget(buildPostingArea(), 2);
    setMinimumSize(1080, 660);
    connectHandlers();

    CARREGA_LISTVIEW_ORDEM_PROD();
}

void Form_OF::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // Only the first show places the window; hiding and showing it again does not place it anew.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

QWidget* Form_OF::buildOrderArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    auto* filters = new QHBoxLayout;
    m_cboProduto = addProductFilter(area, filters);
    filters->addWidget(new QLabel(u"Dt. Incial"_s));
    m_txtDataInicial = new QLineEdit(area);
    m_txtDataInicial->setObjectName(u"txt_DataInicial"_s);
    filters->addWidget(m_txtDataInicial);
    filters->addWidget(new QLabel(u"Dt. Final"_s));
    m_txtDataFinal = new QLineEdit(area);
    m_txtDataFinal->setObjectName(u"txt_DataFinal"_s);
    filters->addWidget(m_txtDataFinal);
    for (QLineEdit* date : { m_txtDataInicial, m_txtDataFinal }) {
        date->setAlignment(Qt::AlignCenter);
        date->setMaximumWidth(100);
        // The list's period holds no work a close could lose.
        platform::holdsNoWork(date);
    }
    m_chkMostrarEncerrados = new QCheckBox(u"Mostrar OP Encerradas"_s, area);
    m_chkMostrarEncerrados->setObjectName(u"chk_MostrarEncerrados"_s);
    filters->addWidget(m_chkMostrarEncerrados);
    filters->addWidget(platform::makeActionButton(area, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s));
    filters->addStretch();
    layout->addLayout(filters);

    m_lstOp = new platform::ListView(area);
    m_lstOp->setObjectName(u"LstV_OP"_s);
    // These eleven columns are filled by position in CARREGA_LISTVIEW_ORDEM_PROD, so a column
    // added, removed or moved here needs the same change in the cells there.
    addListColumns(m_lstOp,
        { { u"ID_OP "_s }, { u"Nº OP"_s, 70, Qt::AlignLeft }, { u"ID_Item"_s }, { u"Produto"_s, 330, Qt::AlignLeft },
            { u"Qtde.Ped."_s, 80, Qt::AlignRight }, { u"Prazo Op"_s, 90, Qt::AlignCenter }, { u"A Produzir"_s, 80, Qt::AlignRight },
            { u"Dt.OP"_s, 90, Qt::AlignCenter }, { u"Produzido"_s, 80, Qt::AlignRight }, { u"Aprovado"_s, 80, Qt::AlignRight },
            { u"Refugo"_s, 80, Qt::AlignRight } });
    layout->addWidget(m_lstOp, 1);

    auto* buttons = new QHBoxLayout;
    for (const ShopDocument& document : kShopDocuments)
        buttons->addWidget(platform::makeActionButton(area, document.button, platform::ButtonAction::Print, document.tooltip));
    buttons->addWidget(platform::makeActionButton(area, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s));
    buttons->addStretch();
    layout->addLayout(buttons);
    return area;
}

QWidget* Form_OF::buildPostingArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(new QLabel(u"Apontamentos de produção"_s));
    m_frame = new PostingFrame(area);
    layout->addWidget(m_frame, 1);
    return area;
}

void Form_OF::connectHandlers()
{
    // Choosing a product only changes m_idProdutoFiltro. The order list reads it at its next
    // refill, for example from cmd_atualizar or the check box.
    followKey(m_cboProduto, m_idProdutoFiltro, this, u"Não foi possível encontrar o produto."_s,
        [](const QString& text) { return common::RETORNA_ID_ITEM(database(), text, kDescricaoExterna); });
    connect(findChild<QPushButton*>(u"cmd_atualizar"_s), &QPushButton::clicked, this, &Form_OF::CARREGA_LISTVIEW_ORDEM_PROD);
    // Clicked comes from the user alone, so a setChecked from code would not run this refill.
    connect(m_chkMostrarEncerrados, &QCheckBox::clicked, this, [this] {
        CARREGA_LISTVIEW_ORDEM_PROD();
        // The refilled list shows no order: the postings go, and an open editor closes unsaved.
        m_frame->back();
        m_frame->clearList();
    });
    connect(m_lstOp, &QAbstractItemView::clicked, this, &Form_OF::LstV_OP_Click);
    // Qt emits clicked for the first click of a double click, so LstV_OP_Click has already set the
    // order and its frame by the time LstV_OP_DblClick runs.
    connect(m_lstOp, &QAbstractItemView::doubleClicked, this, &Form_OF::LstV_OP_DblClick);
    connect(findChild<QPushButton*>(u"cmd_EXCLUIR"_s), &QPushButton::clicked, this, &Form_OF::cmd_EXCLUIR_Click);
    for (const ShopDocument& document : kShopDocuments)
        connect(findChild<QPushButton*>(document.button), &QPushButton::clicked, this, [this, report = document.report] { print(report); });
    connect(m_frame, &PostingFrame::editingChanged, this, &Form_OF::setPostingMode);
    connect(m_frame, &PostingFrame::posted, this, &Form_OF::afterPosting);
}

// Rebuilds the list from the current filter widgets. The old rows go before the query runs, so
// after a failed query the list holds at most the rows read until then, not the earlier content.
void Form_OF::CARREGA_LISTVIEW_ORDEM_PROD()
{
    OrderFilter filter;
    filter.idProduto = m_idProdutoFiltro;
    filter.mostrarEncerrados = m_chkMostrarEncerrados->isChecked();
    filter.prazoInicial = platform::parseDate(m_txtDataInicial->text());
    filter.prazoFinal = platform::parseDate(m_txtDataFinal->text());
    m_lstOp->clear();
    std::vector<platform::ListRow> rows;
    common::attempt(u"Não foi possível listar as ordens de produção."_s, [&] {
        platform::Query orders = manufacturingOrders(database(), filter);
        while (orders.next()) {
            const QString id = orders.text(u"ID_OP"_s);
            // The numeric ID_OP is the row's key, which currentKey gives back on a click. Its text
            // fills the first two cells, the ID_OP column and the visible order number.
            rows.push_back(platform::ListRow::of(orders.int64(u"ID_OP"_s),
                { id, id, orders.text(u"ID_ITEM"_s), orders.text(u"DESCRI_EXT_ITEM"_s), quantityText(orders, u"Quantidade"_s),
                    common::dateTextOrEmpty(orders, u"Prazo_Entrega"_s), quantityText(orders, u"Quantidade_OP"_s),
                    common::dateTextOrEmpty(orders, u"DATA_CADASTRO"_s), quantityText(orders, u"Quantidade_Produzida"_s),
                    quantityText(orders, u"Quantidade_Liberada"_s), quantityText(orders, u"Quantidade_Refugo"_s) }));
        }
    });
    m_lstOp->appendRows(std::move(rows));
}

// Reads the current row instead of a clicked index, so afterPosting can call it too. The owner
// must be set before loadList, which takes no argument and knows the order only through it.
void Form_OF::LstV_OP_Click()
{
    m_idOpEditando = m_lstOp->currentKey();
    m_frame->setOwner(m_idOpEditando);
    m_frame->loadList();
}

void Form_OF::LstV_OP_DblClick()
{
    // Zero stands for no selected order, and a posting needs an order to belong to.
    if (m_idOpEditando != 0)
        m_frame->add();
}

void Form_OF::setPostingMode(bool posting)
{
    // The editor stands over the postings list, and the order under it cannot change.
    m_lstOp->setEnabled(!posting);
    m_frame->list()->setVisible(!posting);
    // Hiding or showing the postings list changes the room the content needs, so the window is
    // fitted after the change.
    common::fitSubWindow(this);
}

// Runs once the posting is already stored, so neither the answer to the question nor a failed
// close undoes it. The refill below happens in every case, because the order's produced, approved
// and scrap totals may have changed.
void Form_OF::afterPosting(qint64 idOp, const PostingOutcome& outcome)
{
    // The dialog stands second in the condition: it appears only when the totals have reached the
    // target, and any answer but Yes leaves the order open.
    if (outcome.totals.reachedTarget()
        && platform::askYesNo(u"Quantidade Liberada é Igual ou Superior a Quantidade Programada\n\nDeseja Encerrar essa OP?"_s,
               u"EXCLUINDO"_s)
            == platform::DialogAnswer::Yes)
    {
        // Two failures are kept apart. If the call itself fails, attempt gives false after its own
        // message and nothing more is told; if it runs but returns false, the order was no longer
        // there to close and the user is told so. Starting at true keeps the second message for a
        // real false.
        bool closed = true;
        if (common::attempt(u"Não foi possível encerrar a OP."_s, [&] { closed = closeManufacturingOrder(database(), idOp); }) && !closed)
            platform::tell(kOrderDeletedElsewhere, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
    }
    CARREGA_LISTVIEW_ORDEM_PROD();
    // Found again by the row's own text, the order's number: a quantity column holding the same
    // digits must not be taken for it.
    QString text = QString::number(idOp);
    int criterion = 0;
    (void)common::LOCALIZA_NA_LISTA(m_lstOp, text, criterion);
    m_lstOp->setFocus();
    // Selecting a row from code emits no clicked signal, so the handler is called directly to
    // bring m_idOpEditando, the frame's owner and its postings in line with the row now current.
    LstV_OP_Click();
}

// Deletes the selected order in three steps: refuse if it has postings, ask, then delete. The
// postings are checked before the question so that the user is not asked to confirm something that
// will be refused.
void Form_OF::cmd_EXCLUIR_Click()
{
    if (m_idOpEditando == 0) {
        platform::tellError(kSelecioneOp);
        return;
    }
    // Used twice: by the check before the question and by the delete's own HasPostings result,
    // since a posting may be entered elsewhere while the question is open.
    const QString postings = u"Ação não permitida.  Já existem lançamentos para essa OP."_s;
    bool hasPostings = false;
    if (!common::attempt(u"Não foi possível verificar os lançamentos da OP."_s,
            [&] { hasPostings = CHK_LANCAMENTOS_OP(database(), m_idOpEditando); }))
        return;
    if (hasPostings) {
        platform::tellError(postings);
        return;
    }
    if (platform::askYesNo(u"Ordem Número: %1\n\nAtenção!! Deseja realmente Excluir essa OP ?"_s.arg(m_idOpEditando), u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    // The starting value is never acted on: if the call fails the method returns, and otherwise
    // result has been assigned.
    OrderDeletion result = OrderDeletion::NotFound;
    if (!common::attempt(u"Não foi possível excluir a OP."_s, [&] { result = deleteManufacturingOrder(database(), m_idOpEditando); }))
        return;
    if (result == OrderDeletion::HasPostings) {
        platform::tellError(postings);
        return;
    }
    // Reached both when the order was deleted here and when it was already gone. In either case
    // the list is out of date and the postings shown belong to no order.
    CARREGA_LISTVIEW_ORDEM_PROD();
    m_frame->clearList();
    if (result == OrderDeletion::NotFound) {
        platform::tell(kOrderDeletedElsewhere, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    // Back to no selected order: until a row is clicked again, delete and print answer with
    // kSelecioneOp and a double click on nothing new starts no posting.
    m_idOpEditando = 0;
    m_frame->setOwner(0);
    platform::tell(u"Os Itens dessa Ordem de Produção voltaram para o PCP!"_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

// The key is the report name from kShopDocuments. The order number travels as a double, which
// holds whole numbers exactly up to 2^53, so order 1234 arrives as 1234.0 without loss.
void Form_OF::print(const QString& key)
{
    if (m_idOpEditando == 0) {
        platform::tellError(kSelecioneOp);
        return;
    }
    desk::IMPRIMIR_RELATORIO(key, {}, {}, false, {}, static_cast<double>(m_idOpEditando), 0, false, 0, false);
}

} // namespace production
