/*
 * Manages purchase orders in one window: filters select the orders on the left, the clicked
 * order's lines and totals appear on the right, and two frames below, hidden until needed, edit
 * either the order's header or a single line. The clicked order lives in m_idPedido and the
 * clicked line in m_idLinha, while m_idPedidoEditando names the order the header frame will save,
 * with 0 for a new one. A click must therefore precede the actions on an order or a line. A line
 * opened while the header is showing takes its place and gives it back on closing. Deleting or
 * saving resets the ids concerned and reads the lists again.
 */
#include "purchasing/ui/Form_PedidoCompras.h"

#include "common/AuditStamp.h"
#include "common/Calendar.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "common/ui/ColumnBoxes.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListRow.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "purchasing/PurchaseOrderLines.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/PurchasingWrites.h"
#include "purchasing/ui/PurchaseOrderLineFrame.h"
#include "purchasing/ui/PurchasingWindowSupport.h"
#include "common/ui/desk/Reports.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace purchasing {

using namespace Qt::StringLiterals;
using namespace window_support;

namespace {

using common::kRazaoSocial;
using common::kFornecedores;
// Colours the rows of orders already printed; the others are black.
const QColor kPrintedColour(0, 192, 0);

// Makes a right-aligned box for an amount that showTotals() fills and the user cannot type into.
// It is created without a parent and gets one when its layout becomes part of the list area.
QLineEdit* totalBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(130);
    return box;
}

} // namespace

// Builds the widgets, connects them, fills the combos and loads the orders last. The header frame
// must be built before the combos are filled, because it creates them.
Form_PedidoCompras::Form_PedidoCompras(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_PedidoCompras"_s);
    setWindowTitle(u"Pedidos de Compras"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildListArea(), 1);
    layout->addWidget(buildHeaderFrame());
    m_lineFrame = new PurchaseOrderLineFrame(this);
    layout->addWidget(m_lineFrame);
    // Both frames start hidden. openLine(), the double-click on an order and the button for a new
    // order bring up the one they need.
    m_frameHeader->hide();
    m_lineFrame->hide();
    setMinimumSize(1000, 640);
    connectHandlers();

    // A failure here is reported but does not stop the window from opening; the orders can still
    // be listed with the combos incomplete.
    try {
        common::CARREGA_COMBO_ENTIDADES(*m_cboFornecedor, kRazaoSocial, kFornecedores);
        common::CARREGA_COMBO_TERMOS_FISCAIS(*m_cboObsCadastrada);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os fornecedores e as observações."_s, error.userText());
    }
    m_lineFrame->loadCombos();
    // Runs after the combos have been filled, so the header starts with nothing chosen in them.
    LIMPA_TEXT_PED_COMPRA();
    // Must precede the list load, which takes its period from these two date boxes.
    IMPUT_DATA();
    CARREGA_LISTVIEW_PEDIDOS_COMPRA();
}

void Form_PedidoCompras::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // Show events repeat whenever the window reappears, so the flag confines the placing to the
    // first of them.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

// Builds the filter row and, side by side, the orders with their buttons and the lines with their
// buttons and totals. The total boxes are created here but stay empty until an order is clicked.
QWidget* Form_PedidoCompras::buildListArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    auto* filters = new QHBoxLayout;
    m_optEmAberto = new QRadioButton(u"Em Aberto"_s);
    m_optEmAberto->setObjectName(u"opt_Em_Aberto"_s);
    // Checked before connectHandlers() runs, so no load is triggered while half of the window does
    // not exist yet.
    m_optEmAberto->setChecked(true);
    m_optImpresso = new QRadioButton(u"Já Impressos"_s);
    m_optImpresso->setObjectName(u"opt_impresso"_s);
    filters->addWidget(m_optEmAberto);
    filters->addWidget(m_optImpresso);
    // Adds a label and a centred box to the filter row and returns the box, so each filter keeps a
    // pointer for the list load to read.
    const auto box = [&](const QString& name, const QString& label) {
        filters->addWidget(new QLabel(label));
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaximumWidth(100);
        filters->addWidget(edit);
        return edit;
    };
    m_txtDataInicial = box(u"txt_DataInicial"_s, u"Dt. Incial"_s);
    m_txtDataFinal = box(u"txt_DataFinal"_s, u"Dt. Final"_s);
    m_txtNumPedPesquisa = box(u"txt_num_ped_pesquisa"_s, u"Nº Pedido"_s);
    // The list's filters hold no work a close could lose.
    for (QWidget* filter : { m_txtDataInicial, m_txtDataFinal, m_txtNumPedPesquisa })
        platform::holdsNoWork(filter);
    filters->addWidget(textButton(area, u"cmd_atualizar"_s, u"Atualizar"_s, u"ATUALIZAR"_s));
    filters->addStretch();
    layout->addLayout(filters);

    auto* lists = new QHBoxLayout;
    auto* orders = new QVBoxLayout;
    orders->addWidget(new QLabel(u"Pedidos de Compra :"_s));
    // Column 2, of width 0, carries the supplier's id, which lstv_Pedidos_Compra_Click() reads by
    // position. The loader also supplies one colour for each of the four columns, so a new column
    // touches all three places.
    m_lstPedidos = makeList(area, u"lstv_Pedidos_Compra"_s,
        { { u"Nº Pedido"_s, 80, Qt::AlignLeft }, { u"ID_Empresa"_s, 0, {} }, { u"ID_Entidade_Fornecedor"_s, 0, {} },
            { u"Fornecedor"_s, 260, Qt::AlignLeft } });
    orders->addWidget(m_lstPedidos, 1);
    auto* orderButtons = new QHBoxLayout;
    orderButtons->addWidget(textButton(area, u"cmd_NOVO_Ped_Compra"_s, u"Adicionar"_s, u"ADICIONAR"_s));
    orderButtons->addWidget(textButton(area, u"cmd_EXCLUIR"_s, u"Estornar"_s, QString()));
    orderButtons->addWidget(textButton(area, u"cmd_EXCLUIR_DEF"_s, u"Excluir"_s, u"EXCLUIR"_s));
    orderButtons->addWidget(textButton(area, u"cmd_Imprimir"_s, u"Imprimir"_s, u"IMPRIMIR"_s));
    orderButtons->addWidget(textButton(area, u"Prin_OF_SemRoteiro"_s, u"Imprimir Interno"_s, u"IMPRIMIR COM ID PRODUTO INTERNO"_s));
    orders->addLayout(orderButtons);
    lists->addLayout(orders, 2);

    auto* lines = new QVBoxLayout;
    lines->addWidget(new QLabel(u"Itens Pedidos de Compra"_s));
    // CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA() fills these eleven columns by position. The ids in
    // columns of width 0 are not shown, and the line's own id serves as the row key as well.
    m_lstItens = makeList(area, u"ListView_Pedido_Compra_Itens"_s,
        { { u"ID_PEDIDO_COMPRA_ITEM"_s, 0, {} }, { u"ID_PEDIDO_COMPRA"_s, 0, {} }, { u"NºItem "_s, 55, Qt::AlignCenter },
            { u"Cotação"_s, 60, Qt::AlignLeft }, { u"Nº Req."_s, 60, Qt::AlignLeft }, { u"ID_Item"_s, 0, {} },
            { u"Descrição do Produto / Item"_s, 240, Qt::AlignLeft }, { u"Un."_s, 45, Qt::AlignCenter }, { u"Qtde"_s, 80, Qt::AlignRight },
            { u"Valor SubTotal"_s, 110, Qt::AlignRight }, { u"Prazo Entrega"_s, 90, Qt::AlignCenter } });
    lines->addWidget(m_lstItens, 1);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(textButton(area, u"cmd_NOVO_PedCompra_item"_s, u"Adicionar Item"_s, u"ADICIONAR"_s));
    lineButtons->addWidget(textButton(area, u"cmd_excluir_Itens_Pedido"_s, u"Excluir Item"_s, u"EXCLUIR"_s));
    lineButtons->addStretch();
    lines->addLayout(lineButtons);
    auto* totals = new QHBoxLayout;
    m_txtTTProdutos = totalBox(u"txt_tt_produtos"_s);
    m_txtTTIpi = totalBox(u"txt_TT_ipi"_s);
    m_txtTTIcms = totalBox(u"txt_TT_icms"_s);
    m_txtTTFrete = totalBox(u"txt_TT_Frete"_s);
    m_txtTTPedido = totalBox(u"txt_TT_pedido"_s);
    // Pairs each label with its box, so the loop sets the order in which the totals appear;
    // showTotals() writes through the members and does not depend on it.
    const std::pair<QString, QLineEdit*> labelled[] = { { u"Valor Produtos"_s, m_txtTTProdutos }, { u"Valor IPI"_s, m_txtTTIpi },
        { u"Valor ICMS"_s, m_txtTTIcms }, { u"Valor Frete"_s, m_txtTTFrete }, { u"Valor Total do Pedido"_s, m_txtTTPedido } };
    for (const auto& [label, edit] : labelled) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(label));
        column->addWidget(edit);
        totals->addLayout(column);
    }
    lines->addLayout(totals);
    lists->addLayout(lines, 3);
    layout->addLayout(lists, 1);
    return area;
}

// Builds the frame for the order's supplier and notes. It assigns m_frameHeader itself, and the
// constructor relies on that member right after adding the returned frame to the layout.
QFrame* Form_PedidoCompras::buildHeaderFrame()
{
    m_frameHeader = new QFrame(this);
    m_frameHeader->setObjectName(u"Frame_AdicionarPedCompra"_s);
    m_frameHeader->setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(m_frameHeader);
    auto* form = new QFormLayout;
    m_txtPedCompra = new QLineEdit(m_frameHeader);
    m_txtPedCompra->setObjectName(u"txt_pedCompra"_s);
    // Read-only because the number comes from the stored order. It stays blank for a new order,
    // whose boxes are cleared and not loaded.
    m_txtPedCompra->setReadOnly(true);
    m_txtPedCompra->setStyleSheet(u"color: red"_s);
    m_txtPedCompra->setMaximumWidth(120);
    form->addRow(u"Pedido Compra"_s, m_txtPedCompra);
    m_cboFornecedor = new platform::ComboBox(m_frameHeader);
    m_cboFornecedor->setObjectName(u"cbo_fornecedor"_s);
    form->addRow(u"Fornecedor"_s, m_cboFornecedor);
    auto* termo = new QHBoxLayout;
    m_cboObsCadastrada = new platform::ComboBox(m_frameHeader);
    m_cboObsCadastrada->setObjectName(u"cbo_OBS_Cadastrada"_s);
    termo->addWidget(m_cboObsCadastrada, 1);
    termo->addWidget(textButton(m_frameHeader, u"cmd_Add_Obs"_s, u"Adicionar"_s, u"ADICIONAR"_s));
    form->addRow(u"Selecione a Observação"_s, termo);
    layout->addLayout(form, 2);
    auto* obs = new QVBoxLayout;
    obs->addWidget(new QLabel(u"Observações do Pedido de Compras"_s));
    m_txtObs = new QPlainTextEdit(m_frameHeader);
    m_txtObs->setObjectName(u"txt_Obs"_s);
    m_txtObs->setMaximumHeight(90);
    obs->addWidget(m_txtObs);
    layout->addLayout(obs, 3);
    auto* buttons = new QVBoxLayout;
    // Saves the order's header through cmd_SalvarItem_Click(). Lines are saved inside the line
    // frame, which reports back through its saved signal.
    auto* salvar = textButton(m_frameHeader, u"cmd_SalvarItem"_s, u"Salvar"_s, u"salvar item do pedido"_s);
    platform::tellMadeFor(salvar, platform::ButtonAction::Save);
    buttons->addWidget(salvar);
    buttons->addWidget(textButton(m_frameHeader, u"cmd_fechar_pedCompra"_s, u"Fechar"_s, QString()));
    buttons->addStretch();
    layout->addLayout(buttons);
    return m_frameHeader;
}

// Joins buttons to handlers by object name, so a renamed button loses its action without a compile
// error. The handlers take no argument; Qt drops the checked value that clicked carries.
void Form_PedidoCompras::connectHandlers()
{
    const auto on = [this](const QString& name, void (Form_PedidoCompras::*handler)()) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, handler);
    };
    on(u"cmd_atualizar"_s, &Form_PedidoCompras::CARREGA_LISTVIEW_PEDIDOS_COMPRA);
    on(u"cmd_NOVO_Ped_Compra"_s, &Form_PedidoCompras::cmd_NOVO_Ped_Compra_Click);
    on(u"cmd_EXCLUIR"_s, &Form_PedidoCompras::cmd_EXCLUIR_Click);
    on(u"cmd_EXCLUIR_DEF"_s, &Form_PedidoCompras::cmd_EXCLUIR_DEF_Click);
    on(u"cmd_Imprimir"_s, &Form_PedidoCompras::cmd_Imprimir_Click);
    on(u"Prin_OF_SemRoteiro"_s, &Form_PedidoCompras::Prin_OF_SemRoteiro_Click);
    on(u"cmd_NOVO_PedCompra_item"_s, &Form_PedidoCompras::cmd_NOVO_PedCompra_item_Click);
    on(u"cmd_excluir_Itens_Pedido"_s, &Form_PedidoCompras::cmd_excluir_Itens_Pedido_Click);
    on(u"cmd_SalvarItem"_s, &Form_PedidoCompras::cmd_SalvarItem_Click);
    on(u"cmd_fechar_pedCompra"_s, &Form_PedidoCompras::cmd_fechar_pedCompra_Click);
    on(u"cmd_Add_Obs"_s, &Form_PedidoCompras::cmd_Add_Obs_Click);
    // Switching the option makes both buttons emit toggled, one going off and one going on. The
    // test lets the second of these through, so one switch causes one load.
    for (QRadioButton* option : { m_optEmAberto, m_optImpresso }) {
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                CARREGA_LISTVIEW_PEDIDOS_COMPRA();
        });
    }
    connect(m_lstPedidos, &QAbstractItemView::clicked, this, &Form_PedidoCompras::lstv_Pedidos_Compra_Click);
    connect(m_lstPedidos, &QAbstractItemView::doubleClicked, this, &Form_PedidoCompras::lstv_Pedidos_Compra_DblClick);
    // Lets the arrow keys select an order as a click does. The focus and row tests ignore changes
    // made while the list is cleared or refilled from elsewhere and the case of no current row.
    connect(m_lstPedidos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_lstPedidos->hasFocus() && m_lstPedidos->currentRow() >= 0)
            lstv_Pedidos_Compra_Click();
    });
    connect(m_lstItens, &QAbstractItemView::clicked, this, &Form_PedidoCompras::ListView_Pedido_Compra_Itens_Click);
    connect(m_lstItens, &QAbstractItemView::doubleClicked, this, &Form_PedidoCompras::ListView_Pedido_Compra_Itens_DblClick);

    // Turns the chosen name into the supplier's id, which is what the save uses; the text itself
    // is not stored by this window.
    connect(m_cboFornecedor, &platform::ComboBox::clicked, this,
        [this] { m_idEntidade = common::RETORNA_ID_ENTIDADE(database(), m_cboFornecedor->currentText(), kRazaoSocial); });
    // Emptying the box drops the id too, so cmd_SalvarItem_Click() refuses the order and does not
    // save it with the supplier chosen before.
    connect(m_cboFornecedor, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idEntidade = 0;
    });
    // The chosen note is kept as an id; its text is fetched when cmd_Add_Obs_Click() needs it.
    connect(m_cboObsCadastrada, &platform::ComboBox::clicked, this,
        [this] { m_idTermoFiscal = common::RETORNA_ID_TERMO_FISCAL(database(), m_cboObsCadastrada->currentText()); });
    connect(m_cboObsCadastrada, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idTermoFiscal = 0;
    });
    // The totals arrive with the signal, so they are shown without another read. closeLine() comes
    // last and gives the lists back to the user once they show the new state.
    connect(m_lineFrame, &PurchaseOrderLineFrame::saved, this, [this](const PurchaseOrderTotals& totals) {
        markSaved(m_lineFrame);
        CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA();
        showTotals(totals);
        closeLine();
    });
    connect(m_lineFrame, &PurchaseOrderLineFrame::closed, this, &Form_PedidoCompras::closeLine);
}

// Enables or disables both lists together, so that neither the order nor the line can change while
// a line is being edited.
void Form_PedidoCompras::setBrowsing(bool browsing)
{
    m_lstPedidos->setEnabled(browsing);
    m_lstItens->setEnabled(browsing);
}

// A line opens in the header's place; the header, open with whatever the clerk typed there, comes
// back when the line closes, still to be stored by its own CONFIRMAR.
void Form_PedidoCompras::openLine(qint64 idLinha)
{
    // Must be noted before the header is hidden below; afterwards the frame would report itself
    // invisible and would not be restored.
    m_headerBehindLine = m_frameHeader->isVisible();
    setBrowsing(false);
    m_frameHeader->hide();
    // Receives the order as well as the line, since an id of 0 stands for a new line and could not
    // tell which order it belongs to.
    m_lineFrame->open(m_idPedido, idLinha);
}

void Form_PedidoCompras::closeLine()
{
    setBrowsing(true);
    // Reads the flag and clears it in one step, so a second close without another openLine() does
    // not bring the header up again.
    if (std::exchange(m_headerBehindLine, false)) {
        // The call above has just enabled both lists. With the header open again the order list
        // has to be locked once more, as it was before the line was opened.
        m_lstPedidos->setEnabled(false);
        m_frameHeader->show();
    }
}

// Sets the filter to the current month by the session's server date: on 17 April the period starts
// on 1 April, and ULTIMO_DIA_MES() supplies its end.
void Form_PedidoCompras::IMPUT_DATA()
{
    const QDate today = common::currentSession().DATA_SERVIDOR;
    const QDate first(today.year(), today.month(), 1);
    m_txtDataInicial->setText(platform::formatDate(first));
    m_txtDataFinal->setText(platform::formatDate(common::ULTIMO_DIA_MES(first)));
}

// Reads the orders that match the filters. It does not touch m_idPedido, so callers that must drop
// the selection do so themselves, as afterOrderGone() and cmd_SalvarItem_Click() do.
void Form_PedidoCompras::CARREGA_LISTVIEW_PEDIDOS_COMPRA()
{
    m_lstPedidos->clear();
    PurchaseOrderFilter filter;
    const auto from = platform::parseDate(m_txtDataInicial->text());
    const auto to = platform::parseDate(m_txtDataFinal->text());
    // The period counts only as a pair. If one box is blank or cannot be parsed, the other date is
    // ignored too and the filter keeps its default range.
    if (from && to) {
        filter.from = *from;
        filter.to = *to;
    }
    filter.printed = m_optImpresso->isChecked();
    filter.number = m_txtNumPedPesquisa->text();
    try {
        std::vector<platform::ListRow> rows;
        // The qualifier selects the reading routine; the plain name would find this member
        // function.
        for (const PurchaseOrderListRow& order : purchasing::CARREGA_LISTVIEW_PEDIDOS_COMPRA(database(), empresa(), filter)) {
            platform::ListRow row = platform::ListRow::of(order.ID_PEDIDO_COMPRA,
                { QString::number(order.ID_PEDIDO_COMPRA), QString::number(order.ID_EMPRESA), QString::number(order.ID_ENTIDADE),
                    order.RazaoSocial });
            const QColor colour = order.Impresso ? kPrintedColour : QColor(Qt::black);
            // One colour per column, so the entire row shows whether the order has been printed.
            row.foreground = { colour, colour, colour, colour };
            rows.push_back(std::move(row));
        }
        m_lstPedidos->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista de Pedidos de Compra não pôde ser lida."_s, error.userText());
    }
}

// Shows the lines of m_idPedido. The list is emptied first and filled in one go, so after a failed
// read no lines of another order remain beside the current one.
void Form_PedidoCompras::CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA()
{
    m_lstItens->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const PurchaseOrderLineRecord& line : purchasing::CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA(database(), empresa(), m_idPedido))
            rows.push_back(platform::ListRow::of(line.ID_PEDIDO_COMPRA_ITEM,
                { QString::number(line.ID_PEDIDO_COMPRA_ITEM), QString::number(line.ID_PEDIDO_COMPRA), QString::number(line.NUM_ITEM),
                    QString::number(line.ID_COTACAO), QString::number(line.ID_REQUISICAO), QString::number(line.line.ID_ITEM),
                    line.DESCRI_EXT_ITEM, line.Unidade, platform::formatNumber(line.line.Quantidade, u"###,##0.00"),
                    platform::formatCurrency(line.line.SubTotal), platform::formatDate(line.line.Prazo_Entrega) }));
        m_lstItens->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os itens do Pedido de Compra não puderam ser lidos."_s, error.userText());
    }
}

// Clears the header boxes and the chosen note. It leaves m_idPedidoEditando alone, so callers
// decide whether the emptied frame stands for a new order or for one about to be loaded.
void Form_PedidoCompras::LIMPA_TEXT_PED_COMPRA()
{
    m_txtPedCompra->clear();
    for (platform::ComboBox* combo : { m_cboFornecedor, m_cboObsCadastrada })
        common::clearCombo(combo);
    m_txtObs->clear();
    m_idTermoFiscal = 0;
}

void Form_PedidoCompras::LIMPA_TEXT_VALORES_PEDIDO()
{
    for (QLineEdit* box : { m_txtTTPedido, m_txtTTProdutos, m_txtTTFrete, m_txtTTIcms, m_txtTTIpi })
        box->clear();
}

void Form_PedidoCompras::CARREGAR_VALORES_PEDIDO_COMPRA()
{
    // Without an order there is nothing to read, and the boxes stay as they are; emptying them is
    // the caller's part.
    if (m_idPedido == 0)
        return;
    try {
        showTotals(readPurchaseOrderTotals(database(), empresa(), m_idPedido));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os totais do Pedido de Compra não puderam ser lidos."_s, error.userText());
    }
}

// Single place where totals reach the boxes, whether they were read for a clicked order or
// returned by saving or deleting a line.
void Form_PedidoCompras::showTotals(const PurchaseOrderTotals& totals)
{
    m_txtTTPedido->setText(platform::formatCurrency(totals.Total_Pedido));
    m_txtTTProdutos->setText(platform::formatCurrency(totals.Total_Produtos));
    m_txtTTFrete->setText(platform::formatCurrency(totals.Total_Frete));
    m_txtTTIcms->setText(platform::formatCurrency(totals.Total_ICMS));
    m_txtTTIpi->setText(platform::formatCurrency(totals.Total_IPI));
}

// Makes the clicked row the current order and refreshes everything that depends on it. The print,
// return, delete and line actions work with what is stored here.
void Form_PedidoCompras::lstv_Pedidos_Compra_Click()
{
    const int row = m_lstPedidos->currentRow();
    if (row < 0) {
        platform::tellError(u"Nada para selecionar."_s);
        return;
    }
    m_idPedido = m_lstPedidos->key(row);
    m_idEntidade = m_lstPedidos->listModel()->index(row, 2).data().toLongLong();
    // The line clicked before belongs to the previous order, so it is forgotten; otherwise
    // deleting a line could pair it with the new order.
    m_idLinha = 0;
    CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA();
    // Cleared before the read, so that if the read fails the boxes are blank and do not show the
    // previous order's amounts.
    LIMPA_TEXT_VALORES_PEDIDO();
    CARREGAR_VALORES_PEDIDO_COMPRA();
}

// Opens the header of the order that the preceding click selected. The boxes are cleared before
// loading, so an order that cannot be read leaves them empty.
void Form_PedidoCompras::lstv_Pedidos_Compra_DblClick()
{
    if (m_idPedido == 0)
        return;
    LIMPA_TEXT_PED_COMPRA();
    m_idPedidoEditando = m_idPedido;
    CARREGA_PEDIDO_COMPRA_EDITANDO();
    m_lstPedidos->setEnabled(false);
    // The supplier of an existing order is shown but cannot be changed here;
    // cmd_NOVO_Ped_Compra_Click() enables the combo for a new one.
    m_cboFornecedor->setEnabled(false);
    m_lineFrame->hide();
    m_frameHeader->show();
}

// Loads the order named by m_idPedidoEditando into the header frame. Without a record it returns
// before touching m_loaded or the boxes, and showStoredHeader() builds on that to detect a missing
// order.
void Form_PedidoCompras::CARREGA_PEDIDO_COMPRA_EDITANDO()
{
    std::optional<PurchaseOrderHeader> header;
    try {
        header = loadPurchaseOrder(database(), empresa(), m_idPedidoEditando);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Pedido de Compra não pôde ser lido."_s, error.userText());
    }
    if (!header)
        return;
    // Kept for the save, which passes it along so that the stored order can be compared with the
    // state the user started from.
    m_loaded = header->loaded;
    m_txtPedCompra->setText(QString::number(header->ID_PEDIDO_COMPRA));
    m_cboFornecedor->setEditText(header->RazaoSocial);
    // A record without a supplier id does not overwrite the id already taken from the list row.
    if (header->ID_ENTIDADE > 0)
        m_idEntidade = header->ID_ENTIDADE;
    m_txtObs->setPlainText(header->OBS);
}

// Prepares an empty header. With m_idPedido at 0 the add-line button refuses and print, return and
// delete do nothing, because the order does not exist until it is saved.
void Form_PedidoCompras::cmd_NOVO_Ped_Compra_Click()
{
    m_idPedidoEditando = 0;
    m_idPedido = 0;
    // Stops the new order from taking over the supplier of the order clicked before; the save is
    // refused until one is chosen.
    m_idEntidade = 0;
    LIMPA_TEXT_PED_COMPRA();
    LIMPA_TEXT_VALORES_PEDIDO();
    m_lstPedidos->setEnabled(false);
    m_lstItens->clear();
    m_cboFornecedor->setEnabled(true);
    m_lineFrame->hide();
    m_frameHeader->show();
    m_cboFornecedor->setFocus();
}

// Checks the supplier and the note, writes the header and resets the window. An editing id above 0
// updates that order and sends the loaded state along; 0 creates one with an empty state.
void Form_PedidoCompras::cmd_SalvarItem_Click()
{
    if (m_idEntidade == 0) {
        platform::tellError(QString::fromUtf8(kOrderNoSupplierMessage));
        return;
    }
    // Checks the note against its column before the write, so a problem with it is told while the
    // text is still in the box.
    common::ColumnBoxes boxes(u"COMPRAS_PEDIDO"_s);
    boxes.add(u"OBS"_s, m_txtObs);
    if (const QString problem = boxes.problem(); !problem.isEmpty()) {
        platform::tellError(problem);
        return;
    }
    // Separates a refused document from other failures. The inner catch sets the flag and
    // rethrows, so written() still handles the exception and returns false.
    bool refused = false;
    if (!written(u"O Pedido de Compra não foi salvo."_s, [&] {
            try {
                (void)SALVAR_PEDIDO_COMPRA(database(), common::AuditStamp::fromSession(), empresa(), m_idPedidoEditando, m_idEntidade,
                    m_txtObs->toPlainText(), m_idPedidoEditando > 0 ? m_loaded : common::LoadedRecord());
            } catch (const common::DocumentRefused&) {
                refused = true;
                throw;
            }
        })) {
        // After a refusal the typed header is replaced by what is stored. After another failure,
        // such as a lost connection, it stays in the frame so that the user can try again.
        if (refused)
            showStoredHeader();
        return;
    }
    m_idPedidoEditando = 0;
    markSaved(m_frameHeader);
    LIMPA_TEXT_PED_COMPRA();
    CARREGA_LISTVIEW_PEDIDOS_COMPRA();
    m_lstPedidos->setEnabled(true);
    m_frameHeader->hide();
    // The selection is dropped after the save, so the order has to be clicked in the refreshed
    // list before a line can be added to it.
    m_idPedido = 0;
}

// Another workstation deleted or saved the order meanwhile, and the user was told: the window
// shows what is stored, or closes the header when the order is gone.
void Form_PedidoCompras::showStoredHeader()
{
    markSaved(m_frameHeader);
    LIMPA_TEXT_PED_COMPRA();
    CARREGA_LISTVIEW_PEDIDOS_COMPRA();
    // Emptied on purpose as a marker: the load below fills it when a header was read, so a record
    // still empty afterwards means the order is gone or could not be read.
    m_loaded = {};
    CARREGA_PEDIDO_COMPRA_EDITANDO();
    if (m_loaded.empty()) {
        // Set to 0 so that no id of a vanished order is left behind for a later save, then the
        // frame is closed.
        m_idPedidoEditando = 0;
        cmd_fechar_pedCompra_Click();
    }
}

// Hides the header and unlocks the order list. The boxes keep their text, which does no harm
// because both ways of opening the header clear them first.
void Form_PedidoCompras::cmd_fechar_pedCompra_Click()
{
    m_lstPedidos->setEnabled(true);
    m_frameHeader->hide();
}

// Adds the text of the chosen note to the order's notes. Nothing is stored yet; that happens when
// the header is saved.
void Form_PedidoCompras::cmd_Add_Obs_Click()
{
    if (m_idTermoFiscal == 0) {
        platform::tellError(u"Selecione uma Observação"_s, u"ERRO"_s);
        return;
    }
    try {
        const QString description = common::RETORNA_TERMO_FISCAL(database(), m_idTermoFiscal, common::kTermoFiscalDescricao);
        // Passes the present text along with the description, so what the user has typed goes into
        // the new content and is not simply overwritten.
        m_txtObs->setPlainText(appendFiscalTerm(m_txtObs->toPlainText(), description));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A observação não pôde ser lida."_s, error.userText());
    }
}

// The order is deleted: no action may reach it any more, so none is current.
void Form_PedidoCompras::afterOrderGone()
{
    // The ids are reset before the lists are read again, so even if that read fails the buttons no
    // longer point to the deleted order.
    m_idPedido = 0;
    m_idLinha = 0;
    CARREGA_LISTVIEW_PEDIDOS_COMPRA();
    m_lstItens->clear();
    LIMPA_TEXT_VALORES_PEDIDO();
}

// Sends the order back to quotation after a question. A failed write returns early and leaves the
// order selected, so the user can repeat the action.
void Form_PedidoCompras::cmd_EXCLUIR_Click()
{
    if (m_idPedido == 0)
        return;
    if (platform::askYesNo(returnQuestion(m_idPedido), u"ESTORNANDO"_s) != platform::DialogAnswer::Yes)
        return;
    bool returned = false;
    if (!written(u"O Pedido de Compra não foi estornado."_s,
            [&] { returned = returnPurchaseOrderToQuotation(database(), common::AuditStamp::fromSession(), empresa(), m_idPedido); }))
        return;
    // Copied because afterOrderGone() sets the member to 0, while the messages below still need
    // the number.
    const qint64 idPedido = m_idPedido;
    afterOrderGone();
    // False means the routine found no order to return. The window is cleaned up in both cases,
    // and the message then tells that the order was deleted elsewhere.
    if (returned)
        platform::tell(returnedNotice(idPedido), u"ESTORNADO."_s, platform::MessageIcon::Information);
    else
        platform::tell(purchaseOrderDocument(empresa(), idPedido).deletedElsewhere(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

// Deletes the order outright instead of returning it to quotation. It follows the same steps as
// cmd_EXCLUIR_Click(), but success shows no message: the order simply leaves the list.
void Form_PedidoCompras::cmd_EXCLUIR_DEF_Click()
{
    if (m_idPedido == 0)
        return;
    if (platform::askYesNo(deleteQuestion(m_idPedido), u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    bool deleted = false;
    if (!written(u"O Pedido de Compra não foi excluído."_s,
            [&] { deleted = deletePurchaseOrder(database(), common::AuditStamp::fromSession(), empresa(), m_idPedido); }))
        return;
    const qint64 idPedido = m_idPedido;
    afterOrderGone();
    if (!deleted)
        platform::tell(purchaseOrderDocument(empresa(), idPedido).deletedElsewhere(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

// Checks the stored printed mark, asks before a reprint, runs the report and then sets the mark.
void Form_PedidoCompras::cmd_Imprimir_Click()
{
    if (m_idPedido == 0)
        return;
    // Three answers are possible: no value ends the method quietly, false prints at once, and true
    // asks first.
    std::optional<bool> printed;
    if (!written(
            u"O Pedido de Compra não pôde ser lido."_s, [&] { printed = VERIFICAR_SE_JA_FOI_IMPRESSO(database(), empresa(), m_idPedido); }))
        return;
    if (!printed)
        return;
    if (*printed && platform::askYesNo(reprintQuestion(m_idPedido), u"IMPRIMINDO"_s) != platform::DialogAnswer::Yes) {
        // Declining the reprint still refreshes the order list, because the mark just read may be
        // newer than the row on screen.
        m_lstItens->clear();
        CARREGA_LISTVIEW_PEDIDOS_COMPRA();
        return;
    }
    desk::ReportRequest request;
    request.key = u"Pedido_Compras"_s;
    // The order's reports select by the document identifier.
    request.recordId = static_cast<double>(m_idPedido);
    request.documentId = request.recordId;
    // The report runs before the order is marked, so a print that is cancelled or fails leaves the
    // mark as it was.
    const desk::ReportRunResult result = desk::runReport(request);
    // Only a report that was shown or printed counts as printed.
    if (result == desk::ReportRunResult::Shown || result == desk::ReportRunResult::Printed) {
        (void)written(u"O Pedido de Compra não foi marcado como impresso."_s,
            [&] { (void)MARCAR_COMO_IMPRESSO(database(), common::AuditStamp::fromSession(), empresa(), m_idPedido); });
    }
    // Marking can change the row's colour or move the order from the open view to the printed one,
    // so the list is read again and the lines shown are cleared.
    m_lstItens->clear();
    CARREGA_LISTVIEW_PEDIDOS_COMPRA();
}

// Prints the variant with internal product ids. Unlike cmd_Imprimir_Click() it neither looks at
// the printed mark nor sets it, so this printout does not affect which view lists the order.
void Form_PedidoCompras::Prin_OF_SemRoteiro_Click()
{
    const auto id = static_cast<double>(m_idPedido);
    desk::IMPRIMIR_RELATORIO(u"Pedido_Compras_Interno"_s, {}, {}, false, {}, id, 0, false, id, false);
}

void Form_PedidoCompras::ListView_Pedido_Compra_Itens_Click()
{
    // A key of 0 stands for no current row, so m_idLinha keeps its value in that case and the user
    // is told.
    const qint64 key = m_lstItens->currentKey();
    if (key == 0) {
        platform::tellError(u"Nada para Selecionar."_s);
        return;
    }
    m_idLinha = key;
}

// Opens the clicked line for editing unless the check reports it as generated, in which case the
// user is told and the line stays closed.
void Form_PedidoCompras::ListView_Pedido_Compra_Itens_DblClick()
{
    if (m_idLinha == 0)
        return;
    bool generated = false;
    if (!written(u"O item do pedido não pôde ser lido."_s,
            [&] { generated = CHECAR_REQUISICAO_PED_COMPRA_ITEM(database(), empresa(), m_idLinha); }))
        return;
    if (generated) {
        platform::tellError(QString::fromUtf8(kGeneratedLineMessage));
        return;
    }
    // Takes the row that is current at this moment, so the line that opens is the one highlighted
    // in the list.
    m_idLinha = m_lstItens->currentKey();
    if (m_idLinha == 0)
        return;
    openLine(m_idLinha);
}

void Form_PedidoCompras::cmd_NOVO_PedCompra_item_Click()
{
    if (m_idPedido == 0) {
        platform::tellError(QString::fromUtf8(kNoOrderMessage));
        return;
    }
    // The id 0 asks the line frame for a new line; openLine() adds the current order to it.
    openLine(0);
}

void Form_PedidoCompras::cmd_excluir_Itens_Pedido_Click()
{
    if (m_idLinha == 0)
        return;
    if (platform::askYesNo(u"Atenção!! Deseja realmente Excluir esse Item do Pedido ?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    // The delete routine returns the order's new totals, so the boxes are updated from the same
    // call and need no further read.
    PurchaseOrderTotals totals;
    if (!written(u"O item do pedido não foi excluído."_s,
            [&] { totals = EXCLUIR_PEDIDO_ITEM(database(), common::AuditStamp::fromSession(), empresa(), m_idPedido, m_idLinha); }))
        return;
    showTotals(totals);
    CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA();
}

} // namespace purchasing
