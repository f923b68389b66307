#include "invoicing/InvoiceTotals.h"

#include "common/InvoiceBill.h"
#include "common/LookupRoutinesPartners.h"
#include "common/NfeItemGroups.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/ControlCharacters.h"
#include "platform/text/Decimal.h"

#include <map>

namespace invoicing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// The item bases summed as they stand (no NF-e total holds them).
const std::pair<const char*, const char*> kPlainSums[] = {
    { "TT_BC_II", "VALOR_BC_II" },
    { "TT_BC_IPI", "VALOR_BC_IPI" },
    { "TT_BC_PIS", "VALOR_BC_PIS" },
    { "TT_BC_COFINS", "VALOR_BC_COFINS" },
};

// The item's charges, summed as its line writes them: only above 0.
const std::pair<const char*, const char*> kCharges[] = {
    { "TT_VALOR_FRETE", "VALOR_FRETE" },
    { "TT_VALOR_SEGURO", "VALOR_SEGURO" },
    { "TT_VALOR_DESCONTO", "VALOR_DESCONTO" },
    { "TT_OUTRAS", "VALOR_OUTRAS" },
};

// The shares of the destination state, summed from the items whose line writes them (NA), by
// the rule the NF-e text writes them by.
const std::pair<const char*, const char*> kDestinationShares[] = {
    { "TT_VALOR_FCP_UF_Dest", "VALOR_ICMS_FCP_UF_DEST" },
    { "TT_VALOR_ICMS_UF_Dest", "VALOR_ICMS_INTER_DEST" },
    { "TT_VALOR_ICMS_UF_Remet", "VALOR_ICMS_INTER_REMET" },
};

// The ICMS figures summed only from the items whose ICMS line carries them: a situation without
// own ICMS (CST 30, 40, 41, 50, 60, CSOSN 101 to 500) adds none of the base and ICMS it stores.
struct IcmsSum {
    const char* total;
    const char* item;
    const char* field;
    bool substitution; // written only beside an ST rate
};
const IcmsSum kIcmsSums[] = {
    { "TT_BC_ICMS", "VALOR_BC_ICMS", "vBC", false },
    { "TT_VALOR_ICMS", "VALOR_ICMS", "vICMS", false },
    { "TT_VALOR_ICMS_Deson", "VALOR_ICMS_DESON", "vICMSDeson", false },
    { "TT_VALOR_FCP", "VALOR_FCP_ICMS", "vFCP", false },
    { "TT_BC_ICMS_ST", "VALOR_BC_ICMS_ST", "vBCST", true },
    { "TT_VALOR_ICMS_ST", "VALOR_ICMS_ST", "vICMSST", true },
    { "TT_VALOR_FCP_ST", "VALOR_FCP_ST", "vFCPST", false },
    { "TT_VALOR_FCP_ST_Ret", "VALOR_FCP_ST_Ret", "vFCPSTRet", false },
};

Decimal cents(const platform::Query& items, const char* column)
{
    return items.decimal(QString::fromLatin1(column)).rounded(2);
}

// The invoice's operation and customer, as its NF-e text names them where they decide what an
// item's line carries.
struct Sale {
    QString idDest;
    bool customerContributes = false;
};

// The item's figures its NF-e line carries, added to the totals.
void addCarried(const platform::Query& items, const Sale& sale, std::map<QString, Decimal>& total)
{
    const QString icms = items.text(u"CST_ICMS_CODIGO"_s);
    const bool stRate = !cents(items, "ALIQ_ICMS_ST").isZero();
    for (const IcmsSum& sum : kIcmsSums) {
        if (common::nfeIcmsCarries(icms, QString::fromLatin1(sum.field)) && (stRate || !sum.substitution))
            total[QString::fromLatin1(sum.total)] += cents(items, sum.item);
    }
    for (const auto& [totalColumn, itemColumn] : kCharges) {
        if (const Decimal charge = cents(items, itemColumn); charge > Decimal())
            total[QString::fromLatin1(totalColumn)] += charge;
    }
    if (common::nfeDestinationShareWritten(sale.idDest, sale.customerContributes, icms, cents(items, "VALOR_ICMS"),
            cents(items, "VALOR_ICMS_INTER_DEST"))) {
        for (const auto& [totalColumn, itemColumn] : kDestinationShares)
            total[QString::fromLatin1(totalColumn)] += cents(items, itemColumn);
    }
    if (cents(items, "VALOR_BC_II") > Decimal())
        total[u"TT_VALOR_II"_s] += cents(items, "VALOR_II");
    // A situation whose group is the code alone carries no value. An item without a situation
    // the reader takes keeps its value in the totals: the NF-e text is then stopped, never
    // written without it.
    if (!common::nfeIpiCodeOnly(items.text(u"CST_IPI_CODIGO"_s)))
        total[u"TT_VALOR_IPI"_s] += cents(items, "VALOR_IPI");
    const auto codeOnly = [&](const char* column) {
        return common::nfeSocialTaxGroupOf(items.text(QString::fromLatin1(column))) == common::NfeSocialTaxGroup::CodeOnly;
    };
    if (!codeOnly("CST_PIS_CODIGO"))
        total[u"TT_VALOR_PIS"_s] += cents(items, "VALOR_PIS");
    if (!codeOnly("CST_COFINS_CODIGO"))
        total[u"TT_VALOR_COFINS"_s] += cents(items, "VALOR_COFINS");
}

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
    static const QStringList read = { u"FINALIDADE_EMISSAO"_s, u"MEIO_PAGAMENTO"_s, u"DESTINO_OPERACAO"_s, u"ID_ENTIDADE_CLIENTE"_s };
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

        // The operation's code as the NF-e text writes it (idDest), from "<code> - <description>".
        const Sale sale {
            header->isNull(u"DESTINO_OPERACAO"_s) ? QString()
                                                   : platform::fileFieldText(header->text(u"DESTINO_OPERACAO"_s), u'|').left(1),
            common::RETORNA_CONTRIBUINTE_ICMS_ENTIDADE(db,
                header->isNull(u"ID_ENTIDADE_CLIENTE"_s) ? 0 : header->int64(u"ID_ENTIDADE_CLIENTE"_s)),
        };

        std::map<QString, Decimal> total;
        for (const QString& column : columns())
            total[column] = Decimal();
        Decimal nonRevenue;

        // The CFOP row tells whether the operation is billed even when the CFOP was deleted since;
        // an item without a CFOP row is billed. The situation codes as the NF-e text looks them
        // up, to count what each line carries.
        platform::Query items = db.select(u"SELECT i.*, c.Gera_Receita AS CFOP_GERA_RECEITA, c.ID_CFOP AS CFOP_ENCONTRADO, "
                                          "ci.COD_CST_ICMS AS CST_ICMS_CODIGO, cp.COD_CST_IPI AS CST_IPI_CODIGO, "
                                          "cs.COD_CST_PIS AS CST_PIS_CODIGO, cc.COD_CST_COFINS AS CST_COFINS_CODIGO "
                                          "FROM NOTA_FISCAL_SAIDA_ITENS i LEFT JOIN CFOP c ON c.ID_CFOP = i.ID_CFOP "
                                          "LEFT JOIN CST_ICMS ci ON ci.ID_CST_ICMS = i.ID_CST_ICMS "
                                          "LEFT JOIN CST_IPI cp ON cp.ID_CST_IPI = i.ID_CST_IPI "
                                          "LEFT JOIN CST_PIS cs ON cs.ID_CST_PIS = i.ID_CST_PIS "
                                          "LEFT JOIN CST_COFINS cc ON cc.ID_CST_COFINS = i.ID_CST_COFINS "
                                          "WHERE i.ID_NOTA_FISCAL_SAIDA = ? AND i.EXCLUIDO = ? ORDER BY i.ID_NOTA_FISCAL_SAIDA_ITEM"_s,
            { idNotaFiscalSaida, false });
        while (items.next()) {
            const Decimal subtotal = items.decimal(u"VALOR_SUBTOTAL"_s);
            if (!items.isNull(u"CFOP_ENCONTRADO"_s) && !items.flag(u"CFOP_GERA_RECEITA"_s))
                nonRevenue += subtotal;
            if (items.flag(u"IND_TOT_FAZ_PARTE"_s))
                total[u"TT_VALOR_PRODUTOS"_s] += subtotal;
            for (const auto& [totalColumn, itemColumn] : kPlainSums)
                total[QString::fromLatin1(totalColumn)] += items.decimal(QString::fromLatin1(itemColumn));
            addCarried(items, sale, total);
            if (items.int64(u"ID_CRT"_s) == kCrtRegimeNormal)
                total[u"TT_VALOR_TRIB"_s] += items.decimal(u"VALOR_TRIB"_s);
            // A relieved item: the relief base is what was sold up to it, in entry order.
            if (items.int64(u"ID_MOTIVO_ICMS_DESON"_s) > 0 && items.decimal(u"ALIQ_ICMS"_s) > Decimal())
                total[u"TT_BC_ICMS_Deson"_s] = total[u"TT_VALOR_PRODUTOS"_s] - total[u"TT_VALOR_DESCONTO"_s];
        }

        // The invoice's value as the NF-e's reader adds it up from the totals, an import's too;
        // every relief written is deducted (indDeduzDeson 1).
        for (const common::InvoiceValuePart& part : common::invoiceValueParts())
            total[u"TT_VALOR_NOTA"_s] += Decimal::fromInt(part.sign) * total[part.column];
        const Decimal& nota = total[u"TT_VALOR_NOTA"_s];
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
