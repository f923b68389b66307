/*
 * Lets the clerk pick a sales order and then one of its lines for the invoice's item entry, or ask
 * for a whole order at once. Picking an order fills the line combo; picking a line reads its data
 * and emits it, and the proposed quantity becomes the limit for the later quantity warning.
 * Emptying a combo drops the key held for it. The order lists are read for the stored customer, so
 * setInvoice has to come before startNewItem and openOrderFrame.
 */
#include "invoicing/ui/SalesOrderPickFrame.h"

#include "common/LookupRoutinesTrade.h"
#include "common/Session.h"
#include "common/ui/LookupCombo.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelLeaving.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// A whole number typed or picked in an order combo; 0 for an empty or non-numeric text.
qint64 numberIn(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Negative numbers count as no choice too: " 125 " gives 125, while "-3", "0" and "12a" give
    // 0.
    return ok && value > 0 ? value : 0;
}

// Appends the caption and then the combo to the row; the parent widget owns both.
platform::ComboBox* addCombo(QWidget* parent, QHBoxLayout* row, const QString& name, const QString& caption)
{
    row->addWidget(new QLabel(caption, parent));
    auto* combo = new platform::ComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumWidth(90);
    row->addWidget(combo);
    return combo;
}

} // namespace

SalesOrderPickFrame::SalesOrderPickFrame(platform::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_orderLineRow = new QWidget(this);
    m_orderLineRow->setObjectName(u"frm_pedido_item"_s);
    auto* entry = new QHBoxLayout(m_orderLineRow);
    entry->setContentsMargins(0, 0, 0, 0);
    m_orderCombo = addCombo(m_orderLineRow, entry, u"cbo_Pedido"_s, u"Pedido Interno"_s);
    m_lineCombo = addCombo(m_orderLineRow, entry, u"cbo_Item_pedido"_s, u"Item"_s);
    entry->addStretch();
    layout->addWidget(m_orderLineRow);

    m_orderFrame = new QGroupBox(u"Pedido de Venda"_s, this);
    m_orderFrame->setObjectName(u"frm_busca_pedido_Venda"_s);
    // The order looked up here is added by its own button at once: nothing typed waits for a save.
    platform::holdsNoWork(m_orderFrame);
    auto* frameRow = new QHBoxLayout(m_orderFrame);
    m_searchOrder = addCombo(m_orderFrame, frameRow, u"cbo_busca_ped_venda"_s, u"Nº Pedido de Venda"_s);
    m_addAll = platform::makeActionButton(m_orderFrame, u"cmd_add_todos_itens"_s, platform::ButtonAction::Add,
        u"ADICIONAR TODOS OS ITENS"_s);
    auto* close = platform::makeActionButton(m_orderFrame, u"cmd_fechar_pesq_ped_venda"_s, platform::ButtonAction::Close, u"FECHAR"_s);
    frameRow->addWidget(m_addAll);
    frameRow->addWidget(close);
    // Stays hidden until openOrderFrame finds an invoice made from a model.
    m_orderFrame->hide();
    layout->addWidget(m_orderFrame);

    connect(m_orderCombo, &platform::ComboBox::clicked, this, &SalesOrderPickFrame::cbo_Pedido_Click);
    connect(m_orderCombo, &platform::ComboBox::changed, this, &SalesOrderPickFrame::cbo_Pedido_Change);
    connect(m_lineCombo, &platform::ComboBox::clicked, this, &SalesOrderPickFrame::cbo_Item_pedido_Click);
    connect(m_lineCombo, &platform::ComboBox::changed, this, &SalesOrderPickFrame::cbo_Item_pedido_Change);
    connect(m_addAll, &QPushButton::clicked, this, &SalesOrderPickFrame::cmd_add_todos_itens_Click);
    connect(close, &QPushButton::clicked, this, &SalesOrderPickFrame::closeOrderFrame);
    // Leaving "Item" empty drops the order, as the clerk leaves it and at the item's save.
    auto* lineLeft = new platform::WorkedOut(m_lineCombo, platform::WorkedOut::StaleOn::Typing, [this] {
        cbo_Item_pedido_LostFocus();
        return true;
    });
    lineLeft->watch(m_lineCombo);
}

// Only stores the two keys: an order list already filled keeps its entries until startNewItem or
// openOrderFrame reads it again.
void SalesOrderPickFrame::setInvoice(qint64 idNotaFiscalSaida, qint64 idCliente)
{
    m_invoice = idNotaFiscalSaida;
    m_customer = idCliente;
}

void SalesOrderPickFrame::openOrderFrame()
{
    if (m_invoice <= 0)
        return;
    try {
        // The company is part of the condition, so another company's invoice counts as not found
        // and the frame is not shown.
        const auto invoice = m_db.selectOne(u"SELECT ID_MODELO_NFe FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ?"_s,
            { m_invoice, common::currentSession().login.ID_EMPRESA_LOGADA });
        // Only an invoice made from a model takes whole orders.
        if (!invoice || invoice->int64(u"ID_MODELO_NFe"_s) <= 0)
            return;
        // Filled before the frame is shown, so a failed read ends with the message and does not
        // open it.
        common::fillCombo(*m_searchOrder, m_db,
            common::lists::pedidosVendaSaldo(common::currentSession().login.ID_EMPRESA_LOGADA, m_customer));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Pedidos de Venda não foram carregados."_s, error.userText());
        return;
    }
    m_orderFrame->show();
}

void SalesOrderPickFrame::closeOrderFrame()
{
    // No handler is connected to this combo, so emptying it leaves the order and line picked for
    // the item entry alone.
    m_searchOrder->setEditText(QString());
    m_orderFrame->hide();
}

void SalesOrderPickFrame::startNewItem()
{
    // Reset before the combos are emptied, because cbo_Pedido_Change holds back productCleared
    // while this flag is set.
    m_editing = false;
    m_orderCombo->setEditText(QString());
    m_lineCombo->setEditText(QString());
    // Zeroed here as well, so that the keys do not depend on a change handler running when a combo
    // was already empty.
    m_order = 0;
    m_line = 0;
    m_available = {};
    try {
        common::fillCombo(*m_orderCombo, m_db,
            common::lists::pedidosVendaSaldo(common::currentSession().login.ID_EMPRESA_LOGADA, m_customer));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Pedidos de Venda não foram carregados."_s, error.userText());
    }
    m_orderCombo->setFocus();
}

// While the flag is set, emptying the order combo keeps the entry's product part, and
// checkQuantity gives no warning.
void SalesOrderPickFrame::setEditingItem(bool editing)
{
    m_editing = editing;
}

void SalesOrderPickFrame::cbo_Pedido_Click()
{
    // The product on the entry came from the earlier choice, so it is cleared before the new order
    // is taken.
    emit productCleared();
    m_order = numberIn(m_orderCombo->currentText());
    // A line of the previous order must never be stored with this one.
    m_line = 0;
    m_lineCombo->setEditText(QString());
    try {
        common::fillCombo(*m_lineCombo, m_db, common::lists::itensPedidoVenda(m_order));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Itens do Pedido não foram carregados."_s, error.userText());
    }
}

// Acts only on an emptied combo. A number being typed does not change m_order, which is set from
// the text in cbo_Pedido_Click alone.
void SalesOrderPickFrame::cbo_Pedido_Change(const QString& text)
{
    if (!text.isEmpty())
        return;
    m_order = 0;
    m_line = 0;
    m_lineCombo->clear();
    // While a stored item is edited, this handler drops the order and line keys without asking the
    // entry to clear its product.
    if (!m_editing)
        emit productCleared();
}

void SalesOrderPickFrame::cbo_Item_pedido_Click()
{
    // A line number means something only within an order, so without one there is nothing to look
    // up.
    if (m_order <= 0)
        return;
    try {
        // The entry's own key tells two lines with the same number apart.
        m_line = m_lineCombo->currentId();
        if (m_line <= 0)
            m_line = common::RETORNA_ID_PEDIDO_VENDA_ITEM(m_db, m_order, numberIn(m_lineCombo->currentText()));
        const auto line = CARREGA_DADOS_PEDIDO_VENDA(m_db, m_line);
        if (!line) {
            // m_line was set before the read, so it is taken back here; otherwise selectedLine()
            // would name a line whose data never reached the entry.
            m_line = 0;
            platform::tellError(u"Item do Pedido de Venda não encontrado."_s);
            return;
        }
        // Stored before the signal goes out, so that a slot that calls checkQuantity at once
        // compares with this line and not the previous one.
        m_available = line->quantidadeProposta;
        emit orderLinePicked(*line, platform::formatNumber(line->quantidadeProposta, u"###,##0.0000"));
    } catch (const platform::DatabaseError& error) {
        // Either the key lookup or the data read may have failed, and in both cases no line may
        // stay selected.
        m_line = 0;
        platform::tellFailure(u"O Item do Pedido não foi carregado."_s, error.userText());
    }
}

void SalesOrderPickFrame::cbo_Item_pedido_Change(const QString& text)
{
    if (!text.isEmpty())
        return;
    // m_available keeps its old value, which checkQuantity does not read while no line is picked.
    m_line = 0;
    emit productCleared();
}

void SalesOrderPickFrame::cbo_Item_pedido_LostFocus()
{
    // The clerk leaving the line combo without a line drops the order too; the combo's own
    // list taking the focus is no leaving.
    if (m_lineCombo->currentText().isEmpty() && !m_orderCombo->currentText().isEmpty())
        m_orderCombo->setEditText(QString());
}

// Only warns: the typed text stays and the caller gets no result. With 10 available, a quantity of
// 10 passes silently and 10.5 brings the message; text that does not parse as a number is ignored.
void SalesOrderPickFrame::checkQuantity(const QString& quantityText)
{
    if (m_editing || m_line <= 0 || quantityText.trimmed().isEmpty())
        return;
    const auto quantity = platform::parseNumber(quantityText);
    if (quantity && *quantity > m_available)
        platform::tell(u"Quantidade acima da Quantidade disponível no pedido"_s, u"ALERTA."_s, platform::MessageIcon::Exclamation);
}

void SalesOrderPickFrame::cmd_add_todos_itens_Click()
{
    const qint64 order = numberIn(m_searchOrder->currentText());
    if (order <= 0 || m_addingAll)
        return;
    // A second run cannot start inside the first, whatever events the window handles meanwhile.
    m_addingAll = true;
    m_addAll->setEnabled(false);
    // With a direct connection the window's whole run happens inside this call, which is why the
    // button and the flag are restored only after it.
    emit addAllRequested(order);
    m_addAll->setEnabled(true);
    m_addingAll = false;
}

} // namespace invoicing
