/*
 * Adds up the live lines of one supplier invoice and stores the results in the TT_ columns of its
 * header. receiptTotals reads the lines and keeps the sums as stored, without rounding; the struct
 * derives the tax base, invoice total and billed total from those sums.
 * CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA then rounds each figure to two places, holds it against
 * its column and writes them in one update. Freight and insurance are read from the same header
 * columns they are written back to, so they must be stored before the recalculation runs.
 */
#include "purchasing/ReceiptTotals.h"

#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "purchasing/ReceiptRefusal.h"

namespace purchasing {

using namespace Qt::StringLiterals;
using platform::Decimal;

ReceiptTotals receiptTotals(platform::Database& db, qint64 idNotaFiscalEntrada)
{
    ReceiptTotals totals;
    // Without a header row, freight and insurance keep their initial value and the lines are still
    // summed.
    if (const auto header = db.selectOne(u"SELECT TT_VALOR_FRETE, TT_VALOR_SEGURO FROM NOTA_FISCAL_ENTRADA "
                                         u"WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s,
            { idNotaFiscalEntrada })) {
        totals.frete = header->decimal(u"TT_VALOR_FRETE"_s);
        totals.seguro = header->decimal(u"TT_VALOR_SEGURO"_s);
    }
    // The test for a live CFOP sits in the join, not in WHERE: a line whose CFOP is gone or
    // deleted must still count in the sums and comes back with a null CFOP_VIVO.
    platform::Query q = db.select(u"SELECT L.VALOR_SUBTOTAL, L.VALOR_ICMS, L.VALOR_IPI, L.VALOR_DESCONTO, L.BC_ICMS_ST, "
                                  u"L.VALOR_ICMS_ST, C.ID_CFOP AS CFOP_VIVO, C.Gera_Receita "
                                  u"FROM NOTA_FISCAL_ENTRADA_ITENS L "
                                  u"LEFT JOIN CFOP C ON C.ID_CFOP = L.ID_CFOP AND C.EXCLUIDO = ? "
                                  u"WHERE L.ID_NOTA_FISCAL_ENTRADA = ? AND L.EXCLUIDO = ?"_s,
        { false, idNotaFiscalEntrada, false });
    while (q.next()) {
        const Decimal subtotal = q.decimal(u"VALOR_SUBTOTAL"_s);
        // Such a line stays in produtos and is taken off again in valorFatura alone. With lines of
        // 100 and 40, the second without revenue, and IPI of 10, valorNota is 140 + 10 = 150 and
        // valorFatura is 150 - 40 = 110.
        const bool noRevenue = q.isNull(u"CFOP_VIVO"_s) || (!q.isNull(u"Gera_Receita"_s) && !q.flag(u"Gera_Receita"_s));
        if (noRevenue)
            totals.produtosSemReceita += subtotal;
        totals.icms += q.decimal(u"VALOR_ICMS"_s);
        totals.ipi += q.decimal(u"VALOR_IPI"_s);
        totals.produtos += subtotal;
        totals.desconto += q.decimal(u"VALOR_DESCONTO"_s);
        totals.bcIcmsSt += q.decimal(u"BC_ICMS_ST"_s);
        totals.icmsSt += q.decimal(u"VALOR_ICMS_ST"_s);
    }
    return totals;
}

void CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA(platform::Database& db, qint64 idNotaFiscalEntrada)
{
    // The sums are read inside the body, so if it runs again they are taken afresh from the
    // database.
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The sums of typed lines must fit the invoice's columns: a refusal naming the box that
        // shows the total undoes the caller's write.
        platform::TypedBoxes boxes(db, u"NOTA_FISCAL_ENTRADA"_s);
        const auto values = boxes.sumLines(u"Total da NF-e"_s, [&]() -> std::vector<platform::ComputedBox> {
            const ReceiptTotals t = receiptTotals(db, idNotaFiscalEntrada);
            return {
                { u"TT_VALOR_PRODUTOS"_s, u"Valor Produtos"_s, t.produtos.rounded(2) },
                { u"TT_DESCONTO"_s, u"Valor Desconto"_s, t.desconto.rounded(2) },
                { u"TT_BC_ICMS"_s, u"BC ICMS"_s, t.bcIcms().rounded(2) },
                { u"TT_VALOR_ICMS"_s, u"Valor do ICMS"_s, t.icms.rounded(2) },
                { u"TT_BC_ICMS_ST"_s, u"BC ICMS ST"_s, t.bcIcmsSt.rounded(2) },
                { u"TT_VALOR_ICMS_ST"_s, u"Valor ICMS ST"_s, t.icmsSt.rounded(2) },
                { u"TT_VALOR_IPI"_s, u"Valor IPI"_s, t.ipi.rounded(2) },
                { u"TT_VALOR_NOTA"_s, u"Total da NF-e"_s, t.valorNota().rounded(2) },
                { u"TT_VALOR_FATURA"_s, u"Total Fatura"_s, t.valorFatura().rounded(2) },
                { u"TT_VALOR_FRETE"_s, u"Valor Frete"_s, t.frete.rounded(2) },
                { u"TT_VALOR_SEGURO"_s, u"Valor Seguro"_s, t.seguro.rounded(2) },
            };
        });
        // Thrown before the update and the commit, so none of the columns is written when one
        // total does not fit.
        if (!values)
            throw ReceiptRefusal(boxes.refusal());
        db.update(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, idNotaFiscalEntrada, *values);
        transaction.commit();
    });
}

} // namespace purchasing
