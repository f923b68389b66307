#include "invoicing/InvoiceTotals.h"

#include "common/InvoiceBill.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/Decimal.h"

#include <map>

namespace invoicing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// The item columns summed as they stand into a header column of the same order.
const std::pair<const char*, const char*> kPlainSums[] = {
    { "TT_BC_ICMS", "VALOR_BC_ICMS" },
    { "TT_VALOR_ICMS", "VALOR_ICMS" },
    { "TT_VALOR_FCP_UF_Dest", "VALOR_ICMS_FCP_UF_DEST" },
    { "TT_VALOR_ICMS_UF_Dest", "VALOR_ICMS_INTER_DEST" },
    { "TT_VALOR_ICMS_UF_Remet", "VALOR_ICMS_INTER_REMET" },
    { "TT_BC_ICMS_ST", "VALOR_BC_ICMS_ST" },
    { "TT_VALOR_ICMS_ST", "VALOR_ICMS_ST" },
    { "TT_VALOR_FRETE", "VALOR_FRETE" },
    { "TT_VALOR_SEGURO", "VALOR_SEGURO" },
    { "TT_VALOR_DESCONTO", "VALOR_DESCONTO" },
    { "TT_BC_II", "VALOR_BC_II" },
    { "TT_VALOR_II", "VALOR_II" },
    { "TT_BC_IPI", "VALOR_BC_IPI" },
    { "TT_VALOR_IPI", "VALOR_IPI" },
    { "TT_BC_PIS", "VALOR_BC_PIS" },
    { "TT_VALOR_PIS", "VALOR_PIS" },
    { "TT_BC_COFINS", "VALOR_BC_COFINS" },
    { "TT_VALOR_COFINS", "VALOR_COFINS" },
    { "TT_OUTRAS", "VALOR_OUTRAS" },
    { "TT_VALOR_FCP", "VALOR_FCP_ICMS" },
    { "TT_VALOR_FCP_ST", "VALOR_FCP_ST" },
    { "TT_VALOR_FCP_ST_Ret", "VALOR_FCP_ST_Ret" },
};

constexpr qint64 kCrtRegimeNormal = 3;

} // namespace

const QStringList& InvoiceTotals::columns()
{
    static const QStringList all = { u"TT_BC_ICMS"_s, u"TT_VALOR_ICMS"_s, u"TT_BC_ICMS_Deson"_s, u"TT_VALOR_ICMS_Deson"_s,
        u"TT_VALOR_FCP_UF_Dest"_s, u"TT_VALOR_ICMS_UF_Dest"_s, u"TT_VALOR_ICMS_UF_Remet"_s, u"TT_BC_ICMS_ST"_s, u"TT_VALOR_ICMS_ST"_s,
        u"TT_VALOR_PRODUTOS"_s, u"TT_VALOR_FRETE"_s, u"TT_VALOR_SEGURO"_s, u"TT_VALOR_DESCONTO"_s, u"TT_BC_II"_s, u"TT_VALOR_II"_s,
        u"TT_BC_IPI"_s, u"TT_VALOR_IPI"_s, u"TT_BC_PIS"_s, u"TT_VALOR_PIS"_s, u"TT_BC_COFINS"_s, u"TT_VALOR_COFINS"_s, u"TT_OUTRAS"_s,
        u"TT_VALOR_NOTA"_s, u"TT_VALOR_FATURA"_s, u"TT_VALOR_TRIB"_s, u"TT_VALOR_FCP"_s, u"TT_VALOR_FCP_ST"_s, u"TT_VALOR_FCP_ST_Ret"_s };
    return all;
}

const QStringList& InvoiceTotals::headerColumns()
{
    static const QStringList read = { u"FINALIDADE_EMISSAO"_s, u"MEIO_PAGAMENTO"_s };
    return read;
}

bool InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Locks the header before the items are read.
        if (db.execute(u"UPDATE NOTA_FISCAL_SAIDA SET TT_VALOR_NOTA = TT_VALOR_NOTA "
                       "WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ?"_s,
                { idNotaFiscalSaida, idEmpresa })
            == 0)
            return false;
        const auto header = db.selectOne(u"SELECT "_s + headerColumns().join(u", "_s) + u" FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
            { idNotaFiscalSaida });
        if (!header)
            return false;

        std::map<QString, Decimal> total;
        for (const QString& column : columns())
            total[column] = Decimal();
        Decimal nonRevenue;
        Decimal beforeReduction;
        bool import = false;

        // The CFOP row tells what the operation was even when the CFOP was deleted since; an item
        // without a CFOP row is a domestic sale that is billed.
        platform::Query items = db.select(u"SELECT i.*, c.CFOP AS CFOP_CODIGO, c.Gera_Receita AS CFOP_GERA_RECEITA, "
                                          "c.ID_CFOP AS CFOP_ENCONTRADO "
                                          "FROM NOTA_FISCAL_SAIDA_ITENS i LEFT JOIN CFOP c ON c.ID_CFOP = i.ID_CFOP "
                                          "WHERE i.ID_NOTA_FISCAL_SAIDA = ? AND i.EXCLUIDO = ? ORDER BY i.ID_NOTA_FISCAL_SAIDA_ITEM"_s,
            { idNotaFiscalSaida, false });
        while (items.next()) {
            const Decimal subtotal = items.decimal(u"VALOR_SUBTOTAL"_s);
            if (!items.isNull(u"CFOP_ENCONTRADO"_s)) {
                if (items.text(u"CFOP_CODIGO"_s).startsWith(u'3'))
                    import = true;
                if (!items.flag(u"CFOP_GERA_RECEITA"_s))
                    nonRevenue += subtotal;
            }
            if (items.flag(u"IND_TOT_FAZ_PARTE"_s))
                total[u"TT_VALOR_PRODUTOS"_s] += subtotal;
            for (const auto& [totalColumn, itemColumn] : kPlainSums)
                total[QString::fromLatin1(totalColumn)] += items.decimal(QString::fromLatin1(itemColumn));
            beforeReduction += items.decimal(u"VALOR_BC_ICMS_ANTES_REDUCAO"_s);
            if (items.int64(u"ID_CRT"_s) == kCrtRegimeNormal)
                total[u"TT_VALOR_TRIB"_s] += items.decimal(u"VALOR_TRIB"_s);
            // A relieved item: the relief base is what was sold up to it, in entry order.
            if (items.int64(u"ID_MOTIVO_ICMS_DESON"_s) > 0 && items.decimal(u"ALIQ_ICMS"_s) > Decimal()) {
                total[u"TT_BC_ICMS_Deson"_s] = total[u"TT_VALOR_PRODUTOS"_s] - total[u"TT_VALOR_DESCONTO"_s];
                total[u"TT_VALOR_ICMS_Deson"_s] += items.decimal(u"VALOR_ICMS_DESON"_s);
            }
        }

        Decimal& nota = total[u"TT_VALOR_NOTA"_s];
        nota = import ? beforeReduction
                      : total[u"TT_VALOR_PRODUTOS"_s] + total[u"TT_VALOR_IPI"_s] + total[u"TT_VALOR_FRETE"_s] + total[u"TT_VALOR_SEGURO"_s]
                + total[u"TT_OUTRAS"_s] + total[u"TT_VALOR_ICMS_ST"_s] - total[u"TT_VALOR_DESCONTO"_s] - total[u"TT_VALOR_ICMS_Deson"_s];
        // Adjustment and return invoices, and invoices without payment, bill nothing.
        total[u"TT_VALOR_FATURA"_s] = common::movesNoMoney(*header) ? Decimal() : nota - nonRevenue;

        db.execute(u"UPDATE NOTA_FISCAL_SAIDA_ITENS SET VALOR_TRIB = ? WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? "
                   "AND (ID_CRT IS NULL OR ID_CRT <> ?) AND (VALOR_TRIB IS NULL OR VALOR_TRIB <> ?)"_s,
            { QVariant::fromValue(Decimal()), idNotaFiscalSaida, false, kCrtRegimeNormal, QVariant::fromValue(Decimal()) });

        platform::ColumnValues values;
        for (const QString& column : columns())
            values.push_back({ column, QVariant::fromValue(total[column]) });
        // The returned IPI a row stored before the program gave it up goes with the total that held it.
        values.push_back({ u"TT_VALOR_IPI_DEVOL"_s, QVariant::fromValue(Decimal()) });
        if (db.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, idNotaFiscalSaida, values) == 0)
            return false;
        transaction.commit();
        return true;
    });
}

} // namespace invoicing
