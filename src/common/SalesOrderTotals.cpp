/*
 * Recomputes the totals stored on a sales order from its live lines, and answers whether lines are
 * flagged Adicionado_PCP. The recalculation locks the order, sums the lines, checks that the sums
 * fit their columns and only then updates and commits, so the three totals change together or not
 * at all. The two flag questions are plain reads without a lock, and key 0 gets its answer without
 * a query.
 */
#include "common/SalesOrderTotals.h"

#include "common/DocumentGuard.h"
#include "common/SalesOrderLock.h"
#include "platform/data/ComputedBox.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/Decimal.h"

namespace common {

using platform::Decimal;

void ATUALIZA_TOTAIS_PEDIDO(platform::Database& db, qint64 idPedidoVenda)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Under the order's lock, so that the items read are those its writers have committed; an
        // order deleted meanwhile keeps the totals it had.
        if (!lockLiveDocument(db, salesOrderDocument(std::nullopt, idPedidoVenda)))
            return;
        // The sums of typed items must fit the order's columns: a refusal naming the box that
        // shows the total, with the caller's write undone.
        const QString totalCaption = QStringLiteral("Valor Total Pedido");
        platform::TypedBoxes boxes(db, QStringLiteral("PEDIDO_VENDA"));
        // The sums are declared inside the lambda, so each run starts from zero.
        const auto values = boxes.sumLines(totalCaption, [&]() -> std::vector<platform::ComputedBox> {
            Decimal total;
            Decimal invoiced;
            platform::Query items
                = db.select(QStringLiteral("SELECT Valor_SubTotal, Quantidade_Entregue, Valor_Unitario FROM PEDIDO_VENDA_ITENS "
                                           "WHERE ID_PEDIDO_VENDA = ? AND EXCLUIDO = ?"),
                    { idPedidoVenda, false });
            while (items.next()) {
                total += items.decimal(QStringLiteral("Valor_SubTotal"));
                invoiced += items.decimal(QStringLiteral("Quantidade_Entregue")) * items.decimal(QStringLiteral("Valor_Unitario"));
            }
            // Rounded once, after the loop, so fractions of a cent add up first: three lines of
            // 3.333 make 9.999 and give 10.00, where rounding each line would give 9.99.
            total = total.rounded(2);
            invoiced = invoiced.rounded(2);
            // Taken from the two rounded sums, so the stored total less the stored invoiced value
            // equals the stored balance, unless that is negative. Total 100.00 with 120.00
            // invoiced gives -20.00, stored as 0.00.
            Decimal balance = total - invoiced;
            if (balance.isNegative())
                balance = Decimal::fromInt(0).rounded(2);
            return { { QStringLiteral("Valor_Total_Pedido"), totalCaption, total },
                { QStringLiteral("Valor_Total_Faturado"), QStringLiteral("Valor Já Faturado"), invoiced },
                { QStringLiteral("Valor_Total_Saldo"), QStringLiteral("Valor a Faturar"), balance } };
        });
        // Thrown before the update and the commit, so the order keeps its earlier totals.
        if (!values)
            throw platform::TypedValueRefusal(boxes.refusal());
        db.update(QStringLiteral("PEDIDO_VENDA"), QStringLiteral("ID_PEDIDO_VENDA"), idPedidoVenda, *values);
        transaction.commit();
    });
}

qint64 CONTA_ITENS_PEDIDO_NO_PCP(platform::Database& db, qint64 idPedidoVenda)
{
    if (idPedidoVenda == 0)
        return 0;
    // COUNT(*) returns a row even when nothing matches, so an order without flagged lines gives 0.
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? AND Adicionado_PCP = ?"),
            { idPedidoVenda, true })
        .toLongLong();
}

bool ITEM_PEDIDO_NO_PCP(platform::Database& db, qint64 idPedidoVendaItem)
{
    if (idPedidoVendaItem == 0)
        return false;
    const auto row = db.selectOne(
        QStringLiteral("SELECT Adicionado_PCP FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"), { idPedidoVendaItem });
    // A line that does not exist gives false, the same as one without the flag.
    return row && row->flag(QStringLiteral("Adicionado_PCP"));
}

} // namespace common
