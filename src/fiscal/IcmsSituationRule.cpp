/*
 * Sorts a simulated sale into an ICMS-ST situation and works out its amounts by that situation's
 * formula. DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES takes the case from situationOf, hands the boxes to
 * one of three calculations and sets the situation text last. Each calculation begins with
 * ipiValue and goes on as a chain of step calls, in which S reads a box and written produces the
 * text for one. The boxes are thus the state the steps share, and moving a step changes which text
 * the later ones read.
 */
#include "fiscal/IcmsSituationRule.h"

#include "common/ExactPercent.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <stdexcept>

namespace fiscal {

using namespace Qt::StringLiterals;
using platform::Decimal;

// Must match the stored TIPO_CALC_ST letter for letter; "Convenio" has no accent here, although
// the text shown to the user spells it "CONVÊNIO".
const QString IcmsSituationRule::kConvencional = u"Convencional"_s;
const QString IcmsSituationRule::kConvenio5217 = u"Convenio 52/17"_s;

namespace {

// A box whose text is not a number: the step that reads it is skipped.
class StepFailed : public std::runtime_error {
public:
    StepFailed()
        : std::runtime_error("not a number")
    {
    }
};

// Turns a base reduction into the share that remains: a reduction of 30 leaves 100 - 30 = 70 % of
// the base.
const Decimal kHundred = Decimal::fromInt(100);

// The value of a box: an empty or blank box is 0.
Decimal S(const QString& box)
{
    const auto value = platform::parseNumber(box);
    if (!value)
        throw StepFailed();
    return *value;
}

Decimal notBelowZero(const Decimal& value)
{
    return value.isNegative() ? Decimal() : value;
}

QString written(const Decimal& value)
{
    // The places are optional, so 88,00 is stored as "88". S reads this text back in later steps,
    // so it must stay in a form platform::parseNumber accepts.
    return platform::formatNumber(value.rounded(2), u"0.##");
}

// Runs one step; a failure inside it abandons that step alone.
template <typename Step> void step(Step&& body)
{
    // The bodies compute their whole right-hand side before assigning, so a throw leaves the
    // target at its previous value and the chain goes on from there. Exceptions of other types
    // pass through to the caller.
    try {
        body();
    } catch (const StepFailed&) {
    } catch (const std::overflow_error&) {
    } catch (const std::domain_error&) {
    }
}

// P1 and P2, the start of every situation: the IPI value, kept exact for the later steps.
Decimal ipiValue(IcmsSimulationBoxes& b)
{
    // Stays 0 when either input is not a number, and the second step then writes that 0. The
    // caller gets the unrounded amount: 3,25 % of 10,55 is 0,342875 for the later steps, while the
    // box shows 0,34.
    Decimal ipi;
    step([&] { ipi = common::exactPercentOf(S(b.aliqIpi), S(b.valorProduto)); });
    step([&] { b.valorIpi = written(ipi); });
    return ipi;
}

} // namespace

IcmsSituation IcmsSituationRule::situationOf(const IcmsSimulationBoxes& b)
{
    const bool otherState = b.ufOrigem != b.ufDestino;
    // A final consumer ends in this branch even with an unknown destination type; the MVA cases
    // below require consumidorFinal to be false.
    if (b.consumidorFinal && b.contribuinteIcms && otherState && b.st) {
        if (b.tipoCalcStDestino == kConvencional)
            return IcmsSituation::RateDifferenceConventional;
        if (b.tipoCalcStDestino == kConvenio5217)
            return IcmsSituation::RateDifferenceConvenio5217;
        return IcmsSituation::None;
    }
    if (!b.consumidorFinal && b.contribuinteIcms && b.st) {
        // Tested before the origin of the goods, so a sale within one state or by a Simples issuer
        // uses the original MVA for imported goods too.
        if (!otherState || b.emitenteSimples)
            return IcmsSituation::OriginalMva;
        return b.origemInterna ? IcmsSituation::AdjustedMva : IcmsSituation::AdjustedMva4;
    }
    return IcmsSituation::None;
}

QString IcmsSituationRule::situationText(IcmsSituation situation)
{
    switch (situation) {
    case IcmsSituation::None:
        return {};
    case IcmsSituation::RateDifferenceConventional:
        return u"NOTA FISCAL COM SUBSTITUIÇÃO TRIBUTÁRIA. COM CÁLCULO POR DIFERENÇA DE ALIQUOTA. CALCULO CONVENCIONAL DE ST"_s;
    case IcmsSituation::RateDifferenceConvenio5217:
        return u"NOTA FISCAL COM SUBSTITUIÇÃO TRIBUTÁRIA. COM CÁLCULO POR DIFERENÇA DE ALIQUOTA. CALCULO DE ST DE ACORDO COM O CONVÊNIO 52/17"_s;
    case IcmsSituation::AdjustedMva4:
        return u"NOTA FISCAL COM SUBSTITUIÇÃO TRIBUTÁRIA. COM CÁLCULO POR ACRÉSCIMO DE MVA. MVA AJUSTADA 4%."_s;
    case IcmsSituation::AdjustedMva:
        return u"NOTA FISCAL COM SUBSTITUIÇÃO TRIBUTÁRIA. COM CÁLCULO POR ACRÉSCIMO DE MVA. MVA AJUSTADA."_s;
    case IcmsSituation::OriginalMva:
        return u"NOTA FISCAL COM SUBSTITUIÇÃO TRIBUTÁRIA. COM CÁLCULO POR ACRÉSCIMO DE MVA. MVA ORIGINAL."_s;
    }
    // Reached only by a value outside the enumerators, since every case returns.
    return {};
}

IcmsSituation IcmsSituationRule::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(IcmsSimulationBoxes& boxes)
{
    const IcmsSituation situation = situationOf(boxes);
    switch (situation) {
    case IcmsSituation::None:
        return situation;
    case IcmsSituation::RateDifferenceConventional:
        rateDifferenceConventional(boxes);
        break;
    case IcmsSituation::RateDifferenceConvenio5217:
        rateDifferenceConvenio5217(boxes);
        break;
    case IcmsSituation::AdjustedMva4:
    case IcmsSituation::AdjustedMva:
    case IcmsSituation::OriginalMva:
        mvaSituation(boxes, situation);
        break;
    }
    // Written even when some steps were skipped, because step swallows their failures; the text
    // names the situation and does not vouch for the amounts.
    boxes.resultado = situationText(situation);
    return situation;
}

// The IPI enters both bases; the ST base carries no MVA.
void IcmsSituationRule::rateDifferenceConventional(IcmsSimulationBoxes& b)
{
    // Example with product 1000, IPI 10, interstate 12, internal 18, FECP 2 and no reductions:
    // both bases are 1100, own ICMS is 132, ST is 20 % of 1100 = 220 less 132 = 88, FECP 22, DIFAL
    // 198 - 132 = 66, invoice 1188.
    const Decimal ipi = ipiValue(b);
    step([&] { b.valorBc = written(S(b.valorProduto)); });
    // Reads the product value the step above put in the box and adds the IPI before reducing, so
    // these two steps cannot be swapped.
    step([&] { b.valorBc = written(common::exactPercentOf(kHundred - S(b.icmsRedBc), ipi + S(b.valorBc))); });
    step([&] { b.valorIcms = written(common::exactPercentOf(S(b.aliqInterestadual), S(b.valorBc))); });
    step([&] { b.valorBcSt = written(ipi + S(b.valorProduto)); });
    step([&] { b.valorBcSt = written(common::exactPercentOf(kHundred - S(b.icmsStRedBc), S(b.valorBcSt))); });
    step([&] { b.valorIcmsSt = written(common::exactPercentOf(S(b.fecp) + S(b.icmsInterno), S(b.valorBcSt))); });
    step([&] { b.valorIcmsSt = written(notBelowZero(S(b.valorIcmsSt) - S(b.valorIcms))); });
    step([&] { b.valorFecp = written(common::exactPercentOf(S(b.fecp), S(b.valorBcSt))); });
    step([&] { b.valorDifal = written(common::exactPercentOf(S(b.icmsInterno), S(b.valorBcSt))); });
    // Unlike the ST value, the difference has no floor at 0: on a base of 1100, internal 10 and
    // interstate 12 give 110 - 132 = -22.
    step([&] { b.valorDifal = written(S(b.valorDifal) - S(b.valorIcms)); });
    // FECP is not added here, because its rate is already part of the ST value.
    step([&] { b.valorNfe = written(S(b.valorIcmsSt) + (S(b.valorProduto) + ipi)); });
}

// The ST base is the value without the own ICMS grossed up by the destination's internal
// rate plus FECP. A combined rate of 100 % or more leaves no base: ST base and value 0.
void IcmsSituationRule::rateDifferenceConvenio5217(IcmsSimulationBoxes& b)
{
    const Decimal ipi = ipiValue(b);
    // Base and ST value stay in these locals until the end, so the steps on them do not go through
    // box text; both start at 0, which is what a skipped step leaves behind.
    Decimal baseSemIcms;
    Decimal stBase;
    Decimal stValue;
    step([&] { b.valorBc = written(ipi + S(b.valorProduto)); });
    step([&] { b.valorBc = written(common::exactPercentOf(kHundred - S(b.icmsRedBc), S(b.valorBc))); });
    step([&] { b.valorIcms = written(common::exactPercentOf(S(b.aliqInterestadual), S(b.valorBc))); });
    // Example with product 1000, IPI 100, own ICMS 132, internal 18 and FECP 2: 968 remains, 968 *
    // 100 / 80 = 1210 is the ST base, and 20 % of it, 242, less 132 gives an ST value of 110.
    step([&] { baseSemIcms = S(b.valorProduto) + ipi - S(b.valorIcms); });
    step([&] {
        const Decimal outside = kHundred - (S(b.fecp) + S(b.icmsInterno));
        // Guards the division: throwing keeps stBase at 0, and the steps below then take 0 less
        // the own ICMS, which notBelowZero turns into 0.
        if (outside.isNegative() || outside.isZero())
            throw StepFailed();
        stBase = (baseSemIcms * kHundred).divided(outside, 2);
    });
    step([&] { stBase = common::exactPercentOf(kHundred - S(b.icmsStRedBc), stBase); });
    step([&] { stValue = common::exactPercentOf(S(b.fecp) + S(b.icmsInterno), stBase); });
    step([&] { stValue = notBelowZero(stValue - S(b.valorIcms)); });
    step([&] { b.valorBcSt = written(stBase); });
    step([&] { b.valorIcmsSt = written(stValue); });
    step([&] { b.valorFecp = written(common::exactPercentOf(S(b.fecp), stBase)); });
    step([&] { b.valorDifal = written(common::exactPercentOf(S(b.icmsInterno), stBase)); });
    step([&] { b.valorDifal = written(S(b.valorDifal) - S(b.valorIcms)); });
    step([&] { b.valorNfe = written(S(b.valorProduto) + ipi + stValue); });
}

// The IPI stays out of the own ICMS base and enters the ST base; no rate difference is owed.
void IcmsSituationRule::mvaSituation(IcmsSimulationBoxes& b, IcmsSituation situation)
{
    // References into the boxes, not copies; that holds because no step below writes a rate box.
    const QString& ownRate = situation == IcmsSituation::OriginalMva ? b.icmsInterno : b.aliqInterestadual;
    const QString& mvaRate = situation == IcmsSituation::AdjustedMva4 ? b.icmsMvaAjustada4
        : situation == IcmsSituation::AdjustedMva                     ? b.icmsMvaAjustada
                                                                      : b.icmsMva;
    const Decimal ipi = ipiValue(b);
    Decimal mvaAmount;
    step([&] { b.valorBc = written(S(b.valorProduto)); });
    step([&] { b.valorBc = written(common::exactPercentOf(kHundred - S(b.icmsRedBc), S(b.valorBc))); });
    step([&] { b.valorIcms = written(common::exactPercentOf(S(ownRate), S(b.valorBc))); });
    // Example with product 1000, IPI 100, interstate 12, MVA 40, internal 18 and no FECP: the MVA
    // amount is 440, the ST base 1540, and ST 277,20 less own ICMS 120 = 157,20, for an invoice of
    // 1257,20.
    step([&] { mvaAmount = common::exactPercentOf(S(mvaRate), ipi + S(b.valorProduto)); });
    step([&] { b.valorBcSt = written(mvaAmount + ipi + S(b.valorProduto)); });
    step([&] { b.valorBcSt = written(common::exactPercentOf(kHundred - S(b.icmsStRedBc), S(b.valorBcSt))); });
    step([&] { b.valorIcmsSt = written(common::exactPercentOf(S(b.fecp) + S(b.icmsInterno), S(b.valorBcSt))); });
    step([&] { b.valorIcmsSt = written(notBelowZero(S(b.valorIcmsSt) - S(b.valorIcms))); });
    step([&] { b.valorFecp = written(common::exactPercentOf(S(b.fecp), S(b.valorBcSt))); });
    // Set outside any step, so a difference left in the box by an earlier calculation is always
    // replaced.
    b.valorDifal = u"0"_s;
    step([&] { b.valorNfe = written(S(b.valorIcmsSt) + (S(b.valorProduto) + ipi)); });
}

} // namespace fiscal
