#include "sales/PedidoVendaLock.h"

namespace sales {

using namespace Qt::StringLiterals;

common::GuardedDocument pedidoVendaDocument(qint64 idEmpresa, qint64 idPedidoVenda)
{
    return {u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, idPedidoVenda, u"O Pedido de Venda"_s, idEmpresa};
}

platform::Row requireOpenPedidoVenda(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda, const common::LoadedRecord& loaded)
{
    common::GuardedDocument order = pedidoVendaDocument(idEmpresa, idPedidoVenda);
    order.loaded = loaded;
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
    return pedidoVendaItemDocument(0).deletedElsewhere();
}

common::GuardedDocument pedidoVendaItemDocument(qint64 idPedidoVendaItem, const common::LoadedRecord& loaded)
{
    return {u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, idPedidoVendaItem, u"Este item do Pedido de Venda"_s, std::nullopt, loaded};
}

} // namespace sales
