#include "invoicing/InvoiceItemIcmsSt.h"

#include "common/ExactPercent.h"
#include "fiscal/IcmsSituationRule.h"
#include "invoicing/InvoiceItemTaxText.h"

namespace invoicing {

using namespace Qt::StringLiterals;
using platform::Decimal;
using namespace taxtext;

namespace {

const Decimal kStHundred = Decimal::fromInt(100);

// The rates and amounts one run reads; nothing when a box is not a number.
struct StInputs {
    Decimal gross; // Base_Calculo_Bruta
    Decimal ipi;
    Decimal r; // ICMS base reduction
    Decimal a; // ICMS rate
    Decimal m; // MVA
    Decimal rs; // ST base reduction
    Decimal s; // ST rate
    Decimal f; // FCP-ST rate
    bool hasIcms = false;
};

std::optional<StInputs> inputs(const InvoiceItemTaxBoxes& b)
{
    const auto gross = read(b.Base_Calculo_Bruta);
    const auto ipi = read(b.txt_vl_IPI_Item);
    const auto r = read(b.txt_PercentReducao);
    const auto a = read(b.txt_ICMS);
    const auto m = read(b.txt_aliquota_MVA_ST);
    const auto rs = read(b.txt_aliquota_Red_ST);
    const auto s = read(b.txt_ICMSSubs);
    const auto f = read(b.txt_N23b_Aliq_FCP_ST);
    if (!gross || !ipi || !r || !a || !m || !rs || !s || !f)
        return std::nullopt;
    const bool hasIcms = !(b.txt_ICMS == u"0"_s || isEmpty(b.txt_ICMS));
    return StInputs { *gross, *ipi, *r, *a, *m, *rs, *s, *f, hasIcms };
}

// Writes the own ICMS base, at 4 places like the base step's so that the own ICMS is the
// item's ICMS without ST, and its value; returns the own ICMS as written (0 without ICMS). A
// base or an ICMS the clerk typed stays, and the ICMS is worked out on the base as it stands.
Decimal ownIcms(InvoiceItemTaxBoxes& b, const StInputs& in, const Decimal& base)
{
    if (!in.hasIcms)
        return Decimal();
    if (!b.typedFigures.contains(u"txt_BaseCalcICMSItem"_s))
        b.txt_BaseCalcICMSItem = plain4(base);
    if (!b.typedFigures.contains(u"txt_ValICMSItem"_s)) {
        const Decimal shownBase = read(b.txt_BaseCalcICMSItem).value_or(Decimal());
        b.txt_ValICMSItem = plain(common::exactPercentOf(in.a, shownBase));
    }
    return read(b.txt_ValICMSItem).value_or(Decimal());
}

Decimal notBelowZero(const Decimal& value)
{
    return value.isNegative() ? Decimal() : value;
}

// F1 and F2: the FCP-ST base is the ST base; its value f % of it.
void fcpSt(InvoiceItemTaxBoxes& b, const StInputs& in)
{
    b.txt_N23a_vBC_FCP_ST = b.txt_CalcICMSSubstitItem;
    const Decimal base = read(b.txt_N23a_vBC_FCP_ST).value_or(Decimal());
    b.txt_N23d_VL_FCP_ST = plain(common::exactPercentOf(in.f, base));
}

// The ST base before its reduction, at cents as the box shows it, reduced; then the ST rate on
// it, less the own ICMS. The FCP-ST is its own figure (vFCPST), never part of the ST.
void stOnBase(InvoiceItemTaxBoxes& b, const StInputs& in, const Decimal& stBase, const Decimal& own)
{
    b.txt_CalcICMSSubstitItem = plain(common::exactPercentOf(kStHundred - in.rs, stBase.rounded(2)));
    const Decimal shown = read(b.txt_CalcICMSSubstitItem).value_or(Decimal());
    b.txt_ValICMSSubstitItem = plain(notBelowZero(common::exactPercentOf(in.s, shown) - own));
    fcpSt(b, in);
}

void convencional(InvoiceItemTaxBoxes& b, const StInputs& in)
{
    const Decimal withIpi = in.gross + in.ipi;
    const Decimal own = ownIcms(b, in, common::exactPercentOf(kStHundred - in.r, withIpi));
    stOnBase(b, in, withIpi, own);
}

// The value without the own ICMS, grossed up by the ST and FCP-ST rates; the ST is the ST
// rate on that base less the own ICMS, the FCP-ST its own figure. A rate sum of 100 % or more
// leaves no base: ST base and value 0.
void convenio5217(InvoiceItemTaxBoxes& b, const StInputs& in)
{
    const Decimal withIpi = in.gross + in.ipi;
    const Decimal own = ownIcms(b, in, common::exactPercentOf(kStHundred - in.r, withIpi));
    const Decimal rates = in.f + in.s;
    Decimal stBase;
    Decimal stValue;
    if (rates < kStHundred) {
        stBase = ((withIpi - own) * kStHundred).divided(kStHundred - rates, 2);
        stBase = common::exactPercentOf(kStHundred - in.rs, stBase).rounded(2);
        stValue = notBelowZero(common::exactPercentOf(in.s, stBase).rounded(2) - own);
    }
    b.txt_CalcICMSSubstitItem = plain(stBase);
    b.txt_ValICMSSubstitItem = plain(stValue);
    fcpSt(b, in);
}

// The ST base: the operation's value (the line with its charges) plus IPI, raised by the MVA
// (rounded to cents on its own). The own ICMS's reduction or a base the clerk typed changes
// only the own ICMS the substitution deducts.
Decimal mvaBase(const StInputs& in)
{
    const Decimal withIpi = in.gross + in.ipi;
    return common::exactPercentOf(in.m, withIpi).rounded(2) + withIpi;
}

} // namespace

void InvoiceItemIcmsSt::rateDifference(InvoiceItemTaxBoxes& b)
{
    const auto in = inputs(b);
    if (!in)
        return;
    if (b.Tipo_Calc_ST_Cliente == fiscal::IcmsSituationRule::kConvencional)
        convencional(b, *in);
    else if (b.Tipo_Calc_ST_Cliente == fiscal::IcmsSituationRule::kConvenio5217)
        convenio5217(b, *in);
}

void InvoiceItemIcmsSt::mvaWithReduction(InvoiceItemTaxBoxes& b)
{
    const auto in = inputs(b);
    if (!in)
        return;
    const Decimal own = ownIcms(b, *in, common::exactPercentOf(kStHundred - in->r, in->gross));
    stOnBase(b, *in, mvaBase(*in), own);
}

void InvoiceItemIcmsSt::mvaWithoutReduction(InvoiceItemTaxBoxes& b)
{
    const auto in = inputs(b);
    if (!in)
        return;
    const Decimal own = ownIcms(b, *in, b.Base_Calculo_Item);
    stOnBase(b, *in, mvaBase(*in), own);
    if (in->f.isZero() || isEmpty(b.txt_N23b_Aliq_FCP_ST))
        b.txt_N23a_vBC_FCP_ST = u"0,00"_s;
}

} // namespace invoicing
