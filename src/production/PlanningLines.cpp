/*
 * Moves sales-order items into production planning and back. Each move touches two tables that
 * must agree: the item carries Adicionado_PCP and ID_PCP, while the PCP row carries EXCLUIDO and
 * OP_Gerada. Both writing functions change the two sides in one transaction and lock the sales
 * orders before they write. The two lists read the same flags through views, so a moved item
 * leaves one list and appears in the other.
 */
#include "production/PlanningLines.h"

#include "common/SalesOrderLock.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace production {

using namespace Qt::StringLiterals;

// Both sort orders end in the item's key, which keeps rows with the same customer or description
// in a steady order between refreshes.
platform::Query waitingSalesOrderItems(platform::Database& db, const WaitingItemsFilter& filter)
{
    QString sql = u"SELECT ID_PEDIDO_VENDA_ITEM, ID_PEDIDO_VENDA, NUM_ITEM, Prazo_Entrega, Quantidade, RazaoSocialCliente, "
                  "ID_ITEM, DESCRI_EXT_ITEM, RazaoSocial, Adicionado_PCP, ID_PCP FROM CON_PEDIDO_VENDA_ITENS "
                  "WHERE EXCLUIDO = ? AND Adicionado_PCP = ? AND Ocultar_PCP = ?"_s;
    QVariantList params { false, false, false };
    if (filter.idProduto > 0) {
        sql += u" AND ID_ITEM = ?"_s;
        params << filter.idProduto;
    }
    sql += filter.sortByItem ? u" ORDER BY DESCRI_EXT_ITEM, ID_PEDIDO_VENDA_ITEM"_s : u" ORDER BY RazaoSocialCliente, ID_PEDIDO_VENDA_ITEM"_s;
    return db.select(sql, params);
}

platform::Query openPlanningLines(platform::Database& db)
{
    return db.select(u"SELECT ID_PCP, ID_PEDIDO_VENDA_ITEM, ID_PEDIDO_VENDA, NUM_ITEM, ID_ITEM, DESCRI_EXT_ITEM, Quantidade, "
                     "Prazo_Entrega FROM CON_PCP WHERE EXCLUIDO = ? AND OP_Gerada = ? ORDER BY DESCRI_EXT_ITEM, ID_PCP"_s,
        { false, false });
}

// Looks at the planning lines themselves, not at the item's flag, so it also finds a live line
// whose item is not flagged.
bool Checar_PCP_Adicionado(platform::Database& db, qint64 idPedidoVendaItem)
{
    return db.selectOne(u"SELECT ID_PCP FROM PCP WHERE ID_PEDIDO_VENDA_ITEM = ? AND EXCLUIDO = ?"_s, { idPedidoVendaItem, false })
        .has_value();
}

qint64 planSalesOrderItem(platform::Database& db, const common::AuditStamp& stamp, qint64 idPedidoVendaItem)
{
    return platform::TransactionRetry::run(db, [&]() -> qint64 {
        platform::Transaction transaction(db);
        // The item's order, then the item, as every writer of order lines locks them: a second
        // workstation waits here and then finds the item flagged.
        (void)common::lockSalesOrdersOfLines(db, { idPedidoVendaItem });
        // The row is read with the lock, so the quantity and deadline copied into the planning
        // line are those that hold at the commit.
        const std::optional<platform::Row> item
            = db.selectOne(u"SELECT Adicionado_PCP, ID_PEDIDO_VENDA, NUM_ITEM, ID_ITEM, Quantidade, Prazo_Entrega FROM PEDIDO_VENDA_ITENS "
                           u"WHERE ID_PEDIDO_VENDA_ITEM = ? AND EXCLUIDO = ?"_s
                    + db.dialect().rowLockSuffix,
                { idPedidoVendaItem, false });
        // Three cases end in 0 with nothing written: the item is deleted or unknown, it is
        // flagged, or a live planning line exists despite a clear flag.
        if (!item || item->flag(u"Adicionado_PCP"_s) || Checar_PCP_Adicionado(db, idPedidoVendaItem))
            return 0;
        platform::ColumnValues values = stamp.columns(common::AuditWrite::Insert);
        values.insert(values.end(),
            { { u"ID_PEDIDO_VENDA_ITEM"_s, idPedidoVendaItem }, { u"ID_PEDIDO_VENDA"_s, item->int64(u"ID_PEDIDO_VENDA"_s) },
                { u"NUM_ITEM"_s, item->int64(u"NUM_ITEM"_s) }, { u"ID_ITEM"_s, item->int64(u"ID_ITEM"_s) },
                { u"Quantidade"_s, QVariant::fromValue(item->decimal(u"Quantidade"_s)) } });
        // An item without a deadline leaves the column out of the insert, instead of passing on a
        // date made from null.
        if (!item->isNull(u"Prazo_Entrega"_s))
            values.emplace_back(u"Prazo_Entrega"_s, item->date(u"Prazo_Entrega"_s));
        const qint64 idPcp = db.insert(u"PCP"_s, u"ID_PCP"_s, values);
        // The flag and the planning line in one write of the item.
        db.execute(u"UPDATE PEDIDO_VENDA_ITENS SET Adicionado_PCP = ?, ID_PCP = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
            { true, idPcp, idPedidoVendaItem });
        transaction.commit();
        return idPcp;
    });
}

int returnPlanningLines(platform::Database& db, const QList<qint64>& idsPcp)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // This first pass only learns which item each line belongs to, since the sales orders to
        // lock follow from the items. Unknown ids drop out here; lines already deleted or in an
        // order are still gathered, and the update below sorts them out.
        std::vector<std::pair<qint64, qint64>> lines; // (planning line, its sales-order item)
        for (const qint64 idPcp : idsPcp) {
            if (const std::optional<platform::Row> line = db.selectOne(u"SELECT ID_PEDIDO_VENDA_ITEM FROM PCP WHERE ID_PCP = ?"_s, { idPcp }))
                lines.emplace_back(idPcp, line->int64(u"ID_PEDIDO_VENDA_ITEM"_s));
        }
        // The items' orders first, as every writer of order lines locks them.
        std::vector<qint64> items;
        for (const auto& line : lines)
            items.push_back(line.second);
        (void)common::lockSalesOrdersOfLines(db, items);
        int returned = 0;
        for (const auto& [idPcp, item] : lines) {
            // Only a line still waiting goes back; the same statement checks it, so that an order
            // made of it meanwhile on another workstation keeps it.
            if (db.execute(u"UPDATE PCP SET EXCLUIDO = ? WHERE ID_PCP = ? AND EXCLUIDO = ? AND OP_Gerada = ?"_s, { true, idPcp, false, false })
                == 0)
                continue;
            // Reached only when this call deleted the line, so an item is not freed while its line
            // sits in an order.
            db.execute(u"UPDATE PEDIDO_VENDA_ITENS SET Adicionado_PCP = ?, ID_PCP = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { false, 0, item });
            ++returned;
        }
        transaction.commit();
        return returned;
    });
}

} // namespace production
