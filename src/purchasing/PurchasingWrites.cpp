/*
 * Holds the purchase order locks, checks and give-back writes that several purchasing routines
 * share. None of these functions opens or commits a transaction: the locks last, and the writes
 * take effect, with the caller's. A caller locks the header first, then tests its lines with
 * refuseReceivedLines, and only then writes.
 */
#include "purchasing/PurchasingWrites.h"

#include "common/AuditStamp.h"
#include "common/LiveRows.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/PurchasingRefusal.h"

#include <QStringList>

namespace purchasing {

// The quotation goes first, because the requisition test below reads quotations. Example:
// requisition 7 has one quotation in order 10 and another in live order 11. Returning order 10
// frees the first, but the second still matches, so the requisition keeps Pedido_Gerado.
void returnGeneratedLine(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idPedidoCompra, qint64 idCotacao, qint64 idRequisicao)
{
    platform::ColumnValues quotation = stamp.columns(common::AuditWrite::Change);
    quotation.insert(quotation.end(),
        { { QStringLiteral("Pedido_Gerado"), false }, { QStringLiteral("Gerar_Pedido"), false },
            { QStringLiteral("ID_PEDIDO_COMPRA"), 0 } });
    (void)common::updateLiveRows(db,
        common::LiveRows::byKey(QStringLiteral("COMPRAS_COTACAO"), QStringLiteral("ID_COTACAO"), idCotacao)
            .where(QStringLiteral("ID_PEDIDO_COMPRA"), idPedidoCompra),
        quotation);

    // Runs even when the quotation update matched no row, since the NOT EXISTS test decides by
    // itself whether the requisition is free.
    platform::ColumnValues requisition = stamp.columns(common::AuditWrite::Change);
    requisition.emplace_back(QStringLiteral("Pedido_Gerado"), false);
    (void)common::updateLiveRows(db,
        common::LiveRows::byKey(QStringLiteral("COMPRAS_REQUISICAO"), QStringLiteral("ID_REQUISICAO"), idRequisicao)
            .meeting(QStringLiteral("NOT EXISTS (SELECT 1 FROM COMPRAS_COTACAO C JOIN COMPRAS_PEDIDO P "
                                    "ON P.ID_PEDIDO_COMPRA = C.ID_PEDIDO_COMPRA WHERE C.ID_REQUISICAO = ? AND C.Pedido_Gerado = ? "
                                    "AND C.EXCLUIDO = ? AND P.EXCLUIDO = ?)"),
                { idRequisicao, true, false, false }),
        requisition);
}

common::GuardedDocument purchaseOrderDocument(qint64 idEmpresa, qint64 idPedidoCompra)
{
    // The loaded values stay unset here, which suits plain locking; SALVAR_PEDIDO_COMPRA fills
    // them in for its comparison.
    return { QStringLiteral("COMPRAS_PEDIDO"), QStringLiteral("ID_PEDIDO_COMPRA"), idPedidoCompra, QStringLiteral("O Pedido de Compra"),
        idEmpresa };
}

bool lockLiveOrder(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra)
{
    return static_cast<bool>(common::lockLiveDocument(db, purchaseOrderDocument(idEmpresa, idPedidoCompra)));
}

void requireLiveOrder(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra)
{
    // Order 0 means none was chosen, so it gets its own message and no query is made.
    if (idPedidoCompra == 0)
        throw common::DocumentRefused(QString::fromUtf8(kNoOrderMessage));
    (void)common::requireLiveDocument(db, purchaseOrderDocument(idEmpresa, idPedidoCompra));
}

QString purchaseOrderLineGoneMessage()
{
    return common::deletedElsewhere(QStringLiteral("Este item do Pedido de Compra"));
}

void refuseReceivedLines(platform::Database& db, qint64 idPedidoCompra, qint64 idLinha)
{
    QString sql = QStringLiteral("SELECT ID_PEDIDO_COMPRA_ITEM, RECEBIDO FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? "
                                 "AND EXCLUIDO = ?");
    QVariantList params { idPedidoCompra, false };
    // With idLinha 0 the whole order is tested; an order without live lines passes.
    if (idLinha > 0) {
        sql += QStringLiteral(" AND ID_PEDIDO_COMPRA_ITEM = ?");
        params << idLinha;
    }
    bool received = false;
    // The order by key makes concurrent callers lock the lines in the same sequence, which avoids
    // deadlocks between them. The lock suffix has to close the statement.
    platform::Query lines = db.select(sql + QStringLiteral(" ORDER BY ID_PEDIDO_COMPRA_ITEM") + db.dialect().rowLockSuffix, params);
    // Reads to the end instead of stopping at the first received line, so that the lock covers
    // rows the database locks only as they are fetched.
    while (lines.next())
        received = received || lines.flag(QStringLiteral("RECEBIDO"));
    if (received)
        throw PurchaseOrderRefusal(QString::fromUtf8(kReceivedLineMessage), QStringLiteral("ATENÇÃO."));
}

} // namespace purchasing
