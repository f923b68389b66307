/*
 * Turns sales order items into manufacturing orders by way of two lists. A double click in the
 * upper list plans an item, which then appears as a planning line in the lower one; the lines
 * marked there are gathered into m_gathered, the order frame opens with their total, and
 * cmd_CriarOF_Click makes one order of them. cmd_EXCLUIR_Click goes the other way and hands marked
 * lines back to wait for planning. While the frame is open the lower list is disabled, so its
 * marks cannot drift from what was gathered.
 */
#include "production/ui/Form_PCP.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/NullableValues.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/WindowRoutines.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/PlanningLines.h"
#include "production/ui/ProductionWidgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace production {

using namespace Qt::StringLiterals;

namespace {

using common::kDescricaoExterna;

} // namespace

// buildOrderFrame sets m_frmAddOF, so the frame can be hidden only after it. The handlers need all
// widgets in place, and the two lists are loaded last because the first one reads the product
// filter and the sort buttons.
Form_PCP::Form_PCP(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_PCP"_s);
    setWindowTitle(u"  Programação e Planejamento de Produção"_s);
    setClosesOnEscape(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildLists(), 1);
    layout->addWidget(buildOrderFrame());
    m_frmAddOF->hide();
    setMinimumSize(1000, 640);
    connectHandlers();

    CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA();
    CARREGA_LISTVIEW_PCP();
}

void Form_PCP::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (!m_placed) {
        // The window is placed on its first show only; later shows leave its position alone.
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

QWidget* Form_PCP::buildLists()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    auto* filters = new QHBoxLayout;
    m_cboProduto = addProductFilter(area, filters);
    m_optPedido = new QRadioButton(u"Ordenado Por Cliente"_s, area);
    m_optPedido->setObjectName(u"opt_Pedido"_s);
    // Both radio buttons have the same parent, which makes Qt treat them as exclusive. The query
    // asks only whether m_optNomeItem is checked, so this default means the order by customer.
    m_optPedido->setChecked(true);
    m_optNomeItem = new QRadioButton(u"Ordenado Por Item"_s, area);
    m_optNomeItem->setObjectName(u"opt_NomeItem"_s);
    filters->addWidget(m_optPedido);
    filters->addWidget(m_optNomeItem);
    filters->addStretch();
    layout->addLayout(filters);

    layout->addWidget(new QLabel(u"Itens dos Pedidos de Venda - Aguardando Programação"_s));
    m_lstPcp = new platform::ListView(area);
    m_lstPcp->setObjectName(u"LstV_PCP"_s);
    // The cells in CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA follow these eleven columns by position;
    // change both together.
    addListColumns(m_lstPcp,
        { { u"Id"_s }, { u"Pedido"_s, 70, Qt::AlignCenter }, { u"Item"_s, 50, Qt::AlignCenter }, { u"Pz.Entrega"_s, 90, Qt::AlignCenter },
            { u"Qtde.Pedido"_s, 90, Qt::AlignRight }, { u"Cliente"_s, 220, Qt::AlignLeft }, { u"ID_ITEM"_s },
            { u"Produto"_s, 360, Qt::AlignLeft }, { u"Empresa"_s }, { u"OP GERADA"_s }, { u"ID_OP"_s } });
    layout->addWidget(m_lstPcp, 1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(new QLabel(u"Itens Aguardando Parametrização para OPs "_s));
    m_chkMarcarAll = new QCheckBox(u"Marcar Todos"_s, area);
    m_chkMarcarAll->setObjectName(u"chk_marcar_all"_s);
    lower->addWidget(m_chkMarcarAll);
    lower->addStretch();
    lower->addWidget(
        platform::makeActionButton(area, u"cmd_EXCLUIR"_s, platform::ButtonAction::Back, u"VOLTAR ITEM PARA AGUARDAR PROGRAMAÇÂO"_s));
    m_cmdItens = platform::makeActionButton(area, u"cmd_itens"_s, platform::ButtonAction::Edit, u"Parametrizar OP"_s);
    lower->addWidget(m_cmdItens);
    layout->addLayout(lower);

    m_lstPcpOp = new platform::ListView(area);
    m_lstPcpOp->setObjectName(u"LstV_PCP_OP"_s);
    m_lstPcpOp->setCheckable(true);
    // The first column has no title and receives an empty text for each row, leaving it to the
    // check mark. The other eight are filled by position in CARREGA_LISTVIEW_PCP.
    addListColumns(m_lstPcpOp,
        { { u""_s, 30 }, { u"Id_PCP"_s }, { u"ID_PedidoVenda_Item"_s }, { u"Pedido"_s, 70, Qt::AlignCenter },
            { u"Item"_s, 50, Qt::AlignCenter }, { u"ID_Item"_s }, { u"Descrição Item"_s, 400, Qt::AlignLeft },
            { u"Qtde."_s, 90, Qt::AlignRight }, { u"Pz. Entrega"_s, 90, Qt::AlignLeft } });
    layout->addWidget(m_lstPcpOp, 1);
    return area;
}

QFrame* Form_PCP::buildOrderFrame()
{
    m_frmAddOF = new QFrame(this);
    m_frmAddOF->setObjectName(u"frm_AddOF"_s);
    m_frmAddOF->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_frmAddOF);
    layout->addWidget(new QLabel(u" Parametrizando OP "_s));
    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    m_txtProduto = addBox(m_frmAddOF, left, u"txt_Produto"_s, u"Produto"_s);
    // Product and ordered quantity come from the marked lines and are only shown; the order's own
    // quantity, dates, route and notes are what the user may change.
    m_txtProduto->setReadOnly(true);
    m_txtQtdePedido = addBox(m_frmAddOF, left, u"txt_QtdePedido"_s, u"Qtde.Pedido"_s);
    m_txtQtdePedido->setReadOnly(true);
    m_txtQtdeOp = addBox(m_frmAddOF, left, u"txt_QtdeOp"_s, u"Qtde. OP"_s);
    m_txtDataInicioProducao = addBox(m_frmAddOF, right, u"txt_DataInicioProducao"_s, u"Dt.Inicio Prod."_s);
    m_txtPrazoEntrega = addBox(m_frmAddOF, right, u"txt_PrazoEntrega"_s, u"Prazo Final Prod."_s);
    m_cboRoteiroPadrao = addCombo(m_frmAddOF, right, u"cbo_RoteiroPadrao"_s, u"Roteiro de Produção"_s);
    for (QLineEdit* box : { m_txtQtdePedido, m_txtQtdeOp })
        box->setAlignment(Qt::AlignRight);
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);
    m_txtObsItem = addNotesBox(m_frmAddOF, layout, u"txt_ObsItem"_s);
    addFrameButtons(m_frmAddOF, layout, u"cmd_CriarOF"_s, platform::ButtonAction::Confirm, u"Gerar OP"_s, u"cmd_FECHAR"_s);
    return m_frmAddOF;
}

void Form_PCP::connectHandlers()
{
    // Two signals share the filter: clicked handles a product picked from the list, while changed
    // is needed only to notice that the box was emptied.
    connect(m_cboProduto, &platform::ComboBox::clicked, this, &Form_PCP::cbo_Produto_Click);
    connect(m_cboProduto, &platform::ComboBox::changed, this, &Form_PCP::cbo_Produto_Change);
    connect(m_optPedido, &QRadioButton::clicked, this, &Form_PCP::CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA);
    connect(m_optNomeItem, &QRadioButton::clicked, this, &Form_PCP::CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA);
    connect(m_lstPcp, &QAbstractItemView::doubleClicked, this, &Form_PCP::LstV_PCP_DblClick);
    connect(m_lstPcpOp, &QAbstractItemView::doubleClicked, this, &Form_PCP::LstV_PCP_OP_DblClick);
    m_lstPcpOp->marksAllBy(m_chkMarcarAll);
    connect(findChild<QPushButton*>(u"cmd_EXCLUIR"_s), &QPushButton::clicked, this, &Form_PCP::cmd_EXCLUIR_Click);
    connect(m_cmdItens, &QPushButton::clicked, this, &Form_PCP::cmd_itens_Click);
    connect(findChild<QPushButton*>(u"cmd_CriarOF"_s), &QPushButton::clicked, this, &Form_PCP::cmd_CriarOF_Click);
    connect(findChild<QPushButton*>(u"cmd_FECHAR"_s), &QPushButton::clicked, this, &Form_PCP::cmd_FECHAR_Click);
    // The route text is looked up among the routes of the gathered product. The lambda reads
    // m_gathered when it runs, not when it is connected, so it follows each new gathering.
    followKey(m_cboRoteiroPadrao, m_idRoteiro, this, u"Não foi possível encontrar o roteiro."_s,
        [this](const QString& text) { return common::RETORNA_ID_ROTEIRO_ITEM(database(), text, m_gathered.idItem); });
}

// Refills the upper list under the product filter and the chosen order. The row's key is
// ID_PEDIDO_VENDA_ITEM, which LstV_PCP_DblClick passes on to be planned.
void Form_PCP::CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA()
{
    m_lstPcp->clear();
    std::vector<platform::ListRow> rows;
    common::attempt(u"Não foi possível listar os itens aguardando programação."_s, [&] {
        platform::Query items = waitingSalesOrderItems(database(), { m_idProdutoFiltro, m_optNomeItem->isChecked() });
        while (items.next()) {
            const qint64 key = items.int64(u"ID_PEDIDO_VENDA_ITEM"_s);
            rows.push_back(platform::ListRow::of(key,
                { QString::number(key), items.text(u"ID_PEDIDO_VENDA"_s), items.text(u"NUM_ITEM"_s),
                    common::dateTextOrEmpty(items, u"Prazo_Entrega"_s), quantityText(items, u"Quantidade"_s),
                    items.text(u"RazaoSocialCliente"_s), items.text(u"ID_ITEM"_s), items.text(u"DESCRI_EXT_ITEM"_s),
                    items.text(u"RazaoSocial"_s), items.text(u"Adicionado_PCP"_s), items.text(u"ID_PCP"_s) }));
        }
    });
    m_lstPcp->appendRows(std::move(rows));
}

// Refills the lower list and m_listedLines together. The map must describe exactly the rows on
// show, because markedLines turns checked keys into lines through it.
void Form_PCP::CARREGA_LISTVIEW_PCP()
{
    m_lstPcpOp->clear();
    m_listedLines.clear();
    std::vector<platform::ListRow> rows;
    common::attempt(u"Não foi possível listar os itens aguardando parametrização."_s, [&] {
        platform::Query lines = openPlanningLines(database());
        while (lines.next()) {
            const qint64 key = lines.int64(u"ID_PCP"_s);
            const platform::Decimal quantidade = lines.decimal(u"Quantidade"_s);
            // The quantity is kept as the Decimal read from the database, so later sums need not
            // parse the formatted text of the cell.
            m_listedLines[key] = { key, lines.int64(u"ID_ITEM"_s), quantidade };
            rows.push_back(platform::ListRow::of(key,
                { QString(), QString::number(key), lines.text(u"ID_PEDIDO_VENDA_ITEM"_s), lines.text(u"ID_PEDIDO_VENDA"_s),
                    lines.text(u"NUM_ITEM"_s), lines.text(u"ID_ITEM"_s), lines.text(u"DESCRI_EXT_ITEM"_s),
                    platform::formatPlainNumber(quantidade), common::dateTextOrEmpty(lines, u"Prazo_Entrega"_s) }));
        }
    });
    m_lstPcpOp->appendRows(std::move(rows));
}

void Form_PCP::cbo_Produto_Click()
{
    // Cleared before the lookup, so a failed one leaves no product filter instead of silently
    // keeping the previous product.
    m_idProdutoFiltro = 0;
    common::attempt(u"Não foi possível encontrar o produto."_s,
        [this] { m_idProdutoFiltro = common::RETORNA_ID_ITEM(database(), m_cboProduto->currentText(), kDescricaoExterna); });
    CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA();
    // The planning lines are read without a filter: the chosen product narrows the upper list,
    // while this one is merely read afresh.
    CARREGA_LISTVIEW_PCP();
}

// Acts only when the text becomes empty while a filter is set. With filter 57, typing "AB" does
// nothing; clearing the box sets the filter to 0 and refills both lists, and clearing it again
// returns at once.
void Form_PCP::cbo_Produto_Change(const QString& text)
{
    if (!text.isEmpty() || m_idProdutoFiltro == 0)
        return;
    m_idProdutoFiltro = 0;
    CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA();
    CARREGA_LISTVIEW_PCP();
}

void Form_PCP::LstV_PCP_DblClick()
{
    const qint64 idPedidoVendaItem = m_lstPcp->currentKey();
    // Without a valid key there is no item to plan.
    if (idPedidoVendaItem <= 0)
        return;
    qint64 idPcp = 0;
    if (!common::attempt(u"Não foi possível adicionar o item ao PCP."_s,
            [&] { idPcp = planSalesOrderItem(database(), common::AuditStamp::fromSession(), idPedidoVendaItem); }))
        return;
    // Zero is not a failure of the call but its answer that the item is already planned, which can
    // happen when the list on screen is older than the database.
    if (idPcp == 0) {
        platform::tell(u"Item já adicionado ao PCP."_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    // The item moves from one list to the other, so both are read again.
    CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA();
    CARREGA_LISTVIEW_PCP();
}

// Lets a double click anywhere on the row toggle its mark, as the check box does.
void Form_PCP::LstV_PCP_OP_DblClick()
{
    const int row = m_lstPcpOp->currentRow();
    if (row >= 0)
        m_lstPcpOp->setChecked(row, !m_lstPcpOp->isChecked(row));
}

// Turns the checked row keys into the lines stored at the last refill. A key without a stored line
// is skipped, so callers receive only lines with a known product and quantity.
QList<MarkedLine> Form_PCP::markedLines() const
{
    QList<MarkedLine> marked;
    for (const qint64 key : common::checkedKeys(*m_lstPcpOp)) {
        const auto listed = m_listedLines.find(key);
        if (listed != m_listedLines.end())
            marked << listed->second;
    }
    return marked;
}

void Form_PCP::cmd_EXCLUIR_Click()
{
    QList<qint64> ids;
    for (const MarkedLine& line : markedLines())
        ids << line.idPcp;
    // With nothing marked no write is attempted, but the lists are still refilled below. The same
    // refill follows a failed write, so the screen shows what the database holds.
    if (!ids.isEmpty())
        common::attempt(u"Não foi possível voltar os itens para aguardar programação."_s,
            [&] { (void)returnPlanningLines(database(), ids); });
    CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA();
    CARREGA_LISTVIEW_PCP();
}

// Opens the order frame for the marked lines. The mixed-product refusal comes first and leaves
// boxes and marks untouched, so the user only has to unmark the wrong lines; with no line marked,
// idItem is 0 and the frame stays closed.
void Form_PCP::cmd_itens_Click()
{
    const GatheredLines gathered = gatherMarkedLines(markedLines());
    if (gathered.mixedProducts) {
        platform::tellError(u"Selecione apenas Itens iguais.\n\nPara gerar uma OP com várias seleções, só é permitido o mesmo Item."_s);
        return;
    }
    LIMPA_TEXT_LANCAR_OP();
    if (gathered.idItem == 0)
        return;
    // Stored before the routes are loaded and before any route is chosen, since both the combo's
    // content and its lookup depend on m_gathered.idItem.
    m_gathered = gathered;
    m_txtProduto->setText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), gathered.idItem, kDescricaoExterna));
    // Both quantities start equal: for a gathered total of 50, the ordered and the order's own
    // quantity both show 50, and only the second can be edited.
    const QString total = platform::formatPlainNumber(gathered.quantidade);
    m_txtQtdePedido->setText(total);
    m_txtQtdeOp->setText(total);
    setFrameState(true);
    common::attempt(u"Não foi possível carregar os roteiros do produto."_s,
        [this] { common::CARREGA_COMBO_ROTEIROS_ITEM(*m_cboRoteiroPadrao, m_gathered.idItem); });
    // Filling a combo may leave a row selected. The index is cleared first and the key after it,
    // so that an empty box and m_idRoteiro 0 agree and a route counts only when the user picks it.
    m_cboRoteiroPadrao->setCurrentIndex(-1);
    m_idRoteiro = 0;
}

// The frame and the controls for marking lines exclude each other: opening one disables the
// others. The window is fitted last because the frame's visibility changes the needed height.
void Form_PCP::setFrameState(bool frameOpen)
{
    m_lstPcpOp->setEnabled(!frameOpen);
    m_cmdItens->setEnabled(!frameOpen);
    m_chkMarcarAll->setEnabled(!frameOpen);
    m_frmAddOF->setVisible(frameOpen);
    common::fitSubWindow(this);
}

// Empties the boxes and the chosen route but not m_gathered, which cmd_itens_Click replaces at the
// next opening of the frame.
void Form_PCP::LIMPA_TEXT_LANCAR_OP()
{
    for (QLineEdit* box : { m_txtProduto, m_txtPrazoEntrega, m_txtQtdePedido, m_txtQtdeOp, m_txtDataInicioProducao })
        box->clear();
    m_txtObsItem->clear();
    common::clearCombo(m_cboRoteiroPadrao);
    m_idRoteiro = 0;
}

// Creates the order in two stages with different outcomes. A refusal of the typed boxes leaves the
// frame open with everything in it, to be corrected; a refusal by the creation itself closes the
// frame, because correcting the boxes would not help.
void Form_PCP::cmd_CriarOF_Click()
{
    NewOrder order;
    // Product, total and planning lines come from m_gathered, not from the list, so the order
    // covers exactly the lines the frame was opened with.
    order.idItem = m_gathered.idItem;
    order.quantidade = m_gathered.quantidade;
    order.idRoteiro = m_idRoteiro;
    order.idsPcp = m_gathered.idsPcp;
    order.idsPcpConsulta = m_gathered.idsPcpConsulta;
    QString refusal;
    if (!common::attempt(u"Não foi possível gerar a OP."_s, [&] {
            refusal = readOrderBoxes(database(),
                { m_txtQtdeOp->text(), m_txtDataInicioProducao->text(), m_txtPrazoEntrega->text(), m_txtObsItem->toPlainText() }, order);
        }))
        return;
    // An empty refusal means the boxes were accepted; a text is the message to show.
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        return;
    }
    OrderCreation created;
    // If the call fails, the method returns before anything is cleared, so the typed order stays
    // in the frame for another try.
    if (!common::attempt(u"Não foi possível gerar a OP."_s,
            [&] { created = createManufacturingOrder(database(), common::AuditStamp::fromSession(), order); }))
        return;
    // Needed after either answer: a created order takes its lines out of the open ones, and a
    // refusal means the list no longer matches the database.
    CARREGA_LISTVIEW_PCP();
    // Made, or refused with what was gathered out of date: the typed order is done with.
    markSaved(m_frmAddOF);
    if (!created.refusal.isEmpty()) {
        // What was gathered is out of date: the user starts again from the refilled list.
        LIMPA_TEXT_LANCAR_OP();
        setFrameState(false);
        platform::tell(created.refusal, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    LIMPA_TEXT_LANCAR_OP();
    platform::tell(u"OP Lançada com Sucesso."_s, u"ORDEM DE PRODUÇÃO"_s, platform::MessageIcon::Information);
    setFrameState(false);
}

void Form_PCP::cmd_FECHAR_Click()
{
    // VOLTAR drops the typed order on purpose.
    markSaved(m_frmAddOF);
    LIMPA_TEXT_LANCAR_OP();
    setFrameState(false);
}

} // namespace production
