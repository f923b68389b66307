/*
 * Runs the ICMS situation rule over simulated sales and checks the situation it picks and the
 * amounts it writes. Cases start from one standard sale, change a few boxes and let the rule fill
 * the same struct in place. Amounts are compared after formatting to two decimals, so the expected
 * lists hold what a user sees and depend on the box order of the formatting helper. A second table
 * holds sales that fit no situation and must leave the result boxes blank. Separate tests at the
 * end pin the raw text, the handling of a value that is not a number, and the situation texts.
 */
#include "fiscal/IcmsSituationRule.h"

#include "platform/text/NumberFormat.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using fiscal::IcmsSimulationBoxes;
using fiscal::IcmsSituation;
using fiscal::IcmsSituationRule;

// Product 1000, "% IPI" 10, internal 18, interstate 12, FECP 2, no reductions; a sale from
// SP to RJ to a contributor, "ST?" ticked.
IcmsSimulationBoxes standardSale()
{
    // The expected amounts in the tables are worked out from these values, so a change here shifts
    // them. origemInterna and emitenteSimples are left at the struct's defaults, which the cases
    // that do not set them rely on.
    IcmsSimulationBoxes b;
    b.contribuinteIcms = true;
    b.st = true;
    b.ufOrigem = u"SP"_s;
    b.ufDestino = u"RJ"_s;
    b.tipoCalcStDestino = u"Convencional"_s;
    b.valorProduto = u"1000"_s;
    b.aliqIpi = u"10"_s;
    b.icmsInterno = u"18"_s;
    b.aliqInterestadual = u"12"_s;
    b.icmsRedBc = u"0"_s;
    b.fecp = u"2"_s;
    b.icmsStRedBc = u"0"_s;
    b.icmsMva = u"0"_s;
    b.icmsMvaAjustada = u"0"_s;
    b.icmsMvaAjustada4 = u"0"_s;
    return b;
}

// The eight result boxes as the window shows them after its "###,##0.00" formatting, in the
// order IPI, BC, ICMS, BC ST, ST, FECP, Difal, total.
QStringList shownResults(const IcmsSimulationBoxes& b)
{
    QStringList shown;
    for (const QString& box : { b.valorIpi, b.valorBc, b.valorIcms, b.valorBcSt, b.valorIcmsSt, b.valorFecp, b.valorDifal, b.valorNfe }) {
        // A box that is blank or does not parse is passed on as it stands, not as 0,00, so an
        // unwritten box can be told from a written zero.
        const auto value = box.trimmed().isEmpty() ? std::nullopt : platform::parseNumber(box);
        shown << (value ? platform::formatNumber(*value, u"###,##0.00") : box);
    }
    return shown;
}

struct RuleCase {
    const char* name;
    // Applied on top of standardSale(), so a case states only what differs from it.
    std::function<void(IcmsSimulationBoxes&)> sale;
    IcmsSituation situation;
    QStringList shown;
};

// With the standard sale's contributor, ticked ST and differing states, this alone moves a sale
// from the MVA situations to the rate difference ones; tipoCalcStDestino then chooses between
// those two.
void finalConsumer(IcmsSimulationBoxes& b)
{
    b.consumidorFinal = true;
}

// In the first row the IPI of 100 joins the base: 12 % of 1.100 is ICMS 132. ST is 18 + 2 = 20 %
// of 1.100 less 132, so 88. FECP is 2 % of 1.100, so 22, and Difal is the remaining 66. The total
// is 1.100 + 88.
const RuleCase kCases[] = {
    { "ConventionalRateDifference", finalConsumer, IcmsSituation::RateDifferenceConventional,
        { u"100,00"_s, u"1.100,00"_s, u"132,00"_s, u"1.100,00"_s, u"88,00"_s, u"22,00"_s, u"66,00"_s, u"1.188,00"_s } },
    { "Convenio5217",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            // The own ICMS leaves the base, which is then divided by 1 less the 20 % of internal
            // rate and FECP: (1.100 - 132) / 0,80 = 1.210. ST is 20 % of that less 132, so 110.
            b.tipoCalcStDestino = u"Convenio 52/17"_s;
        },
        IcmsSituation::RateDifferenceConvenio5217,
        { u"100,00"_s, u"1.100,00"_s, u"132,00"_s, u"1.210,00"_s, u"110,00"_s, u"24,20"_s, u"85,80"_s, u"1.210,00"_s } },
    // (1.050,00 - 126,00) / 0,81 = 1.140,7407...: the base is rounded where it is divided.
    { "Convenio5217BaseRoundedAtTheDivision",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            b.tipoCalcStDestino = u"Convenio 52/17"_s;
            b.aliqIpi = u"5"_s;
            // 17 plus FECP 2 gives the divisor 0,81. ST is 19 % of 1.140,74 less 126, so 90,74.
            b.icmsInterno = u"17"_s;
        },
        IcmsSituation::RateDifferenceConvenio5217,
        { u"50,00"_s, u"1.050,00"_s, u"126,00"_s, u"1.140,74"_s, u"90,74"_s, u"22,81"_s, u"67,93"_s, u"1.140,74"_s } },
    { "ImportedGoodsTakeTheMvaAdjustedFor4Percent",
        [](IcmsSimulationBoxes& b) {
            b.origemInterna = false;
            b.icmsMvaAjustada4 = u"50"_s;
            // A decoy: with 99 the ST base would be 1.100 x 1,99 = 2.189 instead of 1.100 x 1,50 =
            // 1.650. Outside the final consumer cases the IPI enters the ST base but not the own
            // base, hence 1.000 and ICMS 120.
            b.icmsMvaAjustada = u"99"_s;
        },
        IcmsSituation::AdjustedMva4,
        { u"100,00"_s, u"1.000,00"_s, u"120,00"_s, u"1.650,00"_s, u"210,00"_s, u"33,00"_s, u"0,00"_s, u"1.310,00"_s } },
    { "DomesticGoodsTakeTheAdjustedMva",
        [](IcmsSimulationBoxes& b) {
            b.icmsMvaAjustada = u"50"_s;
            // The decoy now sits in the 4 % box. ST is 20 % of 1.650 less 120, so 210.
            b.icmsMvaAjustada4 = u"99"_s;
        },
        IcmsSituation::AdjustedMva,
        { u"100,00"_s, u"1.000,00"_s, u"120,00"_s, u"1.650,00"_s, u"210,00"_s, u"33,00"_s, u"0,00"_s, u"1.310,00"_s } },
    { "SameStateTakesTheOriginalMvaAndTheInternalRate",
        [](IcmsSimulationBoxes& b) {
            // Origin now equals the destination. Own ICMS takes 18 % instead of 12 %, so 180; the
            // ST base is 1.100 x 1,40 = 1.540 and ST is 308 - 180 = 128.
            b.ufOrigem = u"RJ"_s;
            b.icmsMva = u"40"_s;
        },
        IcmsSituation::OriginalMva,
        { u"100,00"_s, u"1.000,00"_s, u"180,00"_s, u"1.540,00"_s, u"128,00"_s, u"30,80"_s, u"0,00"_s, u"1.228,00"_s } },
    { "SimplesIssuerInAnotherStateTakesTheOriginalMva",
        [](IcmsSimulationBoxes& b) {
            // The states still differ, yet the own ICMS is 180 and not 120: this flag alone brings
            // the internal rate as well as the original MVA.
            b.emitenteSimples = true;
            b.icmsMva = u"40"_s;
        },
        IcmsSituation::OriginalMva,
        { u"100,00"_s, u"1.000,00"_s, u"180,00"_s, u"1.540,00"_s, u"128,00"_s, u"30,80"_s, u"0,00"_s, u"1.228,00"_s } },
    // 123,45 is exact: 10 % of it is 12,345, shown 12,35.
    { "CentsRoundHalfAwayFromZero",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            // Rounding the half to the even cent would show 12,34 for the IPI.
            b.valorProduto = u"123,45"_s;
        },
        IcmsSituation::RateDifferenceConventional,
        { u"12,35"_s, u"135,80"_s, u"16,30"_s, u"135,80"_s, u"10,86"_s, u"2,72"_s, u"8,14"_s, u"146,66"_s } },
    { "LargeValuesKeepEveryDigit",
        [](IcmsSimulationBoxes& b) {
            b.origemInterna = false;
            // Typed with a thousands mark, and with more digits than single precision holds. 20 %
            // of 185.185,17 is 37.037,034; less the ICMS of 14.814,8136 it leaves 22.222,22.
            b.valorProduto = u"123.456,78"_s;
            b.aliqIpi = u" "_s;
            b.icmsMvaAjustada4 = u"50"_s;
        },
        IcmsSituation::AdjustedMva4,
        { u"0,00"_s, u"123.456,78"_s, u"14.814,81"_s, u"185.185,17"_s, u"22.222,22"_s, u"3.703,70"_s, u"0,00"_s, u"145.679,00"_s } },
    { "BlankIpiRateLeavesTheIpiOutOfBothBases",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            // One space, not an empty string: blank text has to count as a rate of 0. ST is then
            // 200 - 120 = 80.
            b.aliqIpi = u" "_s;
        },
        IcmsSituation::RateDifferenceConventional,
        { u"0,00"_s, u"1.000,00"_s, u"120,00"_s, u"1.000,00"_s, u"80,00"_s, u"20,00"_s, u"60,00"_s, u"1.080,00"_s } },
    { "EmptyProductValueGivesZerosInTheConventionalCase",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            // An empty value counts as 0 and zeros are written, unlike text that is not a number,
            // which leaves the total blank.
            b.valorProduto.clear();
        },
        IcmsSituation::RateDifferenceConventional,
        { u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s } },
    { "EmptyProductValueGivesZerosUnderConvenio5217",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            b.tipoCalcStDestino = u"Convenio 52/17"_s;
            // The rates still add up to 20 %, so the zero ST base comes from 0 / 0,80 and not from
            // the handling of rates of 100 % or more.
            b.valorProduto.clear();
        },
        IcmsSituation::RateDifferenceConvenio5217,
        { u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s } },
    { "EmptyProductValueGivesZerosWithMva",
        [](IcmsSimulationBoxes& b) {
            b.valorProduto.clear();
            b.icmsMvaAjustada = u"50"_s;
        },
        IcmsSituation::AdjustedMva, { u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s } },
    // Own ICMS (132) above the ST amount (5 % of 1.100): no negative ST.
    { "StBelowZeroIsShownZero",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            // 3 + 2 = 5 % of 1.100 is 55, less 132 is -77, so ST is held at 0 and adds nothing to
            // the total. Difal is not held and does not start from the held value: -77 - 22 = -99.
            b.icmsInterno = u"3"_s;
        },
        IcmsSituation::RateDifferenceConventional,
        { u"100,00"_s, u"1.100,00"_s, u"132,00"_s, u"1.100,00"_s, u"0,00"_s, u"22,00"_s, u"-99,00"_s, u"1.100,00"_s } },
    { "Convenio5217WithRatesOf100PercentHasNoStBase",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            b.tipoCalcStDestino = u"Convenio 52/17"_s;
            // 98 plus FECP 2 would make the divisor 0. The ST base becomes 0 instead, ST and FECP
            // follow it, and Difal is left with the own ICMS as -132.
            b.icmsInterno = u"98"_s;
        },
        IcmsSituation::RateDifferenceConvenio5217,
        { u"100,00"_s, u"1.100,00"_s, u"132,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"-132,00"_s, u"1.100,00"_s } },
    { "Convenio5217WithRatesAbove100PercentHasNoStBase",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            b.tipoCalcStDestino = u"Convenio 52/17"_s;
            // Here the divisor would be 1 - 1,22 = -0,22, which would turn the base negative
            // instead of failing.
            b.icmsInterno = u"120"_s;
        },
        IcmsSituation::RateDifferenceConvenio5217,
        { u"100,00"_s, u"1.100,00"_s, u"132,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"-132,00"_s, u"1.100,00"_s } },
    { "ReductionsApplyToTheirBases",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            b.icmsRedBc = u"10"_s;
            // Own base 1.100 less 10 % is 990, ICMS 118,80; ST base 1.100 less 20 % is 880, ST 176
            // - 118,80 = 57,20. The total is 1.100 + 57,20, so it takes the unreduced amount.
            b.icmsStRedBc = u"20"_s;
        },
        IcmsSituation::RateDifferenceConventional,
        { u"100,00"_s, u"990,00"_s, u"118,80"_s, u"880,00"_s, u"57,20"_s, u"17,60"_s, u"39,60"_s, u"1.157,20"_s } },
    // The same state in another letter case is another state.
    { "UfComparedAsExactText",
        [](IcmsSimulationBoxes& b) {
            b.ufOrigem = u"rj"_s;
            // Taken as the same state, the sale would use icmsMva, 0 here, and the ST base would
            // stay at 1.100 instead of 1.650.
            b.icmsMvaAjustada = u"50"_s;
        },
        IcmsSituation::AdjustedMva,
        { u"100,00"_s, u"1.000,00"_s, u"120,00"_s, u"1.650,00"_s, u"210,00"_s, u"33,00"_s, u"0,00"_s, u"1.310,00"_s } },
};

class IcmsSituationRuleCase : public ::testing::TestWithParam<RuleCase> { };

TEST_P(IcmsSituationRuleCase, WritesTheSituationAndItsAmounts)
{
    IcmsSimulationBoxes boxes = standardSale();
    GetParam().sale(boxes);
    // Copied after the case's own changes, so a difference found below comes from the rule.
    const IcmsSimulationBoxes before = boxes;

    EXPECT_EQ(IcmsSituationRule::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(boxes), GetParam().situation);
    EXPECT_EQ(shownResults(boxes), GetParam().shown);
    EXPECT_EQ(boxes.resultado, IcmsSituationRule::situationText(GetParam().situation));
    // The inputs are read, never rewritten.
    EXPECT_EQ(boxes.valorProduto, before.valorProduto);
    EXPECT_EQ(boxes.aliqIpi, before.aliqIpi);
    EXPECT_EQ(boxes.icmsInterno, before.icmsInterno);
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Situations, IcmsSituationRuleCase, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Carries no expected values because the outcome is the same for the whole table: None and blank
// results.
struct NoSituationCase {
    const char* name;
    std::function<void(IcmsSimulationBoxes&)> sale;
};

const NoSituationCase kNoSituation[] = {
    { "FinalConsumerNotContributor",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            b.contribuinteIcms = false;
        } },
    { "NotContributor", [](IcmsSimulationBoxes& b) { b.contribuinteIcms = false; } },
    { "FinalConsumerStUnticked",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            b.st = false;
        } },
    { "StUnticked", [](IcmsSimulationBoxes& b) { b.st = false; } },
    { "FinalConsumerInTheSameState",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            // Without the final consumer tick, equal states lead to the original MVA; with it, no
            // situation fits.
            b.ufOrigem = b.ufDestino;
        } },
    { "CalculationTypeInOtherLetterCase",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            // The calculation type is matched as exact text, so a change of letter case is enough
            // to lose the situation.
            b.tipoCalcStDestino = u"convencional"_s;
        } },
    { "NoCalculationType",
        [](IcmsSimulationBoxes& b) {
            finalConsumer(b);
            b.tipoCalcStDestino.clear();
        } },
};

class IcmsNoSituationCase : public ::testing::TestWithParam<NoSituationCase> { };

TEST_P(IcmsNoSituationCase, WritesNothing)
{
    IcmsSimulationBoxes boxes = standardSale();
    GetParam().sale(boxes);

    EXPECT_EQ(IcmsSituationRule::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(boxes), IcmsSituation::None);
    // Blank boxes pass through the helper unchanged, so this also fails if the rule writes a zero.
    EXPECT_EQ(shownResults(boxes), QStringList(8, QString()));
    EXPECT_TRUE(boxes.resultado.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Situations, IcmsNoSituationCase, ::testing::ValuesIn(kNoSituation),
    [](const ::testing::TestParamInfo<NoSituationCase>& info) { return std::string(info.param.name); });

TEST(IcmsSituationRule, WritesPlainTextThatTheNextStepReadsBack)
{
    IcmsSimulationBoxes boxes = standardSale();
    boxes.consumidorFinal = true;
    boxes.valorProduto = u"1.000,50"_s;
    IcmsSituationRule::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(boxes);
    EXPECT_EQ(boxes.valorIpi, u"100,05"_s);
    // The raw text has a decimal comma but no thousands mark: 1000,50 + 100,05.
    EXPECT_EQ(boxes.valorBc, u"1100,55"_s);
    // 20 % of 1100,55 is 220,11; less the ICMS of 132,07 it leaves 88,04.
    EXPECT_EQ(boxes.valorIcmsSt, u"88,04"_s);
}

// A box that is not a number stops the steps that read it; the others still run.
TEST(IcmsSituationRule, AProductValueThatIsNotANumberSkipsTheStepsThatReadIt)
{
    IcmsSimulationBoxes boxes = standardSale();
    boxes.valorProduto = u"abc"_s;
    boxes.icmsMvaAjustada = u"50"_s;

    // The situation is still found, as a product value that cannot be read does not stop that
    // choice.
    EXPECT_EQ(IcmsSituationRule::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(boxes), IcmsSituation::AdjustedMva);
    // A raw zero is written as "0"; the two decimals seen in the tables come from the test's
    // formatting.
    EXPECT_EQ(boxes.valorIpi, u"0"_s);
    EXPECT_EQ(boxes.valorDifal, u"0"_s);
    EXPECT_TRUE(boxes.valorNfe.isEmpty());
    EXPECT_EQ(boxes.valorProduto, u"abc"_s);
    EXPECT_FALSE(boxes.resultado.isEmpty());
}

TEST(IcmsSituationRule, EverySituationHasItsOwnText)
{
    // Only the endings are pinned. The final full stop matters: it keeps "MVA AJUSTADA." from
    // matching the 4 % text.
    EXPECT_TRUE(IcmsSituationRule::situationText(IcmsSituation::RateDifferenceConventional).endsWith(u"CALCULO CONVENCIONAL DE ST"_s));
    EXPECT_TRUE(IcmsSituationRule::situationText(IcmsSituation::RateDifferenceConvenio5217).endsWith(u"CONVÊNIO 52/17"_s));
    EXPECT_TRUE(IcmsSituationRule::situationText(IcmsSituation::AdjustedMva4).endsWith(u"MVA AJUSTADA 4%."_s));
    EXPECT_TRUE(IcmsSituationRule::situationText(IcmsSituation::AdjustedMva).endsWith(u"MVA AJUSTADA."_s));
    EXPECT_TRUE(IcmsSituationRule::situationText(IcmsSituation::OriginalMva).endsWith(u"MVA ORIGINAL."_s));
}

} // namespace
