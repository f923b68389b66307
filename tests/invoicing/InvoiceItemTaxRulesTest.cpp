/*
 * Checks the tax arithmetic of one invoice item by filling its boxes with text, running a rule and
 * comparing the resulting texts exactly. Figures pass between steps through the boxes, so the
 * bases come first, then IPI, ICMS, PIS and COFINS, each reading what earlier steps wrote. The
 * tests move from single steps and the whole chain to rounding, interstate ICMS, imports and typed
 * figures, and end with the choice of steps made when a box is left. Tests that need only a start
 * item and a rule share one table runner; the others prepare their boxes themselves.
 */
#include "InvoiceItemTaxTestSupport.h"

#include "invoicing/InvoiceItemTaxRules.h"
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using namespace invoicing;
using namespace invoicing::test;

// Changes are laid over the start item in list order, so a later entry for the same box wins. Only
// the boxes named in expected are compared; another box may change without failing the case.
struct TaxCase {
    const char* name;
    std::vector<BoxText> changes;
    std::vector<ExpectedBox> expected;
};

// Every case gets its own lookups, rules and boxes, so no figure carries over to the next one. The
// start function turns the changes into boxes: by default item, which already has quantity, price
// and ICMS rate, or emptyItem where a test supplies the amounts itself.
void runCases(
    const std::vector<TaxCase>& cases, const std::function<void(InvoiceItemTaxRules&, InvoiceItemTaxBoxes&)>& rule,
    const std::function<InvoiceItemTaxBoxes(const std::vector<BoxText>&)>& start = [](const auto& c) { return item(c); })
{
    for (const TaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the rules built on it, so it is destroyed after them.
        FakeStLookups lookups;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = start(c.changes);
        rule(rules, b);
        expectBoxes(b, c.expected);
    }
}

// The default item totals 10 x 12,50 = 125,00, and 125,00 - 5,00 + 2,00 + 3,00 brings the gross
// base back to 125,00. PIS and COFINS take the ICMS out of their base: 125 - 22,50 = 102,5. A
// return drops the 2,00 of other expenses, so 123 less 22,14 of ICMS leaves 100,86. A reduction of
// 10 gives 112,5, and less 20,25 of ICMS that is 92,25.
TEST(InvoiceItemTaxBases, BaseStepForEachPurposeReductionAndQuantity)
{
    // The form of the text is checked along with its value: the gross base shows 125,00, while the
    // working bases drop trailing zeros. They are not cut to cents either, since 123,45 x 0,9 must
    // stay 111,105. With quantity 0 the gross base becomes a plain 0 although the total shows
    // 0,00. A zero or negative reduction leaves 125 whole.
    runCases(
        {
            { "normal", {},
                { SHOWS(txt_ValorTotal, "125,00"), SHOWS(Base_Calculo_Bruta, "125,00"), SHOWS(txt_BaseCalcICMSItem, "125"),
                    SHOWS(txt_BC_IPI_Item, "125"), SHOWS(txt_BC_PIS_Item, "102,5"), SHOWS(txt_vl_BC_COFINS_Item, "102,5") } },
            { "return leaves other expenses out", { BOX(cbo_finalidade_emissao, "4 - Devolução de Mecadoria") },
                { SHOWS(Base_Calculo_Bruta, "123,00"), SHOWS(txt_BaseCalcICMSItem, "123"), SHOWS(txt_BC_PIS_Item, "100,86") } },
            { "a purpose without a code is not a return", { BOX(cbo_finalidade_emissao, "Devolução") },
                { SHOWS(Base_Calculo_Bruta, "125,00") } },
            { "reduction 10", { BOX(txt_PercentReducao, "10") },
                { SHOWS(txt_BaseCalcICMSItem, "112,5"), SHOWS(txt_BC_IPI_Item, "112,5"), SHOWS(txt_BC_PIS_Item, "92,25"),
                    SHOWS(txt_vl_BC_COFINS_Item, "92,25") } },
            { "the reduced base keeps four places",
                { BOX(txt_Qtde, "1"), BOX(txt_ValorUnitario, "123,45"), BOX(txt_ValorDesconto_Item, ""), BOX(txt_OutrosItem, ""),
                    BOX(txt_ValorFreteItem, ""), BOX(txt_PercentReducao, "10") },
                { SHOWS(txt_BaseCalcICMSItem, "111,105"), SHOWS(txt_BC_IPI_Item, "111,105") } },
            { "reduction 0,00", { BOX(txt_PercentReducao, "0,00") }, { SHOWS(txt_BaseCalcICMSItem, "125") } },
            { "reduction 0", { BOX(txt_PercentReducao, "0") }, { SHOWS(txt_BaseCalcICMSItem, "125") } },
            { "negative reduction", { BOX(txt_PercentReducao, "-5") }, { SHOWS(txt_BaseCalcICMSItem, "125") } },
            { "no ICMS rate keeps the PIS base whole", { BOX(txt_ICMS, "") },
                { SHOWS(txt_BC_PIS_Item, "125"), SHOWS(txt_vl_BC_COFINS_Item, "125") } },
            { "exact total", { BOX(txt_Qtde, "1,5"), BOX(txt_ValorUnitario, "123.456,78") },
                { SHOWS(txt_ValorTotal, "185.185,17"), SHOWS(Base_Calculo_Bruta, "185.185,17") } },
            { "quantity 0", { BOX(txt_Qtde, "0") },
                { SHOWS(txt_ValorTotal, "0,00"), SHOWS(Base_Calculo_Bruta, "0"), SHOWS(txt_BaseCalcICMSItem, "0"),
                    SHOWS(txt_BC_IPI_Item, "0"), SHOWS(txt_BC_PIS_Item, "0"), SHOWS(txt_vl_BC_COFINS_Item, "0") } },
            { "empty boxes get their zeros", { BOX(txt_Qtde, ""), BOX(txt_ValorSeguroItem, "") },
                { SHOWS(txt_Qtde, "0,0000"), SHOWS(txt_ValorSeguroItem, "0,00"), SHOWS(txt_ValorTotal, "0,00") } },
        },
        [](InvoiceItemTaxRules& r, InvoiceItemTaxBoxes& b) { r.CALCULA_BASE_ITENS(b); });
}

// A stored item is loaded with its total already in place; its gross base follows the same rule.
TEST(InvoiceItemTaxBases, GrossBaseOfALoadedItem)
{
    // Discount, expenses and freight come from item, so the normal case is 125,00 - 5,00 + 2,00 +
    // 3,00 and the return is 125,00 - 5,00 + 3,00 = 123,00. A quantity of 0 gives 0 even with
    // 125,00 standing in the total, and an unreadable total gives the same 0.
    const struct {
        const char* name;
        std::vector<BoxText> boxes;
        const char* gross;
    } cases[] = {
        { "normal", { BOX(txt_ValorTotal, "125,00") }, "125,00" },
        { "return without other expenses", { BOX(txt_ValorTotal, "125,00"), BOX(cbo_finalidade_emissao, "4 - Devolução de Mecadoria") },
            "123,00" },
        { "no quantity", { BOX(txt_ValorTotal, "125,00"), BOX(txt_Qtde, "0") }, "0" },
        { "a total that is not a number", { BOX(txt_ValorTotal, "abc") }, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function only returns the text; storing it in the box is left to the caller.
        EXPECT_EQ(InvoiceItemTaxRules::grossBase(item(c.boxes)), QString::fromUtf8(c.gross));
    }
}

// For a normal consumer IPI is 10 % of 125 = 12,50 and PIS is 1,65 % of 102,5 = 1,69125, shown as
// 1,69. For a final consumer the IPI joins the ICMS base: 125 + 12,50 = 137,5, ICMS 24,75, and the
// PIS base becomes 125 - 24,75 = 100,25. With a reduction of 10 the IPI is 10 % of 112,5 = 11,25,
// and the ICMS base is (125 + 11,25) x 0,9 = 122,625.
TEST(InvoiceItemTaxBases, WholeChainOnTheSameItem)
{
    const std::vector<BoxText> rates
        = { BOX(cbo_CFOP_Item, "5102"), BOX(txt_IPI, "10"), BOX(txt_PISItem, "1,65"), BOX(txt_COFINSItem, "7,6") };
    // The shared rates go in front, so a case that names the same box again overrides them, as the
    // IPI rate 0 does with the 10. The parameter is a copy, which leaves rates unchanged for the
    // next case.
    auto with = [&](std::vector<BoxText> more) {
        more.insert(more.begin(), rates.begin(), rates.end());
        return more;
    };
    // The way a zero rate is written matters. An IPI or PIS rate of 0 sets its base to 0,00,
    // whereas an IPI rate of 0,00 or an empty PIS rate keeps the base and brings only the tax
    // value to 0,00. A PIS rate of 0 leaves COFINS at 7,79.
    runCases(
        {
            { "normal consumer", with({}),
                { SHOWS(txt_vl_IPI_Item, "12,50"), SHOWS(txt_ValICMSItem, "22,50"), SHOWS(txt_vl_PIS_Item, "1,69"),
                    SHOWS(txt_vl_COFINS_Item, "7,79"), SHOWS(txt_BaseCalcICMSItem, "125") } },
            { "final consumer pays ICMS on the IPI, PIS and COFINS leave that ICMS out",
                with({ BOX(cbo_consumidor_final, "1 - Consumidor Final") }),
                { SHOWS(txt_BaseCalcICMSItem, "137,5"), SHOWS(txt_ValICMSItem, "24,75"), SHOWS(txt_BC_PIS_Item, "100,25"),
                    SHOWS(txt_vl_BC_COFINS_Item, "100,25"), SHOWS(txt_BC_IPI_Item, "125") } },
            { "final consumer with reduction 10",
                with({ BOX(cbo_consumidor_final, "1 - Consumidor Final"), BOX(txt_PercentReducao, "10") }),
                { SHOWS(txt_BC_IPI_Item, "112,5"), SHOWS(txt_vl_IPI_Item, "11,25"), SHOWS(txt_BaseCalcICMSItem, "122,625"),
                    SHOWS(txt_ValICMSItem, "22,07") } },
            { "IPI rate 0 leaves no IPI anywhere", with({ BOX(cbo_consumidor_final, "1 - Consumidor Final"), BOX(txt_IPI, "0") }),
                { SHOWS(txt_BC_IPI_Item, "0,00"), SHOWS(txt_vl_IPI_Item, "0,00"), SHOWS(txt_BaseCalcICMSItem, "125"),
                    SHOWS(txt_ValICMSItem, "22,50") } },
            { "IPI rate 0,00 keeps the base", with({ BOX(txt_IPI, "0,00") }),
                { SHOWS(txt_BC_IPI_Item, "125"), SHOWS(txt_vl_IPI_Item, "0,00") } },
            { "PIS rate 0 zeroes its base", with({ BOX(txt_PISItem, "0") }),
                { SHOWS(txt_BC_PIS_Item, "0,00"), SHOWS(txt_vl_PIS_Item, "0,00"), SHOWS(txt_vl_COFINS_Item, "7,79") } },
            { "empty PIS rate", with({ BOX(txt_PISItem, "") }), { SHOWS(txt_BC_PIS_Item, "102,5"), SHOWS(txt_vl_PIS_Item, "0,00") } },
        },
        [](InvoiceItemTaxRules& r, InvoiceItemTaxBoxes& b) { r.run(InvoiceItemTaxRules::wholeChain(), b); });
}

// After the chain the sum of IPI, ICMS, PIS and COFINS is 12,50 + 22,50 + 1,69 + 7,79 = 44,48,
// taken from the amounts as already rounded in the boxes.
TEST(InvoiceItemTaxBases, ApproximateTaxesAreTheFourValues)
{
    FakeStLookups lookups;
    InvoiceItemTaxRules rules(lookups);
    InvoiceItemTaxBoxes b = item({ BOX(cbo_CFOP_Item, "5102"), BOX(txt_IPI, "10"), BOX(txt_PISItem, "1,65"), BOX(txt_COFINSItem, "7,6") });
    rules.run(InvoiceItemTaxRules::wholeChain(), b);
    EXPECT_EQ(InvoiceItemTaxRules::VALOR_TRIB(b), platform::parseNumber(u"44,48"));

    // Only the four value boxes change here, not the bases or rates, and the sum follows them:
    // 100,00 + 10,00 + 1,65 + 7,60 = 119,25.
    b.txt_vl_IPI_Item = u"100,00"_s;
    b.txt_ValICMSItem = u"10,00"_s;
    b.txt_vl_PIS_Item = u"1,65"_s;
    b.txt_vl_COFINS_Item = u"7,60"_s;
    EXPECT_EQ(InvoiceItemTaxRules::VALOR_TRIB(b), platform::parseNumber(u"119,25"));
    // An empty value counts as zero, which takes 1,65 off the sum.
    b.txt_vl_PIS_Item.clear();
    EXPECT_EQ(InvoiceItemTaxRules::VALOR_TRIB(b), platform::parseNumber(u"117,60"));
    // Unreadable text is not treated as zero: the whole result has no value, so a caller has to
    // test for one before using it.
    b.txt_vl_PIS_Item = u"abc"_s;
    EXPECT_FALSE(InvoiceItemTaxRules::VALOR_TRIB(b).has_value());
}

// The deciding case is 10 % of 123,45, exactly 12,345, which must give 12,35; rounding halves to
// the even digit would give 12,34. The others lie off the half: 21,60375 gives 21,60 and 2,469
// gives 2,47.
TEST(InvoiceItemTaxBases, AmountsRoundHalfAwayFromZeroOnce)
{
    // The PIS step runs alone, so its base is whatever the case puts in the box. A base of 0,00 is
    // replaced by the item total, and 1,65 % of 1.000,00 is 16,50. When the base cannot be read,
    // both the base and the old value 3,00 must stay as they were.
    runCases(
        {
            { "17,5 % of 123,45", { BOX(txt_PISItem, "17,5"), BOX(txt_BC_PIS_Item, "123,45") }, { SHOWS(txt_vl_PIS_Item, "21,60") } },
            { "10 % of 123,45", { BOX(txt_PISItem, "10"), BOX(txt_BC_PIS_Item, "123,45") }, { SHOWS(txt_vl_PIS_Item, "12,35") } },
            { "1,65 % of 102,50", { BOX(txt_PISItem, "1,65"), BOX(txt_BC_PIS_Item, "102,50") }, { SHOWS(txt_vl_PIS_Item, "1,69") } },
            { "2 % of 123,45", { BOX(txt_PISItem, "2"), BOX(txt_BC_PIS_Item, "123,45") }, { SHOWS(txt_vl_PIS_Item, "2,47") } },
            { "a zero base falls back to the total",
                { BOX(txt_PISItem, "1,65"), BOX(txt_BC_PIS_Item, "0,00"), BOX(txt_ValorTotal, "1.000,00") },
                { SHOWS(txt_BC_PIS_Item, "1.000,00"), SHOWS(txt_vl_PIS_Item, "16,50") } },
            { "a base that is not a number changes nothing",
                { BOX(txt_PISItem, "1,65"), BOX(txt_BC_PIS_Item, "x"), BOX(txt_vl_PIS_Item, "3,00") },
                { SHOWS(txt_BC_PIS_Item, "x"), SHOWS(txt_vl_PIS_Item, "3,00") } },
        },
        [](InvoiceItemTaxRules& r, InvoiceItemTaxBoxes& b) { r.CALCULA_PIS_ITEM(b); });
}

// ICMS alone, on a base and rate typed into the boxes.
TEST(InvoiceItemIcms, ValueReliefDifalFcpAndCredit)
{
    // Total, gross base and ICMS base start out equal, so a case that moves one of them shows
    // which one a rule reads. Item FCP with the ICMS base at 900 still expects 2 % of 1.000,00 =
    // 20,00, not 18,00.
    const std::vector<BoxText> base1000 = { BOX(txt_ValorTotal, "1.000,00"), BOX(txt_ValorDesconto_Item, "0,00"),
        BOX(Base_Calculo_Bruta, "1.000,00"), BOX(txt_BaseCalcICMSItem, "1000"), BOX(txt_ICMS, "12") };
    auto with = [&](std::vector<BoxText> more) {
        more.insert(more.begin(), base1000.begin(), base1000.end());
        return more;
    };
    // These boxes together bring in the interstate difference: a final consumer, an interstate
    // CFOP and the rates. The difference is 18 - 12 = 6 % of 1.000,00 = 60,00, with FCP of 2 % =
    // 20,00 apart from it. The last rate is the destination's share: at 40 the 60,00 splits into
    // 24,00 for the destination and 36,00 for the sender.
    const std::vector<BoxText> difal
        = { BOX(cbo_consumidor_final, "1 - Consumidor Final"), BOX(cbo_CFOP_Item, "6108"), BOX(txt_Aliq_ICMS_InterEstadual, "12"),
              BOX(txt_Aliq_Inter_ICMS_UF_Dest, "18"), BOX(txt_aliq_fcp, "2"), BOX(txt_Aliq_Provisorio_Part_ICMS, "100") };
    // The case's changes go behind the interstate boxes, because the last entry for a box wins; a
    // share of 40 placed in front would be overwritten by the 100.
    auto withDifal = [&](std::vector<BoxText> more) {
        std::vector<BoxText> all = with(difal);
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // An ICMS rate of 0 sets the base to 0,00, while 0,00 keeps 1000 and zeroes only the value.
    // The Zona Franca case puts 7 % of 1.000,00 = 70 in the relief box and clears four bases, yet
    // the ICMS value remains 120,00. DIFAL works on the ICMS base, not the gross one: 17,5 - 12 =
    // 5,5 % of 123,45 is 6,78975, shown as 6,79. The cases that break one DIFAL condition expect
    // its boxes to stay empty.
    runCases(
        {
            { "base 1000 at 12", with({}), { SHOWS(txt_ValICMSItem, "120,00"), SHOWS(txt_BaseCalcICMSItem, "1000") } },
            { "17,5 % of 123,45", with({ BOX(txt_BaseCalcICMSItem, "123,45"), BOX(txt_ICMS, "17,5") }),
                { SHOWS(txt_ValICMSItem, "21,60") } },
            { "no ICMS", with({ BOX(txt_ICMS, "0") }), { SHOWS(txt_BaseCalcICMSItem, "0,00"), SHOWS(txt_ValICMSItem, "0,00") } },
            { "ICMS 0,00 keeps the base", with({ BOX(txt_ICMS, "0,00"), BOX(txt_ValICMSItem, "5,00") }),
                { SHOWS(txt_BaseCalcICMSItem, "1000"), SHOWS(txt_ValICMSItem, "0,00") } },
            { "a zero base falls back to the gross base", with({ BOX(txt_BaseCalcICMSItem, "0,00"), BOX(txt_ValICMSItem, "120,00") }),
                { SHOWS(txt_BaseCalcICMSItem, "1.000,00"), SHOWS(txt_ValICMSItem, "120,00") } },
            { "Zona Franca relief", with({ BOX(cbo_CFOP_Item, "6109"), BOX(txt_Aliq_Deson_ICMS, "7") }),
                { SHOWS(txt_vl_icms_deson_item, "70"), SHOWS(txt_BaseCalcICMSItem, "0,00"), SHOWS(txt_BC_IPI_Item, "0,00"),
                    SHOWS(txt_BC_PIS_Item, "0,00"), SHOWS(txt_vl_BC_COFINS_Item, "0,00"), SHOWS(txt_ValICMSItem, "120,00"),
                    SHOWS(txt_Valor_BC_ICMS_UF_Dest, "") } },
            { "DIFAL share 100", withDifal({}),
                { SHOWS(txt_Valor_BC_ICMS_UF_Dest, "1.000,00"), SHOWS(txt_Valor_ICMS_FCP_UF_Dest, "20,00"),
                    SHOWS(txt_Valor_ICMS_InterUF_Dest, "60,00"), SHOWS(txt_Valor_ICMS_InterUF_Remet, "0,00") } },
            { "DIFAL share 40", withDifal({ BOX(txt_Aliq_Provisorio_Part_ICMS, "40") }),
                { SHOWS(txt_Valor_ICMS_InterUF_Dest, "24,00"), SHOWS(txt_Valor_ICMS_InterUF_Remet, "36,00") } },
            { "DIFAL on 123,45 at 17,5", withDifal({ BOX(txt_BaseCalcICMSItem, "123,45"), BOX(txt_Aliq_Inter_ICMS_UF_Dest, "17,5") }),
                { SHOWS(txt_Valor_ICMS_FCP_UF_Dest, "2,47"), SHOWS(txt_Valor_ICMS_InterUF_Dest, "6,79") } },
            { "no DIFAL with an ICMS-ST modality", withDifal({ BOX(cbo_mod_BC_ICMS_ST, "4 - Margem Valor Agregado (%)") }),
                { SHOWS(txt_Valor_BC_ICMS_UF_Dest, ""), SHOWS(txt_Valor_ICMS_InterUF_Dest, "") } },
            { "no DIFAL for a normal consumer", withDifal({ BOX(cbo_consumidor_final, "0 - Normal") }),
                { SHOWS(txt_Valor_BC_ICMS_UF_Dest, "") } },
            { "a CFOP without a code is not interstate", withDifal({ BOX(cbo_CFOP_Item, "X108") }),
                { SHOWS(txt_Valor_BC_ICMS_UF_Dest, "") } },
            { "item FCP on the gross base", with({ BOX(txt_BaseCalcICMSItem, "900"), BOX(txt_N17b_Aliq_ICMS_FCP, "2") }),
                { SHOWS(txt_N17c_Val_ICMS_FCP, "20,00") } },
            { "item FCP empty", with({ BOX(txt_N17c_Val_ICMS_FCP, "20,00") }), { SHOWS(txt_N17c_Val_ICMS_FCP, "0,00") } },
            { "item FCP 0 writes 0", with({ BOX(txt_N17b_Aliq_ICMS_FCP, "0"), BOX(txt_N17c_Val_ICMS_FCP, "20,00") }),
                { SHOWS(txt_N17c_Val_ICMS_FCP, "0,00") } },
            { "Simples credit", with({ BOX(txt_aliq_icms_SN, "1,25") }), { SHOWS(txt_vl_cred_icms_SN, "12,50") } },
            { "an empty credit rate keeps the credit", with({ BOX(txt_vl_cred_icms_SN, "12,50") }),
                { SHOWS(txt_vl_cred_icms_SN, "12,50") } },
        },
        [](InvoiceItemTaxRules& r, InvoiceItemTaxBoxes& b) { r.CALCULA_ICMS_ITEM(b); }, [](const auto& c) { return emptyItem(c); });
}

// The credit is 1,25 % of 1.000,00 = 12,50. Leaving the box with the rate emptied removes the
// credit, whereas the ICMS step keeps an existing credit when the rate is empty, so the two paths
// must not be merged.
TEST(InvoiceItemIcms, LeavingTheCreditRateBox)
{
    FakeStLookups lookups;
    InvoiceItemTaxRules rules(lookups);
    InvoiceItemTaxBoxes b
        = emptyItem({ BOX(txt_ValorTotal, "1.000,00"), BOX(Base_Calculo_Bruta, "1.000,00"), BOX(txt_aliq_icms_SN, "1,25") });
    rules.boxLeft(u"txt_aliq_icms_SN"_s, b);
    EXPECT_EQ(b.txt_vl_cred_icms_SN, u"12,50"_s);
    // The same boxes go through a second exit with 12,50 still in them, which shows that the old
    // credit is really cleared.
    b.txt_aliq_icms_SN.clear();
    rules.boxLeft(u"txt_aliq_icms_SN"_s, b);
    // QString compares null and empty strings as equal, so either form passes.
    EXPECT_EQ(b.txt_vl_cred_icms_SN, QString());
}

// Duty is 14 % of 1000 = 140, and IPI is 10 % of 1140 = 114. PIS and COFINS on 1000 add 21,00 and
// 96,50, and expenses of 50,00 plus AFRMM of 25,00 add 75,00, for a sum of 1446,50. The ICMS is
// contained in its own base, so the sum is divided by 1 - 0,18: 1446,50 / 0,82 = 1764,02, of which
// 18 % is 317,52.
TEST(InvoiceItemImport, GrossedUpIcmsFromTheCustomsValue)
{
    const std::vector<BoxText> import = { BOX(cbo_CFOP_Item, "3102"), BOX(txt_Qtde, "10"), BOX(txt_ValorUnitario, "100,00"),
        BOX(txt_aliq_II_item, "14"), BOX(txt_IPI, "10"), BOX(txt_PISItem, "2,1"), BOX(txt_COFINSItem, "9,65"),
        BOX(txt_vl_desp_adu, "50,00"), BOX(txt_Valor_AFRMM, "25,00"), BOX(txt_ICMS, "18"), BOX(txt_PercentReducao, "0,00") };
    auto with = [&](std::vector<BoxText> more) {
        more.insert(more.begin(), import.begin(), import.end());
        return more;
    };
    // With the reduction, 1446,50 / 0,912 = 1586,07 is the base before it, 10 % less is 1.427,46,
    // and 18 % of that is 256,94. Without AFRMM the sum falls to 1421,50, and divided by 0,82 it
    // gives 1733,54. Every case leaves the duty rate box, whichever box it changed, so that one
    // event has to work out the whole import.
    runCases(
        {
            { "no reduction", with({}),
                // The item's value is the customs value; the duty is in the IPI base, not in it.
                { SHOWS(txt_vl_II_Item, "140,00"), SHOWS(txt_BC_II_Item, "1000"), SHOWS(txt_ValorTotal, "1.000,00"),
                    SHOWS(txt_BC_IPI_Item, "1140"), SHOWS(txt_BC_PIS_Item, "1000"), SHOWS(txt_vl_BC_COFINS_Item, "1000"),
                    SHOWS(txt_vl_IPI_Item, "114,00"), SHOWS(txt_vl_PIS_Item, "21,00"), SHOWS(txt_vl_COFINS_Item, "96,50"),
                    SHOWS(txt_OutrosItem, "75,00"), SHOWS(txt_BaseCalcICMSItem, "1764,02"), SHOWS(txt_BaseCalcICMSItem_AntesRed, "1764,02"),
                    SHOWS(txt_ValICMSItem, "317,52") } },
            { "reduction 10 grosses up at 8,8 %", with({ BOX(txt_PercentReducao, "10") }),
                { SHOWS(txt_BaseCalcICMSItem_AntesRed, "1586,07"), SHOWS(txt_BaseCalcICMSItem, "1.427,46"),
                    SHOWS(txt_ValICMSItem, "256,94") } },
            { "empty reduction is no reduction", with({ BOX(txt_PercentReducao, "") }), { SHOWS(txt_BaseCalcICMSItem, "1764,02") } },
            { "AFRMM empty", with({ BOX(txt_Valor_AFRMM, "") }),
                { SHOWS(txt_OutrosItem, "50,00"), SHOWS(txt_Valor_AFRMM, "0,00"), SHOWS(txt_BaseCalcICMSItem, "1733,54"),
                    SHOWS(txt_ValICMSItem, "312,04") } },
            { "no duty rate", with({ BOX(txt_aliq_II_item, "") }),
                { SHOWS(txt_vl_II_Item, "0,00"), SHOWS(txt_BC_II_Item, "0,00"), SHOWS(txt_ValorTotal, "1.000,00"),
                    SHOWS(txt_BC_IPI_Item, "1000") } },
            { "ICMS rate 0", with({ BOX(txt_ICMS, "0") }),
                { SHOWS(txt_BaseCalcICMSItem, "0"), SHOWS(txt_BaseCalcICMSItem_AntesRed, "0"), SHOWS(txt_ValICMSItem, "0,00") } },
        },
        [](InvoiceItemTaxRules& r, InvoiceItemTaxBoxes& b) { r.boxLeft(u"txt_aliq_II_item"_s, b); },
        [](const auto& c) { return emptyItem(c); });
}

// A figure the clerk typed is the figure: the steps leave it as typed and work out from it what
// depends on it. A 120,00 line of a final consumer at 18 % ICMS: the IPI value 10 typed, whatever
// the IPI rate, gives ICMS base 130 and ICMS 23,40; under substitution (MVA 40, ST 18 %) a typed
// ICMS base or ICMS is the substitution's own.
TEST(InvoiceItemTaxTypedFigures, WhatIsWorkedOutFromATypedFigureIsWorkedOutFromIt)
{
    // The total is given next to quantity and price because leaving a typed IPI or ICMS value
    // starts a chain without the base step, so nothing there would work it out.
    const std::vector<BoxText> line { BOX(txt_Qtde, "1"), BOX(txt_ValorUnitario, "120"), BOX(txt_ValorTotal, "120,00"),
        BOX(txt_ValorDesconto_Item, "0,00"), BOX(txt_OutrosItem, "0,00"), BOX(txt_ValorFreteItem, "0,00") };
    const auto withLine = [&line](std::vector<BoxText> changes) {
        changes.insert(changes.begin(), line.begin(), line.end());
        return changes;
    };
    // The IPI value 10 typed at that rate: base 120 + 10, ICMS 18 % of it.
    const auto finalConsumerIpi = [&withLine](const char* rate) {
        // This box is written as a plain pair because BOX wraps its text in QStringLiteral, which
        // takes a literal and not a parameter.
        return withLine({ BOX(cbo_consumidor_final, "1 - Consumidor Final"), { &InvoiceItemTaxBoxes::txt_IPI, QString::fromLatin1(rate) },
            BOX(txt_vl_IPI_Item, "10") });
    };
    // Under substitution in the customer's state, MVA 40, ST 18 %, no IPI, the figure typed.
    const auto stItem = [&withLine](const BoxText& typed) {
        // The substitution's base is 120 x 1,40 = 168 and 18 % of it is 30,24, from which the
        // item's own ICMS is subtracted. A typed base of 100 makes that 18, leaving 12,24; a typed
        // ICMS of 15 leaves 15,24.
        return withLine({ BOX(cbo_NCM, "84714900"), BOX(txt_ICMSSubs, "18"), BOX(txt_aliquota_MVA_ST, "40"), BOX(txt_IPI, ""),
            BOX(txt_vl_IPI_Item, "0,00"), typed });
    };
    // One result serves the rates 10, 0 and empty. Working the IPI out again at 10 % would turn
    // the typed 10 into 12 and the ICMS base into 132.
    const std::vector<ExpectedBox> finalConsumerFigures { SHOWS(txt_vl_IPI_Item, "10"), SHOWS(txt_BaseCalcICMSItem, "130"),
        SHOWS(txt_ValICMSItem, "23,40") };
    const struct {
        const char* name;
        std::vector<BoxText> changes;
        // Holds the names of the boxes that count as typed, while left names the box whose exit
        // starts the work. They differ in the MVA case, where a figure typed earlier has to
        // survive a change made elsewhere.
        QStringList typed;
        const char* left;
        std::vector<ExpectedBox> expected;
    } cases[] = {
        { "final consumer, IPI 10 typed at 10 %", finalConsumerIpi("10"), { u"txt_vl_IPI_Item"_s }, "txt_vl_IPI_Item",
            finalConsumerFigures },
        { "final consumer, IPI 10 typed at \"0\"", finalConsumerIpi("0"), { u"txt_vl_IPI_Item"_s }, "txt_vl_IPI_Item",
            finalConsumerFigures },
        { "final consumer, IPI 10 typed without a rate", finalConsumerIpi(""), { u"txt_vl_IPI_Item"_s }, "txt_vl_IPI_Item",
            finalConsumerFigures },
        // The substitution's base is the operation's: the own base typed changes the own ICMS alone.
        { "substitution, ICMS base 100 typed, MVA changed",
            stItem(BOX(txt_BaseCalcICMSItem, "100")), { u"txt_BaseCalcICMSItem"_s }, "txt_aliquota_MVA_ST",
            { SHOWS(txt_BaseCalcICMSItem, "100"), SHOWS(txt_ValICMSItem, "18"), SHOWS(txt_CalcICMSSubstitItem, "168"),
                SHOWS(txt_ValICMSSubstitItem, "12,24") } },
        { "substitution, ICMS 15 typed",
            stItem(BOX(txt_ValICMSItem, "15")), { u"txt_ValICMSItem"_s }, "txt_ValICMSItem",
            { SHOWS(txt_BaseCalcICMSItem, "120"), SHOWS(txt_ValICMSItem, "15"), SHOWS(txt_CalcICMSSubstitItem, "168"),
                SHOWS(txt_ValICMSSubstitItem, "15,24") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStLookups lookups;
        // Replaces the fake's RJ with the company's own state, so the sale stays within one state.
        lookups.uf = u"SP"_s;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = item(c.changes);
        b.Cliente_Contribuinte_ICMS = true;
        // The gross and working bases must be in place before the exit, again because the chains
        // for a typed IPI or ICMS value do not write them. The gross base is 120 here.
        b.Base_Calculo_Bruta = InvoiceItemTaxRules::grossBase(b);
        b.Base_Calculo_Item = InvoiceItemTaxRules::workingBase(b);
        // The box text looks the same whether typed or worked out; this list is what tells the
        // steps to leave it alone.
        b.typedFigures = c.typed;
        rules.boxLeft(QString::fromLatin1(c.left), b);
        expectBoxes(b, c.expected);
    }
}

// The steps depend on the box's name, on whether the CFOP makes the item an import and on whether
// a typeable figure holds text. Vector equality also checks the order, which matters: a final
// consumer's ICMS needs the IPI first, and PIS and COFINS need the ICMS.
TEST(InvoiceItemTaxTriggers, WhichBoxRunsWhichChain)
{
    using S = InvoiceItemTaxStep;
    const std::vector<S> chain = InvoiceItemTaxRules::wholeChain();
    EXPECT_EQ(chain,
        (std::vector { S::CALCULA_BASE_ITENS, S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM,
            S::CALCULA_II_ITEM }));
    // The typeable figures; the items below hold numbers in them.
    const struct {
        const char* box;
        Box member;
    } figures[] = { { "txt_BC_IPI_Item", &InvoiceItemTaxBoxes::txt_BC_IPI_Item },
        { "txt_vl_IPI_Item", &InvoiceItemTaxBoxes::txt_vl_IPI_Item }, { "txt_BaseCalcICMSItem", &InvoiceItemTaxBoxes::txt_BaseCalcICMSItem },
        { "txt_ValICMSItem", &InvoiceItemTaxBoxes::txt_ValICMSItem }, { "txt_BC_PIS_Item", &InvoiceItemTaxBoxes::txt_BC_PIS_Item },
        { "txt_vl_PIS_Item", &InvoiceItemTaxBoxes::txt_vl_PIS_Item },
        { "txt_vl_BC_COFINS_Item", &InvoiceItemTaxBoxes::txt_vl_BC_COFINS_Item },
        { "txt_vl_COFINS_Item", &InvoiceItemTaxBoxes::txt_vl_COFINS_Item } };
    // The figures are filled because a blank one takes the fallback route checked at the end,
    // which would hide the rows of the table. The import differs from this item in its CFOP alone,
    // so a difference between the two columns comes from that.
    InvoiceItemTaxBoxes domestic = emptyItem({ BOX(cbo_CFOP_Item, "5102") });
    for (const auto& figure : figures)
        domestic.*figure.member = u"1"_s;
    InvoiceItemTaxBoxes import = domestic;
    import.cbo_CFOP_Item = u"3102"_s;
    const struct {
        const char* box;
        std::vector<S> domestic;
        // An empty list means that leaving the box works nothing out again.
        std::vector<S> import;
    } table[] = {
        { "txt_ValorUnitario", chain, { S::MODULO_NOTA_IMPORTACAO } },
        { "txt_COFINSItem", chain, { S::MODULO_NOTA_IMPORTACAO } },
        { "txt_OutrosItem", chain, chain },
        { "txt_Qtde", chain, chain },
        { "txt_BaseCalcICMSItem",
            { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM, S::CALCULA_II_ITEM },
            { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM, S::CALCULA_II_ITEM } },
        // What changes the ICMS the item carries works the PIS and COFINS bases out again.
        { "txt_BC_IPI_Item", { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM },
            { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM } },
        { "cbo_CST_ICMS", { S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM }, {} },
        { "txt_BC_PIS_Item", { S::CALCULA_PIS_ITEM }, { S::CALCULA_PIS_ITEM } },
        { "txt_vl_BC_COFINS_Item", { S::CALCULA_COFINS_ITEM }, { S::CALCULA_COFINS_ITEM } },
        { "txt_ICMSSubs", { S::CALCULA_ICMS_ITEM }, { S::CALCULA_ICMS_ITEM } },
        { "txt_N17b_Aliq_ICMS_FCP", { S::CALCULA_ICMS_ITEM }, { S::CALCULA_ICMS_ITEM } },
        { "txt_Valor_AFRMM", { S::MODULO_NOTA_IMPORTACAO }, { S::MODULO_NOTA_IMPORTACAO } },
        { "txt_vl_IOF_Item", { S::CALCULA_II_ITEM }, { S::CALCULA_II_ITEM } },
        { "txt_aliq_icms_SN", { S::CREDITO_ICMS_SIMPLES }, { S::CREDITO_ICMS_SIMPLES } },
        // A typed IPI is in a final consumer's ICMS base and in the substitution's, a typed ICMS the
        // substitution's own ICMS; an import works its taxes out from its own boxes.
        { "txt_vl_IPI_Item", { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM }, {} },
        { "txt_ValICMSItem", { S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM }, {} },
        { "txt_vl_PIS_Item", { S::CALCULA_PIS_ITEM }, {} },
        { "txt_vl_COFINS_Item", { S::CALCULA_COFINS_ITEM }, {} },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.box);
        EXPECT_EQ(InvoiceItemTaxRules::stepsOnLeaving(QString::fromLatin1(row.box), domestic), row.domestic);
        EXPECT_EQ(InvoiceItemTaxRules::stepsOnLeaving(QString::fromLatin1(row.box), import), row.import);
    }
    // An emptied figure is no figure: the item's own chain works it out again.
    for (const auto& figure : figures) {
        SCOPED_TRACE(std::string(figure.box) + " emptied");
        InvoiceItemTaxBoxes emptied = domestic;
        // A single blank is used rather than no text at all, so whitespace has to count as empty.
        // A domestic item then falls back to the whole chain, and an import to its own single
        // step.
        emptied.*figure.member = u" "_s;
        EXPECT_EQ(InvoiceItemTaxRules::stepsOnLeaving(QString::fromLatin1(figure.box), emptied), chain);
        emptied.cbo_CFOP_Item = u"3102"_s;
        EXPECT_EQ(InvoiceItemTaxRules::stepsOnLeaving(QString::fromLatin1(figure.box), emptied), std::vector { S::MODULO_NOTA_IMPORTACAO });
    }
}

} // namespace
