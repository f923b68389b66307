/*
 * Asks the order service for its importable orders and lists them, one row per order. The first
 * show event places the window and starts the load, which empties the list, calls the service
 * under a wait cursor and hands the answer to fill. An answer can carry rows and a message, so the
 * user may see both.
 */
#include "sales/ui/Form_PedidoImportar.h"

#include "common/Session.h"
#include "common/ui/WindowRoutines.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "sales/OrderServiceClient.h"

#include <QApplication>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;

Form_PedidoImportar::Form_PedidoImportar(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_PedidoImportar"_s);
    setWindowTitle(u"Lista de Pedidos (Importação)"_s);
    setClosesOnEscape(true);

    m_list = new platform::ListView(this);
    m_list->setObjectName(u"lstV_PedidosImportar"_s);
    m_list->addColumn(u"ID_Pedido"_s, 100);
    m_list->addColumn(u"ID_Cliente"_s, 100);
    m_list->addColumn(u"Cliente"_s, 320, Qt::AlignLeft | Qt::AlignVCenter);
    m_list->addColumn(u"CNPJ"_s, 160, Qt::AlignLeft | Qt::AlignVCenter);
    m_list->addColumn(u"Data"_s, 160, Qt::AlignLeft | Qt::AlignVCenter);
    m_list->addColumn(u"Situação"_s, 140, Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    setMinimumSize(980, 420);
}

// The service is asked once the window shows, so the user sees where the wait comes from.
void Form_PedidoImportar::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // Show events come again after the window was hidden, so the flag keeps a later one from
    // moving it back.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
    if (!m_loaded) {
        // Set before the load, so another show event arriving meanwhile does not start a second
        // request.
        m_loaded = true;
        CARREGA_LISTVIEW_PEDIDOS_IMPORTAR();
    }
}

void Form_PedidoImportar::CARREGA_LISTVIEW_PEDIDOS_IMPORTAR()
{
    m_list->clear();
    // Qt stacks override cursors, so this needs its matching restore. That comes before fill, and
    // a message is then shown with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto settings = OrderServiceSettings::fromConfiguration(common::currentSession().configuration().filePath);
    const ImportedOrderList orders = listImportableOrders(settings);
    QApplication::restoreOverrideCursor();
    fill(orders);
}

void Form_PedidoImportar::fill(const ImportedOrderList& orders)
{
    std::vector<platform::ListRow> rows;
    rows.reserve(orders.rows.size());
    qint64 number = 0;
    for (const ImportedOrderRow& order : orders.rows)
        rows.push_back(platform::ListRow::of(++number, { order.ID_Pedido, order.ID_Cliente, order.Cliente, order.CNPJ, order.Data, order.Situacao }));
    m_list->appendRows(std::move(rows));
    if (!orders.message.isEmpty())
        platform::tell(orders.message, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

} // namespace sales
