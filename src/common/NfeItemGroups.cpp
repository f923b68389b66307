/*
 * Sorts an item's tax situation code into the group it is written under. ICMS codes go through one
 * static table, searched row by row, and the field tests build on that search, so editing a row's
 * fields also changes their answers. IPI and PIS/COFINS codes are matched against fixed lists
 * instead. A code found nowhere gives nullptr, false or None, not an error.
 */
#include "common/NfeItemGroups.h"

#include <algorithm>

namespace common {

using namespace Qt::StringLiterals;

namespace {

// Field order follows the literal. Where a list runs over two literals, the first must end with a
// space, or "vICMSST" and "vBCFCPST" would fuse into one unknown field.
QStringList split(const char* labels)
{
    return QString::fromLatin1(labels).split(u' ', Qt::SkipEmptyParts);
}

bool oneOf(const QString& code, std::initializer_list<const char*> codes)
{
    return std::ranges::any_of(codes, [&](const char* c) { return code == QLatin1String(c); });
}

} // namespace

const std::vector<NfeIcmsGroup>& nfeIcmsGroups()
{
    // Built on the first call and kept until the program ends, so pointers to its rows stay valid.
    static const std::vector<NfeIcmsGroup> groups {
        {{u"00"_s}, u"N02"_s, split("orig CST modBC vBC pICMS vICMS pFCP vFCP")},
        {{u"10"_s}, u"N03"_s,
            split("orig CST modBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST "
                  "vBCFCPST pFCPST vFCPST")},
        {{u"20"_s}, u"N04"_s,
            split("orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP vICMSDeson motDesICMS indDeduzDeson")},
        {{u"30"_s}, u"N05"_s,
            split("orig CST modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS "
                  "indDeduzDeson")},
        {{u"40"_s, u"41"_s, u"50"_s}, u"N06"_s, split("orig CST vICMSDeson motDesICMS indDeduzDeson")},
        {{u"51"_s}, u"N07"_s, split("orig CST modBC pRedBC vBC pICMS vICMSOp pDif vICMSDif vICMS vBCFCP pFCP vFCP")},
        {{u"60"_s}, u"N08"_s,
            split("orig CST vBCSTRet pST vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet "
                  "vICMSEfet vICMSSubstituto")},
        {{u"70"_s}, u"N09"_s,
            split("orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST "
                  "vICMSST vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS indDeduzDeson")},
        {{u"90"_s}, u"N10"_s,
            split("orig CST modBC vBC pRedBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST "
                  "vICMSST vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS indDeduzDeson")},
        {{u"1090"_s}, u"N10a"_s,
            split("orig CST modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST pBCOp UFST")},
        {{u"41??"_s, u"60??"_s}, u"N10b"_s,
            split("orig CST vBCSTRet vICMSSTRet vBCSTDest vICMSSTDest vBCFCPSTRet pFCPSTRet vFCPSTRet pST "
                  "vICMSSubstituto pRedBCEfet vBCEfet pICMSEfet vICMSEfet")},
        {{u"101"_s}, u"N10c"_s, split("orig CSOSN pCredSN vCredICMSSN")},
        {{u"102"_s, u"103"_s, u"300"_s, u"400"_s}, u"N10d"_s, split("orig CSOSN")},
        {{u"201"_s}, u"N10e"_s,
            split("orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN")},
        {{u"202"_s, u"203"_s}, u"N10f"_s,
            split("orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST")},
        {{u"500"_s}, u"N10g"_s,
            split("orig CSOSN vBCSTRet pST vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet "
                  "vICMSEfet vICMSSubstituto")},
        {{u"900"_s}, u"N10h"_s,
            split("orig CSOSN modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST "
                  "pFCPST vFCPST pCredSN vCredICMSSN")},
    };
    return groups;
}

const NfeIcmsGroup* nfeIcmsGroupOf(const QString& code)
{
    for (const NfeIcmsGroup& group : nfeIcmsGroups()) {
        // Whole texts are compared: "10" stops at N03, while "1090" passes it and goes on to N10a.
        if (group.codes.contains(code))
            return &group;
    }
    return nullptr;
}

bool nfeIcmsCarries(const QString& code, const QString& field)
{
    const NfeIcmsGroup* group = nfeIcmsGroupOf(code);
    // The field name must match exactly too: code 60 lists vICMSSTRet but does not carry vICMS.
    return group && group->fields.contains(field);
}

bool nfeIcmsCarriesOwn(const QString& code)
{
    // The empty code needs its own test because no row holds it. Asking for vICMS alone is enough,
    // as the rows that list it are the same ones that list vBC.
    return code.isEmpty() || nfeIcmsCarries(code, u"vICMS"_s);
}

bool nfeDestinationShareWritten(const QString& idDest, bool customerContributes, const QString& icmsCode,
    const platform::Decimal& vICMS, const platform::Decimal& vICMSUFDest)
{
    // Asks nfeIcmsCarries, not nfeIcmsCarriesOwn, so an item without a code gives false here. A
    // vICMS of 12 under code 60 also gives false, since that row has no such field.
    return idDest == u"2"_s && !customerContributes && nfeIcmsCarries(icmsCode, u"vICMS"_s) && vICMS > platform::Decimal()
        && vICMSUFDest > platform::Decimal();
}

bool nfeIpiValueWritten(const QString& cst)
{
    // Shares no code with nfeIpiCodeOnly, so at most one of the two is true; "5" without its zero
    // fails both.
    return oneOf(cst, {"00", "49", "50", "99"});
}

bool nfeIpiCodeOnly(const QString& cst)
{
    return oneOf(cst, {"01", "02", "03", "04", "05", "51", "52", "53", "54", "55"});
}

NfeSocialTaxGroup nfeSocialTaxGroupOf(const QString& cst)
{
    if (oneOf(cst, {"01", "02"}))
        return NfeSocialTaxGroup::ByRate;
    if (cst == u"03"_s)
        return NfeSocialTaxGroup::ByQuantity;
    if (oneOf(cst, {"04", "05", "06", "07", "08", "09"}))
        return NfeSocialTaxGroup::CodeOnly;
    // The list has gaps: 57 to 59, 68, 69 and 76 to 97 fall through to None.
    if (oneOf(cst, {"49", "50", "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71",
            "72", "73", "74", "75", "98", "99"}))
        return NfeSocialTaxGroup::Other;
    return NfeSocialTaxGroup::None;
}

} // namespace common
