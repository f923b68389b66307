#include "common/SalesOrderLock.h"

namespace common {

using namespace Qt::StringLiterals;

GuardedDocument salesOrderDocument(std::optional<qint64> idEmpresa, qint64 idPedidoVenda)
{
    return {u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, idPedidoVenda, u"O Pedido de Venda"_s, idEmpresa};
}

GuardedRow lockOpenSalesOrder(platform::Database& db, const GuardedDocument& order, const QStringList& columns,
                              const DocumentStateCheck& allows)
{
    return lockLiveDocument(db, order, QStringList{u"CANCELADO"_s, u"ENCERRADO"_s} + columns, salesOrderStillOpen(order, allows));
}

DocumentStateCheck salesOrderStillOpen(const GuardedDocument& order, const DocumentStateCheck& allows)
{
    // Nothing in this program cancels or closes an order; an order so marked takes no write.
    return [name = order, allows](const platform::Row& locked) {
        if (locked.flag(u"CANCELADO"_s))
            return name.happenedElsewhere(u"cancelado"_s);
        if (locked.flag(u"ENCERRADO"_s))
            return name.happenedElsewhere(u"encerrado"_s);
        return allows ? allows(locked) : QString();
    };
}

QString salesOrderLineGoneMessage()
{
    return deletedElsewhere(u"Este item do Pedido de Venda"_s);
}

} // namespace common
