/*
 * Turns the tax columns of one item into its ICMS, IPI, import tax, PIS and COFINS lines. The tax
 * situation code, looked up as text, selects the record through the shared rules in common, and
 * the amounts then fill it. ICMS goes through a table of labelled values from which the chosen
 * group picks its own, while PIS and COFINS share one routine driven by two sets of column and
 * record names. Several choices test the formatted text of an amount, so the decision rests on
 * what the line would carry.
 */
#include "nfe_text/NfeItemTaxRecords.h"

#include "common/FiscalTextRoutines.h"
#include "common/NfeItemGroups.h"
#include "nfe_text/NfeColumns.h"
#include "nfe_text/NfeFieldFormat.h"
#include "nfe_text/NfeRun.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace nfe_text {

namespace {

// Prepares a value for the labels an ICMS group can ask for, whatever the item's code is;
// writeIcmsRecords then takes only those its group lists. A label with no entry here comes out as
// an empty field, without any error, so a new label in a group needs a line in this function too.
QHash<QString, QString> icmsFields(NfeRun& run, const platform::RowReader& item)
{
    QHash<QString, QString> f;
    f[u"orig"_s] = run.lookup(NfeLookup::Origin, idOf(item, u"ID_ORIGEM"_s));
    f[u"CST"_s] = run.lookup(NfeLookup::CstIcms, idOf(item, u"ID_CST_ICMS"_s));
    f[u"CSOSN"_s] = f[u"CST"_s];
    f[u"modBC"_s] = firstOf(item, u"MODALIDADE_BC"_s, 1);
    f[u"pRedBC"_s] = money(item, u"ALIQ_RED_BC_ICMS"_s);
    f[u"vBC"_s] = money(item, u"VALOR_BC_ICMS"_s);
    f[u"pICMS"_s] = money(item, u"ALIQ_ICMS"_s);
    f[u"vICMSOp"_s] = money(item, u"VALOR_DIF_ICMS_OP"_s);
    f[u"pDif"_s] = money(item, u"ALIQ_DIF_ICMS_OP"_s);
    f[u"vICMSDif"_s] = money(item, u"VALOR_ICMS_DIFERIDO"_s);
    f[u"vICMS"_s] = money(item, u"VALOR_ICMS"_s);
    // The FCP fields go together: a zero rate is left empty and takes its base with it. With a
    // base of 1000 and a rate of 2, vBCFCP repeats the 1000; with a rate of 0 both are empty. vBC
    // and pFCP must therefore be set before vBCFCP.
    f[u"pFCP"_s] = moneyUnlessZero(item, u"ALIQ_FCP_ICMS"_s);
    f[u"vBCFCP"_s] = f[u"pFCP"_s].isEmpty() ? QString() : f[u"vBC"_s];
    f[u"vFCP"_s] = moneyUnlessZero(item, u"VALOR_FCP_ICMS"_s);
    f[u"modBCST"_s] = firstOf(item, u"MODALIDADE_BC_ST"_s, 1);
    f[u"pMVAST"_s] = money(item, u"ALIQ_MVA_ST"_s);
    f[u"pRedBCST"_s] = money(item, u"ALIQ_RED_BC_ICMS_ST"_s);
    f[u"vBCST"_s] = money(item, u"VALOR_BC_ICMS_ST"_s);
    f[u"pICMSST"_s] = money(item, u"ALIQ_ICMS_ST"_s);
    f[u"vICMSST"_s] = money(item, u"VALOR_ICMS_ST"_s);
    f[u"vBCFCPST"_s] = moneyUnlessZero(item, u"VALOR_BC_FCP_ST"_s);
    f[u"pFCPST"_s] = moneyUnlessZero(item, u"ALIQ_FCP_ST"_s);
    f[u"vFCPST"_s] = moneyUnlessZero(item, u"VALOR_FCP_ST"_s);
    f[u"UFST"_s] = textOf(item, u"UF_ICMS_ST"_s);
    f[u"pBCOp"_s] = money(item, u"ALIQ_BC_OP"_s);
    f[u"vBCSTRet"_s] = moneyUnlessZero(item, u"VALOR_BC_ICMS_ST_RET"_s);
    f[u"pST"_s] = moneyUnlessZero(item, u"ALIQ_pST_Consumidor_Final"_s);
    f[u"vICMSSubstituto"_s] = moneyUnlessZero(item, u"VALOR_ICMS_SUBSTITUTO"_s);
    f[u"vICMSSTRet"_s] = moneyUnlessZero(item, u"VALOR_ICMS_ST_RET"_s);
    f[u"vBCFCPSTRet"_s] = moneyUnlessZero(item, u"VALOR_BC_FCP_ST_Ret"_s);
    f[u"pFCPSTRet"_s] = moneyUnlessZero(item, u"ALIQ_FCP_ST_Ret"_s);
    f[u"vFCPSTRet"_s] = moneyUnlessZero(item, u"VALOR_FCP_ST_Ret"_s);
    // The field takes only the first two characters of the reason's text.
    f[u"motDesICMS"_s] = firstChars(run.lookup(NfeLookup::ReliefReason, idOf(item, u"ID_MOTIVO_ICMS_DESON"_s)), 2);
    f[u"vICMSDeson"_s] = moneyUnlessZero(item, u"VALOR_ICMS_DESON"_s);
    // The relief written is taken off the invoice's value (vNF), as the invoice's total does.
    f[u"indDeduzDeson"_s] = f[u"vICMSDeson"_s].isEmpty() ? QString() : u"1"_s;
    f[u"pCredSN"_s] = money(item, u"ALIQ_ICMS_CRED_SN"_s);
    f[u"vCredICMSSN"_s] = money(item, u"VALOR_CRED_ICMS_SN"_s);
    f[u"vBCSTDest"_s] = moneyUnlessZero(item, u"VALOR_BC_ICMS_ST_UF_DEST"_s);
    f[u"vICMSSTDest"_s] = moneyUnlessZero(item, u"VALOR_ICMS_ST_UF_DEST"_s);
    f[u"pRedBCEfet"_s] = moneyUnlessZero(item, u"ALIQ_Red_BC_Efet"_s);
    f[u"vBCEfet"_s] = moneyUnlessZero(item, u"VALOR_BC_Efet"_s);
    f[u"pICMSEfet"_s] = moneyUnlessZero(item, u"ALIQ_ICMS_Efet"_s);
    f[u"vICMSEfet"_s] = moneyUnlessZero(item, u"VALOR_ICMS_Efet"_s);

    // Without an ST rate the ST fields stay empty; modBCST and the FCP-ST fields keep theirs.
    if (isZero(money(item, u"ALIQ_ICMS_ST"_s))) {
        // This has to stay after the assignments above, which would otherwise fill the fields
        // again. Clearing empties the value but the field keeps its place in the line, so those
        // after it do not shift.
        for (const char* label : {"pMVAST", "pRedBCST", "vBCST", "pICMSST", "vICMSST", "UFST"})
            f[QString::fromLatin1(label)].clear();
    }
    return f;
}

// Rounds to two places so that the destination share rule judges amounts as cents: 0.004 counts as
// 0.00. A Null column gives a default Decimal.
platform::Decimal cents(const platform::RowReader& item, const QString& column)
{
    return item.isNull(column) ? platform::Decimal() : item.decimal(column).rounded(2);
}

// Adds the NA line for ICMS shared with the destination state. The shared rule decides from the
// run's idDest, whether indIEDest is other than 9, the ICMS code and the two amounts in cents.
// Both run values must be set before the items are written, or the rule decides on the wrong
// customer data.
void writeDestinationShare(NfeRun& run, const platform::RowReader& item, const QString& code)
{
    const QString vICMSUFDest = money(item, u"VALOR_ICMS_INTER_DEST"_s);
    if (!common::nfeDestinationShareWritten(run.idDest, run.indIEDest != u"9"_s, code, cents(item, u"VALOR_ICMS"_s),
            cents(item, u"VALOR_ICMS_INTER_DEST"_s)))
        return;
    const QString base = money(item, u"VALOR_BC_ICMS_UF_DEST"_s);
    // The same base fills the first two fields, one for the destination ICMS and one for its FCP.
    // The sharing percentage is written as a whole number, and stays empty when Null.
    run.write(u"NA"_s, {base, base, money(item, u"ALIQ_FCP"_s), money(item, u"ALIQ_ICMS_UF_DEST"_s),
                           money(item, u"ALIQ_ICMS_INTER_UF"_s),
                           item.isNull(u"ALIQ_PROV_PART_ICMS"_s) ? QString()
                                                                  : formatWholeNumber(item.decimal(u"ALIQ_PROV_PART_ICMS"_s)),
                           money(item, u"VALOR_ICMS_FCP_UF_DEST"_s), vICMSUFDest, money(item, u"VALOR_ICMS_INTER_REMET"_s)});
}

// The column names of one of the PIS and COFINS groups.
struct SocialTax {
    // The initialisers of kPis and kCofins go by position, and nearly all members have the same
    // type, so reordering members here without reordering both lists would swap columns with no
    // compile error.
    NfeLookup cstLookup;
    const char* cst;
    const char* base;
    const char* rate;
    const char* value;
    const char* quantity;
    const char* perUnit;
    const char* stBase;
    const char* stRate;
    const char* stQuantity;
    const char* stPerUnit;
    const char* stValue;
    // Records: group, by rate, by quantity, code only, other, other by rate, other by quantity,
    // substitution group, substitution by rate, substitution by quantity.
    const char* records[10];
};

const SocialTax kPis {NfeLookup::CstPis, "ID_CST_PIS", "VALOR_BC_PIS", "ALIQ_PIS", "VALOR_PIS", "QUANT_BC_PROD_PIS",
    "VALOR_ALIQ_PIS", "VALOR_BC_PIS_ST", "ALIQ_PIS_ST", "QUANT_BC_PROD_PIS_ST", "VALOR_ALIQ_PIS_ST", "VALOR_PIS_ST",
    {"Q", "Q02", "Q03", "Q04", "Q05", "Q07", "Q10", "R", "R02", "R04"}};
// The record names do not follow from those of PIS by changing the letter: the "other by quantity"
// record is S09 here and Q10 there, which is why each tax carries its full list.
const SocialTax kCofins {NfeLookup::CstCofins, "ID_CST_COFINS", "VALOR_BC_COFINS", "ALIQ_COFINS", "VALOR_COFINS",
    "QUANT_BC_PROD_COFINS", "VALOR_ALIQ_COFINS", "VALOR_BC_COFINS_ST", "ALIQ_COFINS_ST", "QUANT_BC_PROD_COFINS_ST",
    "VALOR_ALIQ_COFINS_ST", "VALOR_CONFINS_ST", {"S", "S02", "S03", "S04", "S05", "S07", "S09", "T", "T02", "T04"}};

// Writes one tax for one item: the group line, the variant its code calls for and, separately, the
// substitution lines. The numbers passed to rec are positions in the records list of SocialTax, so
// the two must change together.
void writeSocialTax(NfeRun& run, const platform::RowReader& item, const SocialTax& tax)
{
    const auto col = [](const char* name) { return QString::fromLatin1(name); };
    const auto rec = [&](int i) { return QString::fromLatin1(tax.records[i]); };
    const QString code = run.lookup(tax.cstLookup, idOf(item, col(tax.cst)));
    const QString base = money(item, col(tax.base));
    const QString rate = money(item, col(tax.rate));
    const QString value = money(item, col(tax.value));
    // A quantity base and a rate per unit keep the 4 places of their columns, which the
    // layout takes: quantity x rate is the value the same record carries.
    const QString quantity = fourPlaces(item, col(tax.quantity));
    const QString perUnit = fourPlaces(item, col(tax.perUnit));

    // The group line carries no fields and comes before the variant, even for a code that has
    // none.
    run.write(rec(0), {});
    switch (common::nfeSocialTaxGroupOf(code)) {
    case common::NfeSocialTaxGroup::ByRate:
        run.write(rec(1), {code, base, rate, value});
        break;
    case common::NfeSocialTaxGroup::ByQuantity:
        run.write(rec(2), {code, quantity, perUnit, value});
        break;
    case common::NfeSocialTaxGroup::CodeOnly:
        run.write(rec(3), {code});
        break;
    case common::NfeSocialTaxGroup::Other:
        run.write(rec(4), {code, value});
        // The value line is followed by one detail line at most. For PIS, a quantity of zero gives
        // Q05 and Q07 with base and rate; a quantity of 12 gives Q05 and Q10 with quantity and
        // value per unit.
        if (isZero(quantity))
            run.write(rec(5), {base, rate});
        else if (isPositive(quantity))
            run.write(rec(6), {quantity, perUnit});
        break;
    case common::NfeSocialTaxGroup::None:
        break;
    }

    const QString stBase = money(item, col(tax.stBase));
    const QString stQuantity = fourPlaces(item, col(tax.stQuantity));
    // Substitution does not depend on the code: a positive base or a positive quantity is enough.
    // When both are positive the base wins, so a base of 50 with a quantity of 3 gives R and R02,
    // and R04 is not written.
    if (!isPositive(stBase) && !isPositive(stQuantity))
        return;
    run.write(rec(7), {money(item, col(tax.stValue))});
    if (isPositive(stBase))
        run.write(rec(8), {stBase, money(item, col(tax.stRate))});
    else
        run.write(rec(9), {stQuantity, fourPlaces(item, col(tax.stPerUnit))});
}

} // namespace

// Writes N, the one group line that fits the code, and the destination share if due. The number
// serves only to name the item when its code has no group.
void writeIcmsRecords(NfeRun& run, const platform::RowReader& item, int number)
{
    run.write(u"N"_s, {});
    const QHash<QString, QString> fields = icmsFields(run, item);
    const QString code = fields.value(u"CST"_s);
    // "N" without its group is refused by the reader: the single-phase fuel situations (CST 02,
    // 15, 53, 61) among others, whose fields the item has no boxes for.
    const common::NfeIcmsGroup* group = common::nfeIcmsGroupOf(code);
    if (!group) {
        throw NfeStop(u"O item %1 da Nota Fiscal tem a CST ICMS \"%2\", para a qual o arquivo TXT não tem grupo de ICMS. "
                      "O arquivo TXT não foi gerado: abra o item, escolha uma CST ICMS que o arquivo escreve, salve o item "
                      "e gere o TXT novamente."_s.arg(QString::number(number), code));
    }
    QStringList values;
    // The group's list sets the order of the fields in the line. For the previous layout
    // indDeduzDeson is left out altogether instead of being written empty, which makes that line
    // one field shorter.
    for (const QString& label : group->fields) {
        // The previous layout has no field telling whether the relief is deducted.
        if (label != u"indDeduzDeson"_s || run.isCurrent())
            values.append(fields.value(label));
    }
    run.write(group->record, values);
    writeDestinationShare(run, item, code);
}

// Writes O for every item, then the IPI detail its code allows, and last the import tax. A code
// that is neither of the value kind nor of the code-only kind gets the O line alone.
void writeIpiRecords(NfeRun& run, const platform::RowReader& item)
{
    const QString code = run.lookup(NfeLookup::CstIpi, idOf(item, u"ID_CST_IPI"_s));
    run.write(u"O"_s, {common::normaliseTaxId(textOf(item, u"CNPJ_PROD_EX"_s)), textOf(item, u"COD_SELO_IPI"_s),
                          textOf(item, u"QUANT_SELO_IPI"_s), run.lookup(NfeLookup::Celi, idOf(item, u"ID_CELI"_s))});
    const QString value = money(item, u"VALOR_IPI"_s);
    // The units and the value per unit keep their 4 places: units x value per unit = vIPI.
    const QString units = fourPlaces(item, u"QUANT_UNID_IPI"_s);
    if (common::nfeIpiValueWritten(code)) {
        run.write(u"O07"_s, {code, value});
        const QString base = money(item, u"VALOR_BC_IPI"_s);
        // Units take precedence over the base. A base of 200 with zero units gives O10 with base
        // and rate; 10 units at 1.5 give O11, even if a base is present. With no base and zero
        // units, O07 stands without a detail line.
        if (!base.isEmpty() && isZero(units))
            run.write(u"O10"_s, {base, money(item, u"ALIQ_IPI"_s)});
        else if (isPositive(units))
            run.write(u"O11"_s, {units, fourPlaces(item, u"VALOR_UNID_IPI"_s), value});
    } else if (common::nfeIpiCodeOnly(code)) {
        run.write(u"O08"_s, {code});
    }

    const QString importBase = money(item, u"VALOR_BC_II"_s);
    // The import tax depends on its own base and not on the IPI code; unless that base is
    // positive, the other import amounts are not written either.
    if (isPositive(importBase)) {
        run.write(u"P"_s, {importBase, money(item, u"VALOR_DESP_ADU"_s), money(item, u"VALOR_II"_s),
                              money(item, u"VALOR_IOF_II"_s)});
    }
}

// PIS goes first because the file's order is Q and R, then S and T.
void writePisCofinsRecords(NfeRun& run, const platform::RowReader& item)
{
    writeSocialTax(run, item, kPis);
    writeSocialTax(run, item, kCofins);
}

} // namespace nfe_text
