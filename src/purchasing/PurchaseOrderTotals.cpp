/*
 * Sums the live lines of an order into its five totals and keeps them in the order's header.
 * CALCULA_VALOR_PEDIDO_COMPRA confirms the company, sums through sumPurchaseOrderLines, checks the
 * results against the header's columns and stores them. Since the sums come from stored rows, a
 * caller writes its line first and calls it in the same transaction. readPurchaseOrderTotals
 * returns what was last stored, without summing.
 */
#include "purchasing/PurchaseOrderTotals.h"

#include "platform/data/Database.h"
#include "platform/data/TypedValue.h"
#include "purchasing/PurchasingRefusal.h"

namespace purchasing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

constexpr int kMoneyPlaces = 2;

} // namespace

PurchaseOrderTotals sumPurchaseOrderLines(platform::Database& db, qint64 idPedidoCompra)
{
    // One unscaled with two places is 0.01, so a rate of 18 on 200.00 gives 200.00 x 18 x 0.01 =
    // 36.00 without a division.
    const Decimal percent = Decimal::fromUnscaled(1, 2);
    Decimal products;
    Decimal freight;
    Decimal icms;
    Decimal ipi;
    platform::Query lines
        = db.select(u"SELECT SubTotal, Valor_Frete, ICMS, IPI FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? AND EXCLUIDO = ?"_s,
            { idPedidoCompra, false });
    while (lines.next()) {
        const Decimal subTotal = lines.decimal(u"SubTotal"_s);
        products += subTotal;
        freight += lines.decimal(u"Valor_Frete"_s);
        icms += subTotal * lines.decimal(u"ICMS"_s) * percent;
        // Left unrounded per line: two lines of 0.10 at 5% add 0.005 each and give 0.01, where
        // rounding each would give 0.02.
        ipi += subTotal * lines.decimal(u"IPI"_s) * percent;
    }
    PurchaseOrderTotals totals;
    totals.Total_Produtos = products.rounded(kMoneyPlaces);
    totals.Total_Frete = freight.rounded(kMoneyPlaces);
    totals.Total_ICMS = icms.rounded(kMoneyPlaces);
    totals.Total_IPI = ipi.rounded(kMoneyPlaces);
    // Added from the unrounded sums, so it is rounded only once.
    totals.Total_Pedido = (freight + products + ipi).rounded(kMoneyPlaces);
    return totals;
}

PurchaseOrderTotals CALCULA_VALOR_PEDIDO_COMPRA(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra)
{
    if (idPedidoCompra == 0)
        return {};
    const bool ours = db.selectOne(u"SELECT ID_PEDIDO_COMPRA FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ? AND ID_EMPRESA = ?"_s,
                            { idPedidoCompra, idEmpresa })
                          .has_value();
    if (!ours)
        return {};
    // The sums of typed lines must fit the header's columns too; a refusal here undoes the
    // caller's write of the line.
    platform::TypedBoxes boxes(db, u"COMPRAS_PEDIDO"_s);
    // Filled inside the callback, so the totals returned are the ones checked and stored.
    PurchaseOrderTotals totals;
    const auto values = boxes.sumLines(u"Valor Total do Pedido"_s, [&]() -> std::vector<platform::ComputedBox> {
        totals = sumPurchaseOrderLines(db, idPedidoCompra);
        return { { u"Total_Produtos"_s, u"Valor Produtos"_s, totals.Total_Produtos }, { u"Total_IPI"_s, u"Valor IPI"_s, totals.Total_IPI },
            { u"Total_ICMS"_s, u"Valor ICMS"_s, totals.Total_ICMS }, { u"Total_Frete"_s, u"Valor Frete"_s, totals.Total_Frete },
            { u"Total_Pedido"_s, u"Valor Total do Pedido"_s, totals.Total_Pedido } };
    });
    if (!values)
        throw PurchaseOrderRefusal(boxes.refusal());
    (void)db.update(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s, idPedidoCompra, *values);
    return totals;
}

PurchaseOrderTotals readPurchaseOrderTotals(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra)
{
    const auto row = db.selectOne(u"SELECT Total_Produtos, Total_Frete, Total_ICMS, Total_IPI, Total_Pedido FROM COMPRAS_PEDIDO "
                                  u"WHERE ID_PEDIDO_COMPRA = ? AND ID_EMPRESA = ?"_s,
        { idPedidoCompra, idEmpresa });
    if (!row)
        return {};
    // The values fill the struct by position, so their order must follow its declaration.
    return { row->decimal(u"Total_Produtos"_s), row->decimal(u"Total_Frete"_s), row->decimal(u"Total_ICMS"_s), row->decimal(u"Total_IPI"_s),
        row->decimal(u"Total_Pedido"_s) };
}

} // namespace purchasing
