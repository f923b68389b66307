/*
 * Adds the amounts in the finished record lines a second time and compares them with the totals
 * those same lines declare. One pass over the lines splits each at its bars and gathers the items'
 * amounts by total name, beside the invoice's own figures. The comparisons then go from the
 * narrowest to the widest: an item's own product, each total against its items, and last the
 * invoice value against the totals. The first disagreement becomes the message, so the lines must
 * already hold the item and total records when the check runs.
 */
#include "nfe_text/NfeSumsCheck.h"

#include "common/NfeItemGroups.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"

#include <QHash>

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace nfe_text {

namespace {

// The fields of W02 in file order with the caption of the invoice's total box that shows each.
struct TotalField {
    const char* field;
    const char* caption;
};
// The order is load-bearing twice: a field's place here is its position in the W02 line, and the
// totals are compared in this order, so the first that differs is the one reported.
const TotalField kW02[] = { { "vBC", "BC ICMS" }, { "vICMS", "Valor ICMS" }, { "vICMSDeson", "Valor ICMS Deson." },
    { "vFCP", "Valor FCP" }, { "vBCST", "BC ICMS ST" }, { "vST", "Valor ICMS ST" }, { "vFCPST", "Valor FCP ST" },
    { "vFCPSTRet", "Valor FCP ST Ret." }, { "vProd", "Valor Produtos" }, { "vFrete", "Frete" }, { "vSeg", "Seguro" },
    { "vDesc", "Desconto" }, { "vII", "Valor II" }, { "vIPI", "Valor IPI" }, { "vIPIDevol", "Valor IPI Devolvido" },
    { "vPIS", "Valor PIS" }, { "vCOFINS", "Valor COFINS" }, { "vOutro", "Outras Despesas" } };
const TotalField kW04c[] = { { "vFCPUFDest", "FCP UF Dest." }, { "vICMSUFDest", "ICMS UF Dest." },
    { "vICMSUFRemet", "ICMS UF Remet." } };

// These pieces join after a sentence naming the fault: kNotWritten ends in a colon, the remedy
// follows it, and kAgain closes the sentence.
const QString kNotWritten = u" O arquivo TXT não foi gerado: "_s;
const QString kAgain = u" e gere o TXT novamente."_s;
const QString kRedoTotals = u"confira a situação tributária dos itens e salve um item da Nota Fiscal para refazer os seus totais"_s;

// Empty or unreadable text counts as zero, so a field left out of a record adds nothing to its
// sum.
Decimal amount(const QString& text)
{
    return Decimal::fromSql(text).value_or(Decimal());
}

QString shown(const Decimal& value)
{
    return platform::formatNumber(value, u"###,##0.00"_s);
}

// The items' sums, by the name of the W02 or W04c field they total, and the invoice's fields.
struct Sums {
    QHash<QString, Decimal> items;
    QHash<QString, Decimal> invoice;
    Decimal deductedRelief;
    QString itemFault;
};

// The position of a value depends on the ICMS group, so the line is first turned into a
// name-to-value map using the group's field list. Names the group lacks then read as empty and add
// zero.
void addIcms(Sums& sums, const common::NfeIcmsGroup& group, const QStringList& values, bool current)
{
    QHash<QString, QString> field;
    int at = 1;
    for (const QString& name : group.fields) {
        // The previous layout has no such field in its lines. Skipping the name without advancing
        // the position keeps every later name on its own value.
        if (name == u"indDeduzDeson"_s && !current)
            continue;
        field[name] = values.value(at++);
    }
    for (const char* name : { "vBC", "vICMS", "vICMSDeson", "vFCP", "vBCST", "vFCPST", "vFCPSTRet" })
        sums.items[QString::fromLatin1(name)] += amount(field.value(QString::fromLatin1(name)));
    // The item's field and the total have different names, so this one cannot go through the loop
    // above.
    sums.items[u"vST"_s] += amount(field.value(u"vICMSST"_s));
    if (!current || field.value(u"indDeduzDeson"_s) == u"1"_s)
        sums.deductedRelief += amount(field.value(u"vICMSDeson"_s));
}

// The product's value against its quantity times its unit value: the reader takes a cent apart.
QString productFault(int item, const QStringList& i)
{
    // With quantity 3 and unit value 3.333 the product 9.999 rounds to 10.00, so totals from 9.99
    // to 10.01 pass and 10.02 is reported.
    const Decimal product = amount(i.value(10));
    const Decimal quantityTimesUnit = (amount(i.value(8)) * amount(i.value(9))).rounded(2);
    const Decimal apart = product - quantityTimesUnit;
    if (apart <= Decimal::fromCents(1) && -apart <= Decimal::fromCents(1))
        return {};
    // Leaving the unit value's box works the item's value out again.
    return u"O item %1 da Nota Fiscal tem \"Valor Total\" (%2) diferente da Quantidade vezes o Valor Unitário (%3)."_s.arg(
               QString::number(item), shown(product), shown(quantityTimesUnit))
        + kNotWritten + u"abra o item, passe pela caixa \"Valor Unitário\", salve o item"_s + kAgain;
}

Sums sumsOf(const QStringList& lines, bool current)
{
    Sums sums;
    int item = 0;
    for (const QString& line : lines) {
        const QStringList v = line.split(u'|');
        // Splitting even an empty line gives one part, so front() is valid; the record name is
        // part 0 and its fields start at 1.
        const QString& record = v.front();
        if (record == u"H"_s) {
            ++item;
        } else if (record == u"I"_s) {
            // Items without the mark 1 stay out of the vProd total, yet their freight, insurance,
            // discount and other expenses still count, and their product is still checked.
            if (v.value(19) == u"1"_s)
                sums.items[u"vProd"_s] += amount(v.value(10));
            sums.items[u"vFrete"_s] += amount(v.value(15));
            sums.items[u"vSeg"_s] += amount(v.value(16));
            sums.items[u"vDesc"_s] += amount(v.value(17));
            sums.items[u"vOutro"_s] += amount(v.value(18));
            // Only the first faulty item is kept; later ones show up on the next run.
            if (sums.itemFault.isEmpty())
                sums.itemFault = productFault(item, v);
        } else if (record == u"O07"_s) {
            sums.items[u"vIPI"_s] += amount(v.value(2));
        } else if (record == u"P"_s) {
            sums.items[u"vII"_s] += amount(v.value(3));
        } else if (record == u"Q02"_s || record == u"Q03"_s) {
            sums.items[u"vPIS"_s] += amount(v.value(4));
        } else if (record == u"Q05"_s) {
            sums.items[u"vPIS"_s] += amount(v.value(2));
        } else if (record == u"S02"_s || record == u"S03"_s) {
            sums.items[u"vCOFINS"_s] += amount(v.value(4));
        } else if (record == u"S05"_s) {
            sums.items[u"vCOFINS"_s] += amount(v.value(2));
        } else if (record == u"NA"_s) {
            sums.items[u"vFCPUFDest"_s] += amount(v.value(7));
            sums.items[u"vICMSUFDest"_s] += amount(v.value(8));
            sums.items[u"vICMSUFRemet"_s] += amount(v.value(9));
        } else if (record == u"W02"_s) {
            int at = 1;
            for (const TotalField& total : kW02)
                sums.invoice[QString::fromLatin1(total.field)] = amount(v.value(at++));
            // After the loop the position has passed the 18 fields of kW02, so vNF is read from
            // position 19.
            sums.invoice[u"vNF"_s] = amount(v.value(at));
        } else if (record == u"W04c"_s) {
            int at = 1;
            for (const TotalField& total : kW04c)
                sums.invoice[QString::fromLatin1(total.field)] = amount(v.value(at++));
        } else if (record.startsWith(u'N')) {
            // NA also begins with N, which is why its own branch has to come before this one. A
            // record that matches no group adds nothing.
            for (const common::NfeIcmsGroup& group : common::nfeIcmsGroups()) {
                if (group.record == record)
                    addIcms(sums, group, v, current);
            }
        }
    }
    return sums;
}

// The comparison is exact, without the cent allowed for an item's product. A name absent from
// either side reads as zero, so items with amounts and no matching total are reported.
QString totalFault(const Sums& sums, const TotalField& total)
{
    const QString field = QString::fromLatin1(total.field);
    const Decimal items = sums.items.value(field);
    const Decimal invoice = sums.invoice.value(field);
    if (items == invoice)
        return {};
    return u"A soma de \"%1\" dos itens (%2) difere do total da Nota Fiscal (%3)."_s.arg(
               QString::fromLatin1(total.caption), shown(items), shown(invoice))
        + kNotWritten + kRedoTotals + kAgain;
}

} // namespace

QString sumsStop(const QStringList& lines, bool currentLayout)
{
    const Sums sums = sumsOf(lines, currentLayout);
    if (!sums.itemFault.isEmpty())
        return sums.itemFault;
    for (const TotalField& total : kW02) {
        if (QString fault = totalFault(sums, total); !fault.isEmpty())
            return fault;
    }
    for (const TotalField& total : kW04c) {
        if (QString fault = totalFault(sums, total); !fault.isEmpty())
            return fault;
    }
    const auto w = [&](const char* field) { return sums.invoice.value(QString::fromLatin1(field)); };
    // ICMS, PIS and COFINS do not enter the value. For example, products 100.00, discount 10.00,
    // deducted relief 5.00, ST 8.00 and freight 7.00 give 100.00. The relief comes from the items'
    // sum because W02's vICMSDeson does not tell which part is deducted.
    const Decimal value = w("vProd") - w("vDesc") - sums.deductedRelief + w("vST") + w("vFCPST") + w("vFrete") + w("vSeg")
        + w("vOutro") + w("vII") + w("vIPI") + w("vIPIDevol");
    if (value == w("vNF"))
        return {};
    return u"O \"Valor Nota\" (%1) difere da soma dos totais da Nota Fiscal (%2)."_s.arg(shown(w("vNF")), shown(value))
        + kNotWritten + kRedoTotals + kAgain;
}

} // namespace nfe_text
