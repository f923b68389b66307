#include "sales/PedidoVendaLock.h"

namespace sales {

using namespace Qt::StringLiterals;

common::GuardedDocument pedidoVendaDocument(qint64 idEmpresa, qint64 idPedidoVenda)
{
    return {u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, idPedidoVenda, u"O Pedido de Venda"_s, idEmpresa};
}

platform::Row requireOpenPedidoVenda(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda)
{
    const common::GuardedDocument order = pedidoVendaDocument(idEmpresa, idPedidoVenda);
    // Nothing in this program cancels or closes an order; an order so marked takes no write.
    return common::requireLiveDocument(db, order, {u"CANCELADO"_s, u"ENCERRADO"_s}, [&](const platform::Row& locked) {
        if (locked.flag(u"CANCELADO"_s))
            return order.happenedElsewhere(u"cancelado"_s);
        if (locked.flag(u"ENCERRADO"_s))
            return order.happenedElsewhere(u"encerrado"_s);
        return QString();
    });
}

QString pedidoVendaItemGoneMessage()
{
    return common::deletedElsewhere(u"Este item do Pedido de Venda"_s);
}

} // namespace sales
