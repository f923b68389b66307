#include "common/SalesOrderLock.h"

#include "platform/data/Database.h"

#include <algorithm>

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

namespace {

// The keys above 0, sorted and distinct.
std::vector<qint64> sortedPositiveKeys(std::vector<qint64> keys)
{
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](qint64 key) { return key <= 0; }), keys.end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Runs `select` (one "%1" for the bound keys) over the keys a few hundred at a time, in their
// order; the first column of every row read.
std::vector<qint64> keysOf(platform::Database& db, const QString& select, const std::vector<qint64>& keys)
{
    std::vector<qint64> found;
    constexpr size_t perStatement = 500;
    for (size_t first = 0; first < keys.size(); first += perStatement) {
        const size_t count = std::min(perStatement, keys.size() - first);
        QVariantList params;
        for (size_t i = first; i < first + count; ++i)
            params << keys[i];
        platform::Query q = db.select(select.arg(QStringList(qsizetype(count), u"?"_s).join(u", "_s)), params);
        while (q.next())
            found.push_back(q.int64At(0));
    }
    return found;
}

} // namespace

std::vector<qint64> lockSalesOrdersOfLines(platform::Database& db, std::vector<qint64> idPedidoVendaItens)
{
    const std::vector<qint64> lines = sortedPositiveKeys(std::move(idPedidoVendaItens));
    if (lines.empty())
        return {};
    // The order a line belongs to never changes: read before the lock, it names the order to lock.
    const std::vector<qint64> orders
        = sortedPositiveKeys(keysOf(db, u"SELECT ID_PEDIDO_VENDA FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM IN (%1)"_s, lines));
    return keysOf(db, u"SELECT ID_PEDIDO_VENDA FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA IN (%1) ORDER BY ID_PEDIDO_VENDA"_s
            + db.dialect().rowLockSuffix,
        orders);
}

QString salesOrderLineGoneMessage()
{
    return deletedElsewhere(u"Este item do Pedido de Venda"_s);
}

} // namespace common
