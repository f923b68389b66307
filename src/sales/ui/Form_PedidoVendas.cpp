/*
 * Runs the sales order window: a list of orders, an order screen with header and items, and an
 * item entry that takes the place of the items panel. Selecting an order sets
 * ID_PEDIDO_VENDA_EDITANDO and already fills the order screen, so a double click just switches
 * screens. PEDIDO_EM_EDICAO and ITEM_EM_EDICAO decide whether a save passes the current id or 0
 * for a new record. What was loaded is kept in m_loadedPedido and m_loadedItem and handed back
 * with the save. Saves, deletes and write-offs run inside guarded, whose false result stops the
 * handler.
 */
#include "sales/ui/Form_PedidoVendas.h"

#include "common/LookupKinds.h"
#include "common/ui/SessionWindowSupport.h"
#include "sales/PedidosVenda.h"
#include "sales/PedidoVendaItemBoxes.h"
#include "sales/PedidoVendaItens.h"
#include "sales/PedidoVendaListTexts.h"
#include "sales/PedidoVendaLock.h"
#include "sales/ui/OrderWidgets.h"
#include "sales/ui/PedidoVendaItemFrame.h"
#include "sales/ui/PedidoVendaListScreen.h"
#include "sales/ui/PriceListLookupFrame.h"

#include "common/AuditStamp.h"
#include "common/LookupRoutinesPartners.h"
#include "common/SalesOrderTotals.h"
#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/WindowRoutines.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListRow.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/WorkedOut.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// The receiver is registered under this tag and the partner search is opened with it, so both must
// use the same text for the pick to come back here.
const QString kSearchTag = u"Form_PedidoVendas"_s;

using common::window_support::database;

using common::window_support::empresa;

// A stored total as the header shows it: "0,00" when missing or zero.
QString totalText(const platform::Row& row, const QString& column)
{
    const Decimal value = row.isNull(column) ? Decimal() : row.decimal(column);
    return value.isZero() ? u"0,00"_s : platform::formatNumber(value, u"###,##0.00");
}

} // namespace

// Runs one step and turns three kinds of exception into a message and false; others pass through.
// True means the step ended without one of them, which includes a step that returned early because
// it found no row. Handlers test the result where the next action depends on it and ignore it
// after a mere refresh.
template <typename Step> bool Form_PedidoVendas::guarded(Step&& step)
{
    try {
        step();
        return true;
    } catch (const common::DocumentRefused& refused) {
        // Another workstation got there first: told what happened, then shown what is stored.
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        // Among the three cases this one gives up the typed work, because the refused document has
        // to be shown as stored. The other two leave the boxes alone.
        reloadStored();
        return false;
    } catch (const platform::TypedValueRefusal& refused) {
        // A total the typed items would overflow: the typed work stays for the user to mend.
        platform::tellError(refused.message());
        return false;
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText());
        return false;
    }
}

// Closes the item entry, drops what was typed there and reads the lists and the header again. It
// catches DatabaseError itself because it runs inside a handler of guarded, and an exception
// thrown there would not reach the sibling handlers of the same try.
void Form_PedidoVendas::reloadStored()
{
    try {
        ITEM_EM_EDICAO = false;
        m_itemFrame->LIMPA_TEXT_PEDIDO_ITEM();
        showItemFrame(false);
        CARREGA_LISTVIEW_PEDIDOS();
        CARREGA_LISTVIEW_PEDIDOS_ITEM();
        CARREGA_PEDIDO_VENDA_EDITANTO();
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText());
    }
    markSaved();
}

Form_PedidoVendas::Form_PedidoVendas(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_PedidoVendas"_s);
    setWindowTitle(u"   Pedido de Vendas"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);
    buildListScreen();
    m_orderScreen = buildOrderScreen();
    m_precos = new PriceListLookupFrame;
    layout->addWidget(m_listScreen);
    layout->addWidget(m_orderScreen);
    layout->addWidget(m_precos);
    m_orderScreen->hide();
    m_itemFrame->hide();
    // A pick in the partner search arrives as an id and becomes the order's customer.
    common::searchProtocol(common::SearchKind::Partner)
        .registerReceiver(kSearchTag, this, [this](qint64 id) { RECEBE_ID_BUSCA_Ped_Venda(id); });
    // Comes last because it fills combos and lists that the builders above create.
    Form_Load();
}

void Form_PedidoVendas::buildListScreen()
{
    m_listScreen = new PedidoVendaListScreen;
    m_pedidos = m_listScreen->pedidos();
    // The total box sits on the list screen but follows the current order: showStoredTotals fills
    // it and LIMPA_TEXT_PEDIDO clears it along with the order screen's boxes.
    m_ttValorPedido = m_listScreen->totalBox();
    connect(m_pedidos, &QAbstractItemView::clicked, this, &Form_PedidoVendas::ListV_Pedido_Click);
    connect(m_pedidos, &QAbstractItemView::doubleClicked, this, &Form_PedidoVendas::ListV_Pedido_DblClick);
    connect(m_listScreen->itens(), &QAbstractItemView::clicked, this, &Form_PedidoVendas::ListV_PedidoItens_Click);
    connect(m_listScreen->itens(), &QAbstractItemView::doubleClicked, this, &Form_PedidoVendas::ListV_PedidoItens_DblClick);
    connect(m_listScreen->newButton(), &QPushButton::clicked, this, &Form_PedidoVendas::cmd_NovoRegistro_Click);
    connect(m_listScreen->deleteButton(), &QPushButton::clicked, this, &Form_PedidoVendas::cmd_Excluir_Pedido_Click);
}

// Moving through a list with the keyboard gives no click, so a key release runs the same handler
// as one. Release is used and not press because the current row has moved by then. The base class
// filter goes first and its answer is returned, so this adds a reaction without swallowing the
// key.
bool Form_PedidoVendas::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = platform::FormBase::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        if (watched == m_pedidos)
            ListV_Pedido_Click();
        else if (watched == m_itens)
            LstV_PedidoVendasItens_Click();
    }
    return handled;
}

// A logical row takes two grid rows, the label above its box: row 1 puts the label in grid row 2
// and the box in 3. Widgets placed without this helper use the grid rows directly, as the payment
// combo does with 2 and 3.
QLineEdit* Form_PedidoVendas::addHeaderBox(QGridLayout* grid, const QString& objectName, const QString& label, int row, int column)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    grid->addWidget(new QLabel(label), row * 2, column);
    grid->addWidget(box, row * 2 + 1, column);
    return box;
}

QWidget* Form_PedidoVendas::buildOrderScreen()
{
    auto* screen = new QWidget;
    auto* layout = new QVBoxLayout(screen);
    auto* grid = new QGridLayout;
    m_numeroPedido = addHeaderBox(grid, u"txt_NumeroPedido"_s, u"Número Pedido Venda"_s, 0, 0);
    m_numeroPedido->setReadOnly(true);
    m_numeroPedido->setAlignment(Qt::AlignCenter);
    m_numeroPedido->setStyleSheet(u"color: red"_s);
    m_entidade = addHeaderBox(grid, u"txt_Entidade"_s, u"Cliente"_s, 0, 1);
    m_entidade->setReadOnly(true);
    auto* busca = makeOrderButton(u"cmd_Busca_entidade"_s, u"PESQUISAR"_s);
    grid->addWidget(busca, 1, 2);
    m_formaPagamento = new platform::ComboBox;
    m_formaPagamento->setObjectName(u"cbo_FormaPagamento"_s);
    grid->addWidget(new QLabel(u"Forma de Pagamento"_s), 2, 0);
    grid->addWidget(m_formaPagamento, 3, 0);
    m_dataPedido = addHeaderBox(grid, u"txt_DataPedido"_s, u"Dt. Pedido"_s, 1, 1);
    m_dataPedido->setAlignment(Qt::AlignCenter);
    m_salvarPedido = makeOrderSaveButton(u"cmd_SalvarPedidoVendas"_s, u"CONFIRMAR"_s);
    grid->addWidget(m_salvarPedido, 3, 2);
    m_tipoFrete = new platform::ComboBox;
    m_tipoFrete->setObjectName(u"cbo_TipoFrete"_s);
    // The save sends the combo's text and the load sets it back as text, so the item data 1 and 2
    // play no part in either. Changing a caption therefore changes what new orders store.
    m_tipoFrete->addItem(u"FOB - por conta do Cliente"_s, 1);
    m_tipoFrete->addItem(u"CIF - por conta do Fornecedor"_s, 2);
    grid->addWidget(new QLabel(u"Tipo do Frete"_s), 4, 0);
    grid->addWidget(m_tipoFrete, 5, 0);
    m_transportadora = new platform::ComboBox;
    m_transportadora->setObjectName(u"cbo_Entidade_Transp"_s);
    grid->addWidget(new QLabel(u"Transportadora"_s), 4, 1);
    grid->addWidget(m_transportadora, 5, 1);
    layout->addLayout(grid);

    // A panel of its own, so that showItemFrame can swap the list, totals and buttons for the item
    // entry in one step.
    m_itemsPanel = new QWidget;
    auto* items = new QVBoxLayout(m_itemsPanel);
    items->setContentsMargins(0, 0, 0, 0);
    // The ID column has width 0 and stays out of sight. Item must remain at index 1, since
    // selectedItem reads the number for the delete and write-off questions from there.
    m_itens = makeOrderList(u"LstV_PedidoVendasItens"_s,
        { { u"ID"_s, 0, {} }, { u"Item"_s, 47, Qt::AlignCenter }, { u"Produto"_s, 300, Qt::AlignLeft },
            { u"Contrato"_s, 73, Qt::AlignLeft }, { u"Qtde."_s, 80, Qt::AlignRight }, { u"Valor Unitário"_s, 80, Qt::AlignRight },
            { u"SubTotal"_s, 90, Qt::AlignRight }, { u"Qtde.Entr."_s, 80, Qt::AlignRight }, { u"A Entregar"_s, 80, Qt::AlignRight },
            { u"Prazo"_s, 87, Qt::AlignCenter }, { u"Vl.Faturado"_s, 80, Qt::AlignRight } });
    items->addWidget(m_itens);
    auto* totals = new QGridLayout;
    const auto total = [totals](const QString& objectName, const QString& label, int column) {
        auto* box = new QLineEdit;
        box->setObjectName(objectName);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        totals->addWidget(new QLabel(label), 0, column);
        totals->addWidget(box, 1, column);
        return box;
    };
    m_valorTotalPedido = total(u"txt_ValorTotalPedido"_s, u"Valor Total Pedido"_s, 0);
    m_valorFaturado = total(u"txt_ValorFaturado"_s, u"Valor Já Faturado"_s, 1);
    m_valorAFaturar = total(u"txt_ValorAFaturar"_s, u"Valor a Faturar"_s, 2);
    items->addLayout(totals);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(u"Ultima Alteração feita por:"_s));
    m_ultimaAlteracao = new QLabel;
    m_ultimaAlteracao->setObjectName(u"lbl_Ultima_Alteracao"_s);
    buttons->addWidget(m_ultimaAlteracao);
    buttons->addStretch();
    auto* baixa = makeOrderButton(u"cmd_baixa_manual"_s, u"Baixar Saldos Manualmente"_s);
    buttons->addWidget(baixa);
    auto* excluirItem = makeOrderButton(u"cmd_excluir_pedido_item"_s, u"EXCLUIR"_s);
    auto* voltar = makeOrderButton(u"cmd_fechar_registro"_s, u"VOLTAR"_s);
    m_adicionarItens = makeOrderButton(u"cmd_AdicionarItens"_s, u"ADICIONAR"_s);
    buttons->addWidget(excluirItem);
    buttons->addWidget(voltar);
    buttons->addWidget(m_adicionarItens);
    items->addLayout(buttons);
    layout->addWidget(m_itemsPanel);
    m_itemFrame = new PedidoVendaItemFrame;
    layout->addWidget(m_itemFrame);

    connect(busca, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(kSearchTag, window()); });
    connect(m_salvarPedido, &QPushButton::clicked, this, &Form_PedidoVendas::cmd_SalvarPedidoVendas_Click);
    // The save uses ID_FORMA_PGTO_PEDIDO and not the text, so a pick is resolved to its id here.
    // The changed handler below drops the id when the box is emptied; other text changes leave it
    // as it was. The carrier combo works the same way.
    connect(m_formaPagamento, &platform::ComboBox::clicked, this,
        [this] { ID_FORMA_PGTO_PEDIDO = common::RETORNA_ID_FORMA_PGTO(database(), m_formaPagamento->currentText()); });
    connect(m_formaPagamento, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            ID_FORMA_PGTO_PEDIDO = 0;
    });
    connect(m_transportadora, &platform::ComboBox::clicked, this,
        [this] { ID_TRANSPORTADORA_PEDIDO = common::RETORNA_ID_ENTIDADE(database(), m_transportadora->currentText(), common::kRazaoSocial); });
    connect(m_transportadora, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            ID_TRANSPORTADORA_PEDIDO = 0;
    });
    connect(m_itens, &QAbstractItemView::clicked, this, &Form_PedidoVendas::LstV_PedidoVendasItens_Click);
    connect(baixa, &QPushButton::clicked, this, &Form_PedidoVendas::cmd_baixa_manual_Click);
    connect(m_itemFrame->priceListButton(), &QPushButton::clicked, this, [this] { m_precos->open(); });
    connect(m_itens, &QAbstractItemView::doubleClicked, this, &Form_PedidoVendas::LstV_PedidoVendasItens_DblClick);
    connect(excluirItem, &QPushButton::clicked, this, &Form_PedidoVendas::cmd_excluir_pedido_item_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_PedidoVendas::cmd_fechar_registro_Click);
    connect(m_adicionarItens, &QPushButton::clicked, this, &Form_PedidoVendas::cmd_AdicionarItens_Click);
    connect(m_itemFrame->saveButton(), &QPushButton::clicked, this, &Form_PedidoVendas::cmd_SalvarItem_Click);
    connect(m_itemFrame->backButton(), &QPushButton::clicked, this, &Form_PedidoVendas::cmd_FecharAdicionarItem_Click);
    return screen;
}

// A failure while filling the combos is told by guarded, and the order list is still loaded
// afterwards.
void Form_PedidoVendas::Form_Load()
{
    guarded([this] {
        common::CARREGA_COMBO_FORMA_PGTO(*m_formaPagamento);
        m_itemFrame->loadCombos();
        common::CARREGA_COMBO_ENTIDADES(*m_transportadora, common::kRazaoSocial, common::kFornecedores);
        // Filling an empty combo can select its first entry. Index -1 leaves nothing chosen, so a
        // new order does not start with a payment form, carrier or freight the clerk never picked.
        for (platform::ComboBox* combo : { m_formaPagamento, m_transportadora, m_tipoFrete })
            combo->setCurrentIndex(-1);
    });
    m_listScreen->IMPUT_DATA();
    CARREGA_LISTVIEW_PEDIDOS();
}

void Form_PedidoVendas::CARREGA_LISTVIEW_PEDIDOS()
{
    m_listScreen->CARREGA_LISTVIEW_PEDIDOS();
}

// The list is emptied before the query, so a failed read leaves no lines of the previous order on
// show. The rows are keyed by ID_PEDIDO_VENDA_ITEM, the id that the click handlers and
// selectedItem take from the list.
void Form_PedidoVendas::CARREGA_LISTVIEW_PEDIDOS_ITEM()
{
    m_itens->clear();
    fillOrderList(m_itens, PedidoVendaItens(database(), empresa()).lista(ID_PEDIDO_VENDA_EDITANDO), u"ID_PEDIDO_VENDA_ITEM"_s,
        pedidoItemEditListTexts);
}

// Clears the boxes and the ids behind them, but not ID_PEDIDO_VENDA_EDITANDO, PEDIDO_EM_EDICAO or
// the item list. Callers rely on that: selecting and saving clear the header and then load it
// again by the id that is still set.
void Form_PedidoVendas::LIMPA_TEXT_PEDIDO()
{
    ID_CLIENTE_PEDIDO = 0;
    for (QLineEdit* box : { m_numeroPedido, m_entidade, m_dataPedido, m_valorTotalPedido, m_valorFaturado, m_valorAFaturar, m_ttValorPedido })
        box->clear();
    m_formaPagamento->setEditText(QString());
    m_ultimaAlteracao->clear();
    common::clearCombo(m_tipoFrete);
    m_transportadora->setEditText(QString());
    ID_FORMA_PGTO_PEDIDO = 0;
    ID_TRANSPORTADORA_PEDIDO = 0;
}

void Form_PedidoVendas::showCustomer(qint64 idEntidade)
{
    m_entidade->setText(nomeCnpjEntidade(database(), idEntidade));
}

// The customer id is taken before anything is read. The partner's usual payment form then replaces
// the one chosen before, or leaves the box empty when the partner has none.
void Form_PedidoVendas::RECEBE_ID_BUSCA_Ped_Venda(qint64 idEntidade)
{
    ID_CLIENTE_PEDIDO = idEntidade;
    guarded([&] {
        showCustomer(idEntidade);
        CARREGA_DADOS_FORMA_PGTO(idEntidade);
    });
}

void Form_PedidoVendas::CARREGA_DADOS_FORMA_PGTO(qint64 idEntidade)
{
    m_formaPagamento->setEditText(QString());
    ID_FORMA_PGTO_PEDIDO = 0;
    const qint64 forma = common::RETORNA_FORMA_PGTO_ENTIDADE(database(), idEntidade);
    if (forma > 0) {
        ID_FORMA_PGTO_PEDIDO = forma;
        // The id is already known, so the combo's signals are held back while its text is set. Its
        // handlers would otherwise be free to act on a change the user did not make.
        const QSignalBlocker blocker(m_formaPagamento);
        m_formaPagamento->setEditText(common::RETORNA_DESCRICAO_FORMA_PGTO(database(), forma));
    }
}

// Fills the header from the stored order and keeps the loaded state for the next save. It does
// nothing for id 0 or an order that is not found. An empty payment form, date, freight or carrier
// in the row does not reset the window's value, so call LIMPA_TEXT_PEDIDO first when moving to
// another order.
void Form_PedidoVendas::CARREGA_PEDIDO_VENDA_EDITANTO()
{
    if (ID_PEDIDO_VENDA_EDITANDO == 0)
        return;
    const auto row = PedidosVenda(database(), empresa()).carregar(ID_PEDIDO_VENDA_EDITANDO);
    if (!row)
        return;
    m_loadedPedido = PedidosVenda::loadedOf(*row);
    m_numeroPedido->setText(QString::number(ID_PEDIDO_VENDA_EDITANDO));
    ID_CLIENTE_PEDIDO = row->int64(u"ID_ENTIDADE"_s);
    // A value of 0 leaves the window's id untouched. If the previous order had payment form 3 and
    // this row has 0, the 3 would stay and be shown here unless the header was cleared first.
    if (row->int64(u"ID_FORMA_PGTO"_s) > 0)
        ID_FORMA_PGTO_PEDIDO = row->int64(u"ID_FORMA_PGTO"_s);
    showCustomer(ID_CLIENTE_PEDIDO);
    {
        const QSignalBlocker blocker(m_formaPagamento);
        m_formaPagamento->setEditText(ID_FORMA_PGTO_PEDIDO > 0 ? common::RETORNA_DESCRICAO_FORMA_PGTO(database(), ID_FORMA_PGTO_PEDIDO) : QString());
    }
    if (!row->isNull(u"Data_Pedido"_s))
        m_dataPedido->setText(platform::formatDate(row->date(u"Data_Pedido"_s)));
    showStoredTotals(*row);
    if (!row->text(u"Tipo_Frete"_s).isEmpty())
        m_tipoFrete->setEditText(row->text(u"Tipo_Frete"_s));
    if (row->int64(u"ID_ENTIDADE_TRANSP"_s) > 0)
        ID_TRANSPORTADORA_PEDIDO = row->int64(u"ID_ENTIDADE_TRANSP"_s);
    // Holds the carrier combo's signals until the method ends, as the payment combo's were held in
    // the block above.
    const QSignalBlocker blocker(m_transportadora);
    m_transportadora->setEditText(
        ID_TRANSPORTADORA_PEDIDO > 0 ? common::RETORNA_NOME_ENTIDADE(database(), ID_TRANSPORTADORA_PEDIDO, common::kRazaoSocial) : QString());
}

// The order's total goes to two boxes, one on the order screen and one on the list screen, so both
// agree after a line changes. Missing totals show as 0,00.
void Form_PedidoVendas::showStoredTotals(const platform::Row& row)
{
    m_valorTotalPedido->setText(totalText(row, u"Valor_Total_Pedido"_s));
    m_valorFaturado->setText(totalText(row, u"Valor_Total_Faturado"_s));
    m_valorAFaturar->setText(totalText(row, u"Valor_Total_Saldo"_s));
    m_ultimaAlteracao->setText(row.text(u"USUARIO_ULT_ALT"_s) + u" | "_s + platform::formatDate(row.date(u"DATA_ULT_ALT"_s)));
    m_ttValorPedido->setText(totalText(row, u"Valor_Total_Pedido"_s));
}

// After a line's write: the lines and the order's totals as stored. The header's boxes keep what
// the clerk typed or chose there, unsaved, so leaving still asks over it and the header's own
// CONFIRMAR stores it.
void Form_PedidoVendas::showStoredLines()
{
    CARREGA_LISTVIEW_PEDIDOS_ITEM();
    if (ID_PEDIDO_VENDA_EDITANDO == 0)
        return;
    if (const auto row = PedidosVenda(database(), empresa()).carregar(ID_PEDIDO_VENDA_EDITANDO))
        showStoredTotals(*row);
    // The total boxes are marked one by one because they were just filled from storage. Marking
    // the whole window would also cover the header edits that still wait to be stored.
    for (QWidget* total : { m_valorTotalPedido, m_valorFaturado, m_valorAFaturar, m_ttValorPedido })
        markSaved(total);
}

// The list screen and the order screen exclude each other. The window is fitted after the switch,
// when the visible content has its new size.
void Form_PedidoVendas::showOrderScreen(bool shown)
{
    m_listScreen->setVisible(!shown);
    m_orderScreen->setVisible(shown);
    common::fitSubWindow(this);
}

// Swaps the items panel and the item entry, and blocks the header's CONFIRMAR while the entry is
// open. Fill or clear the entry before calling, since its contents at this moment become the saved
// state that later typing is compared with.
void Form_PedidoVendas::showItemFrame(bool shown)
{
    m_itemsPanel->setVisible(!shown);
    m_itemFrame->setVisible(shown);
    m_salvarPedido->setEnabled(!shown);
    common::fitSubWindow(this);
    // The entry opens on an item loaded or cleared, and closes cleared.
    markSaved(m_itemFrame);
}

// Selecting an order does more than mark a row: it lists the order's items, writes its
// recalculated totals and loads the order screen while that is still hidden. With no current row
// the id becomes 0 and the rest is skipped.
void Form_PedidoVendas::ListV_Pedido_Click()
{
    ID_PEDIDO_VENDA_EDITANDO = m_pedidos->currentKey();
    if (ID_PEDIDO_VENDA_EDITANDO == 0)
        return;
    // From here a save passes this order's id instead of 0 and so changes it rather than adding
    // one.
    PEDIDO_EM_EDICAO = true;
    guarded([this] {
        m_listScreen->CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA_TELA_INICAL(ID_PEDIDO_VENDA_EDITANDO);
        {
            // The retry may run the whole lambda again, so the transaction is opened inside it and
            // each attempt gets its own. Whatever is added here must bear being repeated.
            platform::TransactionRetry::run(database(), [&] {
                platform::Transaction transaction(database());
                common::ATUALIZA_TOTAIS_PEDIDO(database(), ID_PEDIDO_VENDA_EDITANDO);
                transaction.commit();
            });
        }
        // The order matters: the totals are written first so that the load reads the new ones, and
        // the header is cleared before the load so that nothing of the previous order remains
        // where this one has no value.
        LIMPA_TEXT_PEDIDO();
        CARREGA_PEDIDO_VENDA_EDITANTO();
        CARREGA_LISTVIEW_PEDIDOS_ITEM();
    });
    markSaved();
}

// Loads nothing itself. Qt reports a click before the double click, so ListV_Pedido_Click has
// already set the id and filled the order screen.
void Form_PedidoVendas::ListV_Pedido_DblClick()
{
    if (ID_PEDIDO_VENDA_EDITANDO == 0)
        return;
    showOrderScreen(true);
    m_adicionarItens->setFocus();
}

void Form_PedidoVendas::ListV_PedidoItens_Click()
{
    ID_PEDIDO_VENDA_ITEM_EDITANDO = m_listScreen->itens()->currentKey();
}

// Takes the item from the list screen, switches to the order screen and opens the entry over it.
// The order id was set when the order was selected, and both ids are needed to go on.
void Form_PedidoVendas::ListV_PedidoItens_DblClick()
{
    ListV_PedidoItens_Click();
    if (ID_PEDIDO_VENDA_EDITANDO == 0 || ID_PEDIDO_VENDA_ITEM_EDITANDO == 0)
        return;
    ListV_Pedido_DblClick();
    openItemEditing();
}

// With the id at 0 and the flag off, the next save adds an order. The server date goes in after
// LIMPA_TEXT_PEDIDO, which would wipe it, and markSaved comes last so that this prefilled date
// does not count as typed work.
void Form_PedidoVendas::cmd_NovoRegistro_Click()
{
    ID_PEDIDO_VENDA_EDITANDO = 0;
    PEDIDO_EM_EDICAO = false;
    LIMPA_TEXT_PEDIDO();
    m_dataPedido->setText(common::currentSession().dataServidorText());
    m_itens->clear();
    showItemFrame(false);
    showOrderScreen(true);
    markSaved();
}

// Returns to the list with an empty header, while ID_PEDIDO_VENDA_EDITANDO keeps its value. The
// next click in the list loads the header again.
void Form_PedidoVendas::cmd_fechar_registro_Click()
{
    LIMPA_TEXT_PEDIDO();
    showItemFrame(false);
    guarded([this] { CARREGA_LISTVIEW_PEDIDOS(); });
    showOrderScreen(false);
    markSaved();
}

void Form_PedidoVendas::cmd_SalvarPedidoVendas_Click()
{
    if (ID_CLIENTE_PEDIDO == 0) {
        platform::tellError(u"Selecione um Cliente"_s);
        return;
    }
    PedidoVendaHeader header { ID_CLIENTE_PEDIDO, ID_FORMA_PGTO_PEDIDO, std::nullopt, m_tipoFrete->currentText(), ID_TRANSPORTADORA_PEDIDO };
    // An empty box leaves the date unset, which is accepted. Text that does not parse as a date
    // stops the save before anything is written.
    if (!m_dataPedido->text().trimmed().isEmpty()) {
        header.dataPedido = platform::parseDate(m_dataPedido->text());
        if (!header.dataPedido) {
            platform::tellError(u"Adicione uma data do tipo DD/MM/AAAA no campo Dt. Pedido."_s);
            m_dataPedido->setFocus();
            return;
        }
    }
    // A new order goes in as 0 and its stored id comes back: if that is 57, the flag set below
    // makes the next save pass 57. When the save throws, the assignment does not happen and the
    // current id stays.
    const bool saved = guarded([&] {
        ID_PEDIDO_VENDA_EDITANDO = PedidosVenda(database(), empresa())
                                       .SALVAR_PEDIDO_VENDA(PEDIDO_EM_EDICAO ? ID_PEDIDO_VENDA_EDITANDO : 0, header,
                                           common::AuditStamp::fromSession(), m_loadedPedido);
    });
    if (!saved)
        return;
    PEDIDO_EM_EDICAO = true;
    // Reading the order back after the save shows the stored values and renews m_loadedPedido, so
    // the next save starts from this version and not from the one before it.
    LIMPA_TEXT_PEDIDO();
    guarded([this] { CARREGA_PEDIDO_VENDA_EDITANTO(); });
    // The header shows what was stored; the item entry opens afresh after it.
    markSaved();
    platform::tell(u"Salvo com Sucesso"_s, u"SALVANDO"_s, platform::MessageIcon::Information);
    // Goes straight on to a blank item entry, which is possible now that the order has an id.
    cmd_AdicionarItens_Click();
}

void Form_PedidoVendas::cmd_Excluir_Pedido_Click()
{
    const qint64 id = ID_PEDIDO_VENDA_EDITANDO;
    if (id == 0) {
        platform::tellError(u"Selecione um Pedido"_s);
        return;
    }
    // Planning (PCP) is checked twice. This first look spares the user a question that cannot be
    // granted; the delete reports planned items again, since some may be added while the question
    // is open. Both answers end in the same message.
    qint64 inPlanning = 0;
    if (!guarded([&] { inPlanning = common::CONTA_ITENS_PEDIDO_NO_PCP(database(), id); }))
        return;
    const auto refusePlanning = [](qint64 count) {
        platform::tellError(QString::number(count) + u" - Item(s) já foi/foram adicionado(s) ao PCP\nConsulte PCP."_s);
    };
    if (inPlanning > 0) {
        refusePlanning(inPlanning);
        return;
    }
    if (platform::askYesNo(u"Pedido Número: %1\n\nAtenção!! Deseja realmente Excluir esse Pedido ?"_s.arg(id), u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    PedidoDeleted result;
    if (!guarded([&] { result = PedidosVenda(database(), empresa()).EXCLUIR_PEDIDO_VENDA(id, common::AuditStamp::fromSession()); }))
        return;
    if (result.outcome == PedidoDeleteOutcome::InPlanning) {
        refusePlanning(result.itemsInPlanning);
        return;
    }
    // The deleted order is no longer current: nothing may act on it any more.
    ID_PEDIDO_VENDA_EDITANDO = 0;
    m_itens->clear();
    // The order is already deleted at this point, so a failed refresh is told but does not undo or
    // repeat anything.
    guarded([this] { CARREGA_LISTVIEW_PEDIDOS(); });
    m_ttValorPedido->setText(u"0,00"_s);
}

// An item belongs to a stored order, so without an id the user is sent back to the header's save
// button. Otherwise the entry opens blank with the flag off and the item id at 0, and the next
// save adds a line.
void Form_PedidoVendas::cmd_AdicionarItens_Click()
{
    if (ID_PEDIDO_VENDA_EDITANDO == 0) {
        platform::tellError(u"Pedido de Venda não Encontrado. Salve primeiramente o Cabeçalho"_s);
        m_salvarPedido->setFocus();
        return;
    }
    ITEM_EM_EDICAO = false;
    m_itemFrame->LIMPA_TEXT_PEDIDO_ITEM();
    ID_PEDIDO_VENDA_ITEM_EDITANDO = 0;
    showItemFrame(true);
}

// The item saved on another workstation meanwhile, shown as stored and still open, so that
// the next save starts from it.
void Form_PedidoVendas::reloadEditedItem()
{
    // The id is set aside while the lines are read again and then put back, because
    // openItemEditing finds its item through it. That call also renews m_loadedItem, without which
    // the next save would still carry the old version.
    const qint64 edited = ID_PEDIDO_VENDA_ITEM_EDITANDO;
    guarded([this] { showStoredLines(); });
    ID_PEDIDO_VENDA_ITEM_EDITANDO = edited;
    openItemEditing();
    markSaved(m_itemFrame);
}

void Form_PedidoVendas::LstV_PedidoVendasItens_Click()
{
    ID_PEDIDO_VENDA_ITEM_EDITANDO = m_itens->currentKey();
}

void Form_PedidoVendas::LstV_PedidoVendasItens_DblClick()
{
    LstV_PedidoVendasItens_Click();
    openItemEditing();
}

// Reads the item before touching the entry, so a missing row or a failed read leaves the flag, the
// boxes and the screen as they were. The entry is cleared, filled and shown last, because
// showItemFrame takes the contents it finds as the saved state.
void Form_PedidoVendas::openItemEditing()
{
    if (ID_PEDIDO_VENDA_ITEM_EDITANDO == 0)
        return;
    guarded([this] {
        const auto row = PedidoVendaItens(database(), empresa()).carregar(ID_PEDIDO_VENDA_ITEM_EDITANDO);
        if (!row)
            return;
        ITEM_EM_EDICAO = true;
        m_itemFrame->LIMPA_TEXT_PEDIDO_ITEM();
        m_itemFrame->CARREGA_PEDIDO_VENDA_ITEM_EDITANDO(*row);
        m_loadedItem = PedidoVendaItens::loadedOf(*row);
        showItemFrame(true);
    });
}

void Form_PedidoVendas::cmd_SalvarItem_Click()
{
    // Nothing is read from the entry until this step agrees; a false answer ends the save with the
    // entry still open.
    if (!platform::workOutBeforeSave(m_itemFrame))
        return;
    PedidoVendaItem item;
    // The readers answer with a refusal text, and an empty one means the value was taken into
    // item. The checks run in the order date, product, remaining fields, and the first refusal
    // ends the save with the typed work in place.
    if (const QString refusal = m_itemFrame->readDate(item); !refusal.isEmpty()) {
        platform::tellError(refusal);
        return;
    }
    if (m_itemFrame->idItemSelecionado() <= 0) {
        platform::tellError(u"Selecione um Item"_s);
        m_itemFrame->focusProduct();
        return;
    }
    QString refusal;
    if (!guarded([&] { refusal = m_itemFrame->readItem(item); }))
        return;
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        return;
    }
    bool itemChanged = false;
    // The item goes with its id and loaded state when it is being edited, and with 0 and an empty
    // record when it is new. One refusal is handled inside the step and the others are left to
    // guarded.
    const bool saved = guarded([&] {
        try {
            (void)PedidoVendaItens(database(), empresa())
                .SALVAR_PEDIDO_VENDA_ITEM(ID_PEDIDO_VENDA_EDITANDO, ITEM_EM_EDICAO ? ID_PEDIDO_VENDA_ITEM_EDITANDO : 0, item,
                    common::AuditStamp::fromSession(), ITEM_EM_EDICAO ? m_loadedItem : common::LoadedRecord());
        } catch (const common::DocumentRefused& refused) {
            // The one case kept here is an existing item altered elsewhere, recognised by
            // comparing the message with the text built for this same item. The refusal and this
            // test must therefore share their wording. Other refusals go on to guarded, which
            // reloads the order and closes the entry.
            if (!ITEM_EM_EDICAO || refused.message() != pedidoVendaItemDocument(ID_PEDIDO_VENDA_ITEM_EDITANDO).happenedElsewhere(u"alterado"_s))
                throw;
            itemChanged = true;
            platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        }
    });
    // Tested before saved, because the refusal was caught inside the step and guarded returned
    // true although nothing was stored.
    if (itemChanged) {
        reloadEditedItem();
        return;
    }
    if (!saved)
        return;
    // The entry stays open and blank after a save, and with the flag off the next CONFIRMAR adds
    // another item instead of changing this one.
    ITEM_EM_EDICAO = false;
    m_itemFrame->LIMPA_TEXT_PEDIDO_ITEM();
    guarded([this] { showStoredLines(); });
    markSaved(m_itemFrame);
    // showItemFrame disabled the header's save when the entry opened. The entry is blank again, so
    // the header can be saved without closing it first.
    m_salvarPedido->setEnabled(true);
}

void Form_PedidoVendas::cmd_FecharAdicionarItem_Click()
{
    // VOLTAR over a typed item asks first, as leaving the window does.
    if (!platform::leavePanel(m_itemFrame))
        return;
    m_itemFrame->LIMPA_TEXT_PEDIDO_ITEM();
    // The price list can be open beside the entry and serves it, so it is hidden along with it.
    m_precos->hide();
    showItemFrame(false);
}

// Gives the selected line's key and the number shown in its Item column, or nothing without a
// current row. The key is what the writes use; the number is just for the question put to the
// user.
std::optional<std::pair<qint64, QString>> Form_PedidoVendas::selectedItem() const
{
    const int selected = m_itens->currentRow();
    if (selected < 0)
        return std::nullopt;
    return std::pair { m_itens->key(selected), m_itens->listModel()->text(selected, 1) };
}

void Form_PedidoVendas::cmd_excluir_pedido_item_Click()
{
    // The question, the check and the delete all concern the selected row.
    const auto selected = selectedItem();
    if (!selected)
        return;
    const qint64 key = selected->first;
    const QString number = selected->second;
    bool inPlanning = false;
    // Checked before the question and again by the delete itself, as for a whole order, because
    // the item can enter planning while the question waits for an answer.
    if (!guarded([&] { inPlanning = common::ITEM_PEDIDO_NO_PCP(database(), key); }))
        return;
    const auto refusePlanning = [] { platform::tellError(u"Item já Adicionado ao PCP. Ação de Exclusão não permitida."_s); };
    if (inPlanning) {
        refusePlanning();
        return;
    }
    if (platform::askYesNo(u"Pedido Número: %1\n\nAtenção!! Deseja realmente Excluir esse Item de Pedido?"_s.arg(number), u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    ItemDeleteOutcome outcome = ItemDeleteOutcome::Deleted;
    if (!guarded([&] {
            outcome = PedidoVendaItens(database(), empresa()).EXCLUIR_PEDIDO_VENDA_ITEM(ID_PEDIDO_VENDA_EDITANDO, key, common::AuditStamp::fromSession());
        }))
        return;
    // A refused delete does not return here: the lines are read again either way, so the list
    // matches what is stored.
    if (outcome == ItemDeleteOutcome::InPlanning)
        refusePlanning();
    guarded([this] { showStoredLines(); });
}

void Form_PedidoVendas::cmd_baixa_manual_Click()
{
    // The question and the write-off concern the selected row; what is open is read again
    // when the write-off is written.
    const auto selected = selectedItem();
    // Without a selected line there is nothing to ask about, and the button does nothing.
    if (!selected)
        return;
    const qint64 key = selected->first;
    const QString number = selected->second;
    if (platform::askYesNo(u"Item Número: %1\n\nAtenção!! Deseja realmente baixar esse Item ?"_s.arg(number), u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    WriteOffOutcome outcome = WriteOffOutcome::WrittenOff;
    if (!guarded([&] {
            outcome = PedidoVendaItens(database(), empresa()).BAIXA_ITEM_PEDIDO_MANUALMENTE(ID_PEDIDO_VENDA_EDITANDO, key, common::AuditStamp::fromSession());
        }))
        return;
    // Both messages mean that no balance was written off. The lines and totals are read again
    // after them too, so a line that is gone disappears from the list and one already settled
    // shows its stored balance.
    if (outcome == WriteOffOutcome::NothingOpen)
        platform::tell(u"Item sem saldo a baixar."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
    else if (outcome == WriteOffOutcome::NotFound)
        platform::tell(common::salesOrderLineGoneMessage(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
    guarded([this] { showStoredLines(); });
}

} // namespace sales
