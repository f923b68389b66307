/*
 * Checks the ICMS-ST figures of an invoice item by running the tax chain on plain boxes, with a
 * fake in place of the database lookups. Cases are lists of box texts with the results expected
 * from them; emptyItem turns the texts into an item, InvoiceItemTaxRules works on it in place and
 * expectBoxes compares the listed boxes. The same cases serve twice: once for the figures, and
 * once to show that repeated and partial runs settle on the same item. The remaining tests cover
 * situations in which no ST is computed.
 */
#include "InvoiceItemTaxTestSupport.h"

#include "invoicing/InvoiceItemTaxRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using namespace invoicing;
using namespace invoicing::test;

// One unit at 1.000,00 with nothing else, ICMS-ST 18, a contributor customer.
std::vector<BoxText> stItem(std::vector<BoxText> more)
{
    std::vector<BoxText> all = { BOX(txt_Qtde, "1"), BOX(txt_ValorUnitario, "1.000,00"), BOX(txt_ICMSSubs, "18"),
        BOX(cbo_CFOP_Item, "6102"), BOX(cbo_CRT, "1 - Simples Nacional") };
    // The extra boxes go behind the defaults because a later text for the same box wins: the
    // 333,33 case replaces the unit price of 1.000,00 in this way.
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// With this box a case takes the final consumer's calculation, Convencional or Convenio 52/17; the
// cases without it go through the MVA one.
const std::vector<BoxText> finalConsumer = { BOX(cbo_consumidor_final, "1 - Consumidor Final") };

// Only the boxes named in expected are compared, so a case may list just the figures it is about.
struct StCase {
    const char* name;
    std::vector<BoxText> boxes;
    std::vector<ExpectedBox> expected;
    QString method = u"Convencional"_s;
    // Read by EveryRunGivesTheSameBoxes; the test of the single run sets the customer as a
    // contributor itself.
    bool contributor = true;
};

std::vector<BoxText> plus(std::vector<BoxText> a, const std::vector<BoxText>& b)
{
    // Takes a by value, so shared lists such as finalConsumer stay unchanged. The texts of b come
    // last and override those of a.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<ExpectedBox> results(
    const char* ownBase, const char* ownIcms, const char* stBase, const char* st, const char* fcpBase, const char* fcp)
{
    // Traced for "Convencional": 1000 plus 10 % IPI gives an own base of 1100 and 12 % of it is
    // 132; the ST base is 1100 too, 18 % of it is 198, less 132 leaves 66; the FCP-ST at 2 % is
    // 22.
    return { { "own base", &InvoiceItemTaxBoxes::txt_BaseCalcICMSItem, QString::fromUtf8(ownBase) },
        { "own ICMS", &InvoiceItemTaxBoxes::txt_ValICMSItem, QString::fromUtf8(ownIcms) },
        { "ST base", &InvoiceItemTaxBoxes::txt_CalcICMSSubstitItem, QString::fromUtf8(stBase) },
        { "ST value", &InvoiceItemTaxBoxes::txt_ValICMSSubstitItem, QString::fromUtf8(st) },
        { "FCP-ST base", &InvoiceItemTaxBoxes::txt_N23a_vBC_FCP_ST, QString::fromUtf8(fcpBase) },
        { "FCP-ST value", &InvoiceItemTaxBoxes::txt_N23d_VL_FCP_ST, QString::fromUtf8(fcp) } };
}

// The examples of every ICMS-ST case, each run through the whole chain as a value change does.
// The ST is the ST rate on its base less the own ICMS; the FCP-ST is its own figure beside it.
const std::vector<StCase>& stCases()
{
    // Convenio 52/17 takes the own ICMS off and divides by what the ST and FCP-ST rates leave:
    // (1100 - 132) / (1 - 0,20) = 1210. With 98 and 2 that divisor is zero, and the ST boxes
    // become 0. The MVA cases raise goods plus IPI by the margin: 1100 x 1,40 = 1540, and 18 % of
    // it less 180 is 97,2. An own ICMS above the ST amount (180 against 120) gives 0, not a
    // negative. The price 383.397,75 is chosen for its rounding: a base cut to 345057,98 would
    // give 86264,50 instead of 86264,49.
    static const std::vector<StCase> cases = {
        { "Convencional", plus(stItem(finalConsumer), { BOX(txt_IPI, "10"), BOX(txt_ICMS, "12"), BOX(txt_N23b_Aliq_FCP_ST, "2") }),
            results("1100", "132", "1100", "66", "1100", "22") },
        { "Convencional, reduction 10",
            plus(stItem(finalConsumer),
                { BOX(txt_IPI, "10"), BOX(txt_ICMS, "12"), BOX(txt_N23b_Aliq_FCP_ST, "2"), BOX(txt_PercentReducao, "10") }),
            { SHOWS(txt_BC_IPI_Item, "900"), SHOWS(txt_vl_IPI_Item, "90,00"), SHOWS(txt_BaseCalcICMSItem, "981"),
                SHOWS(txt_ValICMSItem, "117,72"), SHOWS(txt_CalcICMSSubstitItem, "1090"), SHOWS(txt_ValICMSSubstitItem, "78,48"),
                SHOWS(txt_N23d_VL_FCP_ST, "21,8") } },
        { "Convenio 52/17", plus(stItem(finalConsumer), { BOX(txt_IPI, "10"), BOX(txt_ICMS, "12"), BOX(txt_N23b_Aliq_FCP_ST, "2") }),
            results("1100", "132", "1210", "85,8", "1210", "24,2"), u"Convenio 52/17"_s },
        { "Convenio 52/17, IPI 50, ST 17",
            plus(
                stItem(finalConsumer), { BOX(txt_IPI, "5"), BOX(txt_ICMS, "12"), BOX(txt_ICMSSubs, "17"), BOX(txt_N23b_Aliq_FCP_ST, "2") }),
            results("1050", "126", "1140,74", "67,93", "1140,74", "22,81"), u"Convenio 52/17"_s },
        { "Convenio 52/17, rates summing 100",
            plus(stItem(finalConsumer),
                { BOX(txt_IPI, "10"), BOX(txt_ICMS, "12"), BOX(txt_ICMSSubs, "98"), BOX(txt_N23b_Aliq_FCP_ST, "2") }),
            results("1100", "132", "0", "0", "0", "0"), u"Convenio 52/17"_s },
        { "MVA without reduction", stItem({ BOX(txt_IPI, "10"), BOX(txt_ICMS, "18"), BOX(txt_aliquota_MVA_ST, "40") }),
            results("1000", "180", "1540", "97,2", "0,00", "0") },
        { "MVA without reduction, FCP-ST 2",
            stItem({ BOX(txt_IPI, "10"), BOX(txt_ICMS, "18"), BOX(txt_aliquota_MVA_ST, "40"), BOX(txt_N23b_Aliq_FCP_ST, "2") }),
            results("1000", "180", "1540", "97,2", "1540", "30,8") },
        { "MVA without reduction on 333,33",
            stItem({ BOX(txt_ValorUnitario, "333,33"), BOX(txt_IPI, "0"), BOX(txt_ICMS, "18"), BOX(txt_aliquota_MVA_ST, "37,5"),
                BOX(txt_N23b_Aliq_FCP_ST, "2") }),
            results("333,33", "60", "458,33", "22,5", "458,33", "9,17") },
        { "MVA with reduction",
            stItem({ BOX(cbo_CRT, "3 - Regime Normal"), BOX(txt_PercentReducao, "10"), BOX(txt_IPI, "0"), BOX(txt_ICMS, "12"),
                BOX(txt_aliquota_MVA_ST, "50") }),
            results("900", "108", "1500", "162", "1500", "0") },
        { "MVA without reduction after ICMS 0", stItem({ BOX(txt_ICMS, "0"), BOX(txt_aliquota_MVA_ST, "40") }),
            results("0,00", "0,00", "1400", "252", "0,00", "0") },
        { "own ICMS above the ST amount", stItem({ BOX(txt_ICMS, "18"), BOX(txt_ICMSSubs, "12") }),
            results("1000", "180", "1000", "0", "0,00", "0") },
        // The own base keeps the base step's 4 places: the own ICMS is the item's ICMS without ST.
        { "Convencional, own ICMS at the base step's places",
            plus(stItem(finalConsumer), { BOX(txt_ValorUnitario, "383.397,75"), BOX(txt_PercentReducao, "10"), BOX(txt_ICMS, "25") }),
            { SHOWS(txt_BaseCalcICMSItem, "345057,975"), SHOWS(txt_ValICMSItem, "86264,49") } },
        { "MVA with reduction, own ICMS at the base step's places",
            stItem({ BOX(cbo_CRT, "3 - Regime Normal"), BOX(txt_ValorUnitario, "383.397,75"), BOX(txt_PercentReducao, "10"),
                BOX(txt_ICMS, "25"), BOX(txt_aliquota_MVA_ST, "40") }),
            { SHOWS(txt_BaseCalcICMSItem, "345057,975"), SHOWS(txt_ValICMSItem, "86264,49") } },
        // The ST base is the operation's, raised by the margin at cents, and reduced by the ST's own
        // reduction alone: the own ICMS's reduction is the own base's (101,33 + 40,53, less 25 %).
        { "MVA without reduction, ST base from the operation, not the reduced own base",
            stItem({ BOX(txt_ValorUnitario, "101,33"), BOX(txt_PercentReducao, "33,33"), BOX(txt_ICMS, "18"),
                BOX(txt_aliquota_MVA_ST, "40"), BOX(txt_aliquota_Red_ST, "25") }),
            { SHOWS(txt_BaseCalcICMSItem, "67,5567"), SHOWS(txt_ValICMSItem, "12,16"), SHOWS(txt_CalcICMSSubstitItem, "106,4") } },
    };
    return cases;
}

TEST(InvoiceItemIcmsSt, EveryCaseThroughTheWholeChain)
{
    for (const StCase& c : stCases()) {
        SCOPED_TRACE(c.name);
        // A new fake and new rules for each case, so no answer or notice carries over from the one
        // before.
        FakeStLookups lookups;
        lookups.method = c.method;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = emptyItem(c.boxes);
        // Set after emptyItem, and needed: without a contributor the chain computes no ST, as
        // SituationsThatComputeNothing shows.
        b.Cliente_Contribuinte_ICMS = true;
        rules.run(InvoiceItemTaxRules::wholeChain(), b);
        expectBoxes(b, c.expected);
        // The chain also leaves the lookups' answers in the item, the customer's state and whether
        // the NCM has an ST exception there.
        EXPECT_EQ(b.UF_Cliente, u"RJ"_s);
        EXPECT_TRUE(b.ST_Excecao_NCM);
    }
}

// A second run, leaving the ST rate box, picking the CFOP again or a sales-order line: the
// same boxes every time.
TEST(InvoiceItemIcmsSt, EveryRunGivesTheSameBoxes)
{
    // A copy, so the cases added below stay out of the shared static list that the test above
    // walks through.
    std::vector<StCase> cases = stCases();
    // The relief is 7 % of 1000, so 70, and stands in its own box: the item's ICMS remains the
    // full 120.
    cases.push_back({ "Zona Franca relief",
        { BOX(txt_Qtde, "1"), BOX(txt_ValorUnitario, "1.000,00"), BOX(txt_ICMS, "12"), BOX(cbo_CFOP_Item, "6109"),
            BOX(txt_Aliq_Deson_ICMS, "7"), BOX(txt_PISItem, "1,65"), BOX(txt_COFINSItem, "7,6"), BOX(txt_IPI, "10") },
        { SHOWS(txt_vl_PIS_Item, "16,50"), SHOWS(txt_ValICMSItem, "120,00"), SHOWS(txt_vl_icms_deson_item, "70") } });
    // For a final consumer the IPI of 100 enters the ICMS base, 12 % of 1100 being 132, while the
    // PIS and COFINS bases stay at 1.000,00.
    cases.push_back({ "Zona Franca relief, final consumer",
        { BOX(cbo_consumidor_final, "1 - Consumidor Final"), BOX(txt_Qtde, "1"), BOX(txt_ValorUnitario, "1.000,00"),
            BOX(txt_ICMS, "12"), BOX(cbo_CFOP_Item, "6109"), BOX(txt_Aliq_Deson_ICMS, "7"), BOX(txt_PISItem, "1,65"),
            BOX(txt_COFINSItem, "7,6"), BOX(txt_IPI, "10") },
        { SHOWS(txt_ValICMSItem, "132,00"), SHOWS(txt_BC_PIS_Item, "1.000,00"), SHOWS(txt_vl_PIS_Item, "16,50"),
            SHOWS(txt_vl_BC_COFINS_Item, "1.000,00"), SHOWS(txt_vl_COFINS_Item, "76,00"), SHOWS(txt_vl_IPI_Item, "100,00") },
        u"Convencional"_s, false });
    // 10 x 12,50 = 125, with 10 % IPI 137,50; 18 % of that is 24,75. The base for the destination
    // state is the same 137,50.
    cases.push_back({ "final consumer without ICMS-ST",
        { BOX(cbo_consumidor_final, "1 - Consumidor Final"), BOX(txt_Qtde, "10"), BOX(txt_ValorUnitario, "12,50"), BOX(txt_IPI, "10"),
            BOX(txt_ICMS, "18"), BOX(cbo_CFOP_Item, "6108"), BOX(txt_Aliq_Provisorio_Part_ICMS, "100") },
        { SHOWS(txt_BaseCalcICMSItem, "137,5"), SHOWS(txt_ValICMSItem, "24,75"), SHOWS(txt_Valor_BC_ICMS_UF_Dest, "137,50") },
        u"Convencional"_s, false });
    using S = InvoiceItemTaxStep;
    // The four item taxes without the ST step: a partial run that rewrites boxes the ST depends
    // on.
    const std::vector<S> cfopLoad = { S::CALCULA_ICMS_ITEM, S::CALCULA_IPI_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM };
    for (const StCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStLookups lookups;
        lookups.method = c.method;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = emptyItem(c.boxes);
        b.Cliente_Contribuinte_ICMS = c.contributor;
        rules.run(InvoiceItemTaxRules::wholeChain(), b);
        // A full copy of the item after one run, against which the later states are compared.
        const InvoiceItemTaxBoxes first = b;
        expectBoxes(b, c.expected);

        // Repeated because a step that fed on its own result would drift a little each time, for
        // instance by taking the own ICMS off the ST value again.
        for (int i = 0; i < 5; ++i)
            rules.boxLeft(u"txt_ICMSSubs"_s, b);
        expectBoxes(b, c.expected);
        EXPECT_EQ(b.txt_BaseCalcICMSItem, first.txt_BaseCalcICMSItem);
        EXPECT_EQ(b.txt_ValICMSSubstitItem, first.txt_ValICMSSubstitItem);

        rules.run(cfopLoad, b);
        // The partial run is not compared by itself; the whole chain must bring the item back to
        // the first result, box for box.
        rules.run(InvoiceItemTaxRules::wholeChain(), b);
        EXPECT_TRUE(b == first) << "after a CFOP pick";
        for (int i = 0; i < 5; ++i)
            rules.run(InvoiceItemTaxRules::wholeChain(), b);
        EXPECT_TRUE(b == first) << "after five more runs";
        expectBoxes(b, c.expected);
    }
}

TEST(InvoiceItemIcmsSt, SituationsThatComputeNothing)
{
    // The same boxes give an ST of 66 in the "Convencional" case, so the one change made by a case
    // is what stops the calculation.
    const std::vector<BoxText> convencional
        = plus(stItem(finalConsumer), { BOX(txt_IPI, "10"), BOX(txt_ICMS, "12"), BOX(txt_N23b_Aliq_FCP_ST, "2") });
    const struct {
        const char* name;
        std::function<void(FakeStLookups&, InvoiceItemTaxBoxes&)> change;
        // True only for the customer without a main address: the other situations pass without a
        // word to the user.
        bool notice = false;
    } cases[] = {
        { "for industrialisation", [](FakeStLookups&, InvoiceItemTaxBoxes& b) { b.chk_NFe_Destinada_Industrializacao = true; } },
        { "unknown NCM", [](FakeStLookups&, InvoiceItemTaxBoxes& b) { b.cbo_NCM = u"99999999"_s; } },
        { "method in lower case", [](FakeStLookups& l, InvoiceItemTaxBoxes&) { l.method = u"convencional"_s; } },
        { "no ST for the NCM there", [](FakeStLookups& l, InvoiceItemTaxBoxes&) { l.stException = false; } },
        { "customer in the company's state", [](FakeStLookups& l, InvoiceItemTaxBoxes&) { l.uf = u"SP"_s; } },
        { "no contributor", [](FakeStLookups&, InvoiceItemTaxBoxes& b) { b.Cliente_Contribuinte_ICMS = false; } },
        { "ST rate 0,00", [](FakeStLookups&, InvoiceItemTaxBoxes& b) { b.txt_ICMSSubs = u"0,00"_s; } },
        { "empty consumer combo", [](FakeStLookups&, InvoiceItemTaxBoxes& b) { b.cbo_consumidor_final.clear(); } },
        { "customer without main address", [](FakeStLookups& l, InvoiceItemTaxBoxes&) { l.uf.reset(); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStLookups lookups;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = emptyItem(convencional);
        b.Cliente_Contribuinte_ICMS = true;
        // Applied after the defaults are set, as some cases undo one of them, such as the
        // contributor flag, and before the chain reads anything.
        c.change(lookups, b);
        rules.run(InvoiceItemTaxRules::wholeChain(), b);
        // Empty, not 0: the chain never wrote these boxes. Compare "rates summing 100", where the
        // ST was worked out and came to 0.
        EXPECT_EQ(b.txt_CalcICMSSubstitItem, QString());
        EXPECT_EQ(b.txt_ValICMSSubstitItem, QString());
        EXPECT_EQ(b.txt_N23a_vBC_FCP_ST, QString());
        // The whole chain reports the missing state once, however many of its steps run.
        EXPECT_EQ(rules.takeNotices(), c.notice ? QStringList { u"UF NÃO encontrada."_s } : QStringList {});
    }
}

TEST(InvoiceItemIcmsSt, AnEmptyFcpStRateBecomesZero)
{
    FakeStLookups lookups;
    InvoiceItemTaxRules rules(lookups);
    InvoiceItemTaxBoxes b = emptyItem({ BOX(txt_ICMSSubs, "") });
    // Calls the ST step alone. Its FCP-ST rate is set to 0 even though the empty ST rate ends the
    // calculation, and that happens before the customer's state is asked for.
    rules.CALCULA_ICMS_ST_ITEM(b);
    EXPECT_EQ(b.txt_N23b_Aliq_FCP_ST, u"0"_s);
    EXPECT_EQ(lookups.ufQuestions, 0);
}

} // namespace
