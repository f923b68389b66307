// What is worked out from the ICMS is worked out from the ICMS the item carries, typed or worked
// out, and a stored figure the rules do not give from the item's other boxes is a typed one. Each
// figure is checked against the arithmetic done here from what the item holds.
#include "InvoiceItemTaxTestSupport.h"

#include "common/NfeItemGroups.h"
#include "invoicing/InvoiceItemTaxRules.h"
#include "invoicing/InvoiceItemTaxText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// A namespace of its own: the unity build joins this file's helpers with its neighbours'.
namespace carried_and_typed {
namespace {

using namespace Qt::StringLiterals;
using namespace invoicing;
using namespace invoicing::test;
using platform::Decimal;

// An amount as the boxes write it ("120,00") or as the code does ("0.01").
Decimal d(const char* text)
{
    return Decimal::fromSql(QString::fromLatin1(text).replace(u',', u'.')).value();
}

// rate % of a base at cents, half away from zero.
Decimal percent(const Decimal& rate, const Decimal& base)
{
    return (rate * base * d("0.01")).rounded(2);
}

Decimal shown(const QString& box)
{
    return taxtext::read(box).value_or(d("-999999"));
}

// One unit at that value, ICMS 18 %, PIS 1,65 %, COFINS 7,6 %, no IPI, sold in the company's state.
InvoiceItemTaxBoxes line(const char* value, const std::vector<BoxText>& more)
{
    InvoiceItemTaxBoxes b = emptyItem({ BOX(cbo_CFOP_Item, "5102"), BOX(txt_Qtde, "1"), BOX(txt_ICMS, "18"), BOX(txt_PISItem, "1,65"),
        BOX(txt_COFINSItem, "7,6"), BOX(txt_IPI, "") });
    b.txt_ValorUnitario = QString::fromLatin1(value);
    for (const auto& [box, text] : more)
        b.*box = text;
    return b;
}

// A box the clerk changes after the line was worked out.
struct Change {
    const char* box;
    Box member;
    const char* text;
};
#define CHANGE(field, text)                                                                                                                \
    Change                                                                                                                                 \
    {                                                                                                                                      \
#field, &InvoiceItemTaxBoxes::field, text                                                                                          \
    }

// The change typed and its box left as the window leaves it: a figure typed stays typed.
void typeAndLeave(InvoiceItemTaxRules& rules, InvoiceItemTaxBoxes& b, const Change& change)
{
    const QString name = QString::fromLatin1(change.box);
    b.*change.member = QString::fromUtf8(change.text);
    if (InvoiceItemTaxRules::typeableFigure(name) && !(b.*change.member).isEmpty())
        b.typedFigures << name;
    rules.boxLeft(name, b);
}

const std::vector<BoxText> kFinalConsumer { BOX(cbo_consumidor_final, "1 - Consumidor Final") };

std::vector<BoxText> withBoxes(std::vector<BoxText> a, const std::vector<BoxText>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// PIS and COFINS bases leave out the ICMS the item shows: typed, worked out on a typed base, on a
// final consumer's base with the IPI; none where the item's situation carries no own ICMS.
TEST(IcmsCarriedFigures, PisAndCofinsBasesLeaveOutTheIcmsShown)
{
    const struct {
        const char* name;
        const char* value;
        std::vector<BoxText> boxes;
        std::optional<Change> change = std::nullopt;
        // What the test works out the figures from.
        const char* ipiInIcmsBase = "0";
        const char* icmsBase = nullptr; // typed; else the line plus ipiInIcmsBase
        const char* icms = nullptr; // typed; else 18 % of the ICMS base
        bool carried = true;
    } cases[] = {
        { "ICMS value 15 typed", "100,00", {}, CHANGE(txt_ValICMSItem, "15"), "0", nullptr, "15" },
        { "ICMS base 80 typed", "100,00", {}, CHANGE(txt_BaseCalcICMSItem, "80"), "0", "80" },
        { "final consumer, IPI value 10 typed", "120,00", withBoxes(kFinalConsumer, { BOX(txt_IPI, "10") }), CHANGE(txt_vl_IPI_Item, "10"),
            "10" },
        { "final consumer, IPI 10 % worked out", "120,00", withBoxes(kFinalConsumer, { BOX(txt_IPI, "10") }), std::nullopt, "12" },
        { "final consumer, IPI rate changed to 5 %", "120,00", withBoxes(kFinalConsumer, { BOX(txt_IPI, "10") }), CHANGE(txt_IPI, "5"), "6" },
        { "CST 00 leaves its ICMS out", "100,00", { BOX(cbo_CST_ICMS, "00 - Tributada integralmente") } },
        { "CST 41 carries no ICMS", "100,00", { BOX(cbo_CST_ICMS, "41 - Não tributada") }, std::nullopt, "0", nullptr, nullptr, false },
        { "CST 41 with the ICMS typed", "100,00", { BOX(cbo_CST_ICMS, "41 - Não tributada") }, CHANGE(txt_ValICMSItem, "15"), "0", nullptr,
            "15", false },
        { "CST 30 carries none", "100,00",
            { BOX(cbo_CST_ICMS, "30 - Isenta ou não tributada e com cobrança do ICMS por substituição tributária") }, std::nullopt, "0",
            nullptr, nullptr, false },
        { "CST 60 carries none", "100,00", { BOX(cbo_CST_ICMS, "60 - ICMS cobrado anteriormente por substituição tributária") },
            std::nullopt, "0", nullptr, nullptr, false },
        { "CSOSN 102 carries none", "100,00", { BOX(cbo_CST_ICMS, "102 - Tributada pelo Simples Nacional sem permissão de crédito") },
            std::nullopt, "0", nullptr, nullptr, false },
        { "CSOSN 500 carries none", "100,00", { BOX(cbo_CST_ICMS, "500 - ICMS cobrado anteriormente por substituição tributária") },
            std::nullopt, "0", nullptr, nullptr, false },
        { "CSOSN 900 leaves its ICMS out", "100,00", { BOX(cbo_CST_ICMS, "900 - Outros") } },
        { "the situation changed to CST 40", "100,00", { BOX(cbo_CST_ICMS, "00 - Tributada integralmente") },
            CHANGE(cbo_CST_ICMS, "40 - Isenta"), "0", nullptr, nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStLookups lookups;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = line(c.value, c.boxes);
        rules.run(InvoiceItemTaxRules::wholeChain(), b);
        if (c.change)
            typeAndLeave(rules, b, *c.change);

        const Decimal value = d(c.value);
        const Decimal icmsBase = c.icmsBase ? d(c.icmsBase) : value + d(c.ipiInIcmsBase);
        const Decimal icms = c.icms ? d(c.icms) : percent(d("18"), icmsBase);
        const Decimal pisCofinsBase = c.carried ? value - icms : value;
        EXPECT_EQ(shown(b.txt_BaseCalcICMSItem), icmsBase);
        EXPECT_EQ(shown(b.txt_ValICMSItem), icms);
        EXPECT_EQ(shown(b.txt_BC_PIS_Item), pisCofinsBase);
        EXPECT_EQ(shown(b.txt_vl_PIS_Item), percent(d("1.65"), pisCofinsBase));
        EXPECT_EQ(shown(b.txt_vl_BC_COFINS_Item), pisCofinsBase);
        EXPECT_EQ(shown(b.txt_vl_COFINS_Item), percent(d("7.6"), pisCofinsBase));
    }
}

// The ICMS PIS and COFINS leave out is the one the invoice's totals add: for every situation code
// the file writes a group for, and the single-phase fuel ones it writes none for, the rules leave
// the line's ICMS out exactly where the totals count it.
TEST(IcmsCarriedFigures, PisAndCofinsLeaveOutWhatTheTotalsAdd)
{
    QStringList codes { u"02"_s, u"15"_s, u"53"_s, u"61"_s };
    for (const common::NfeIcmsGroup& group : common::nfeIcmsGroups())
        codes << group.codes;
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        FakeStLookups lookups;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = line("100,00", {});
        b.cbo_CST_ICMS = code + u" - Situação"_s;
        rules.run(InvoiceItemTaxRules::wholeChain(), b);
        const Decimal leftOut = common::nfeIcmsCarries(code, u"vICMS"_s) ? shown(b.txt_ValICMSItem) : Decimal();
        EXPECT_EQ(shown(b.txt_BC_PIS_Item), d("100") - leftOut);
        EXPECT_EQ(shown(b.txt_vl_BC_COFINS_Item), d("100") - leftOut);
    }
}

// The substitution's base is the operation's (its value and IPI, raised by the margin, less the
// ST's own reduction) on every path: a customer in the company's state and in another, under the
// normal regime or the Simples. The own base typed, or reduced, changes only the own ICMS the
// substitution deducts. A 120,00 line, ICMS 18 %, MVA 40, ST 18 %.
TEST(IcmsCarriedFigures, TheStBaseIsTheOperationsWhateverTheOwnBase)
{
    const struct {
        const char* name;
        const char* customerState;
        const char* crt;
    } paths[] = {
        { "customer in the company's state", "SP", "3 - Regime Normal" },
        { "customer in another state, normal regime", "RJ", "3 - Regime Normal" },
        { "customer in another state, Simples", "RJ", "1 - Simples Nacional" },
    };
    const struct {
        const char* name;
        std::vector<BoxText> boxes;
        std::optional<Change> change = std::nullopt;
        const char* ipi = "0";
        const char* ownBase = "120"; // the own ICMS's base
        const char* own = nullptr; // typed; else 18 % of the own base
        const char* stReduction = "0";
        const char* workingBase = "120"; // the line, reduced where a reduction applies
    } cases[] = {
        { "own base 100 typed", {}, CHANGE(txt_BaseCalcICMSItem, "100"), "0", "100" },
        { "own ICMS 15 typed", {}, CHANGE(txt_ValICMSItem, "15"), "0", "120", "15" },
        { "own base 100 typed, IPI 10 %", { BOX(txt_IPI, "10") }, CHANGE(txt_BaseCalcICMSItem, "100"), "12", "100" },
        { "own base reduced 10 %", { BOX(txt_PercentReducao, "10") }, std::nullopt, "0", "108", nullptr, "0", "108" },
        { "own base 100 typed, ST reduced 20 %", { BOX(txt_aliquota_Red_ST, "20") }, CHANGE(txt_BaseCalcICMSItem, "100"), "0", "100",
            nullptr, "20" },
    };
    for (const auto& path : paths) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.name);
            FakeStLookups lookups;
            lookups.uf = QString::fromLatin1(path.customerState);
            InvoiceItemTaxRules rules(lookups);
            InvoiceItemTaxBoxes b = line("120,00",
                withBoxes({ BOX(cbo_CST_ICMS, "10 - Tributada e com cobrança do ICMS por substituição tributária"), BOX(txt_ICMSSubs, "18"),
                         BOX(txt_aliquota_MVA_ST, "40"), BOX(txt_N23b_Aliq_FCP_ST, "0") },
                    c.boxes));
            b.cbo_CRT = QString::fromLatin1(path.crt);
            b.Cliente_Contribuinte_ICMS = true;
            rules.run(InvoiceItemTaxRules::wholeChain(), b);
            if (c.change)
                typeAndLeave(rules, b, *c.change);

            const Decimal operation = d("120") + d(c.ipi);
            const Decimal raised = operation + percent(d("40"), operation);
            const Decimal stBase = (raised * (d("100") - d(c.stReduction)) * d("0.01")).rounded(2);
            const Decimal own = c.own ? d(c.own) : percent(d("18"), d(c.ownBase));
            EXPECT_EQ(shown(b.txt_BaseCalcICMSItem), d(c.ownBase));
            EXPECT_EQ(shown(b.txt_ValICMSItem), own);
            EXPECT_EQ(shown(b.txt_CalcICMSSubstitItem), stBase);
            EXPECT_EQ(shown(b.txt_ValICMSSubstitItem), percent(d("18"), stBase) - own);
            // The own ICMS the item carries is left out of its PIS base.
            EXPECT_EQ(shown(b.txt_BC_PIS_Item), d(c.workingBase) - own);
        }
    }
}

// A stored item's figures, at the columns' cents.
InvoiceItemTaxBoxes stored(InvoiceItemTaxBoxes b)
{
    for (QString* figure : { &b.txt_BC_IPI_Item, &b.txt_vl_IPI_Item, &b.txt_BaseCalcICMSItem, &b.txt_ValICMSItem, &b.txt_BC_PIS_Item,
             &b.txt_vl_PIS_Item, &b.txt_vl_BC_COFINS_Item, &b.txt_vl_COFINS_Item }) {
        if (!figure->isEmpty())
            *figure = taxtext::money(shown(*figure).rounded(2));
    }
    b.Base_Calculo_Bruta = InvoiceItemTaxRules::grossBase(b);
    b.Base_Calculo_Item = InvoiceItemTaxRules::workingBase(b);
    return b;
}

// On reopening, the stored figures the rules do not give from the item's other boxes are the typed
// ones: a tax on a typed base, or the PIS base less a typed ICMS, is worked out; an empty box is no
// figure; a base of four places stored at cents is the rules' own.
TEST(StoredTypedFigures, TheFiguresTheRulesDoNotGiveAreTheTypedOnes)
{
    const std::vector<BoxText> rates { BOX(txt_IPI, "10") };
    const struct {
        const char* name;
        std::vector<BoxText> boxes;
        std::vector<Change> typed;
        QStringList found;
    } cases[] = {
        { "nothing typed", rates, {}, {} },
        { "nothing typed, bases of four places", withBoxes(rates, { BOX(txt_ValorUnitario, "123,45"), BOX(txt_PercentReducao, "10") }), {}, {} },
        { "nothing typed, a final consumer", withBoxes(rates, kFinalConsumer), {}, {} },
        { "the ICMS base typed", rates, { CHANGE(txt_BaseCalcICMSItem, "80") }, { u"txt_BaseCalcICMSItem"_s } },
        { "ICMS base, ICMS, IPI, PIS and COFINS values typed", rates,
            { CHANGE(txt_BaseCalcICMSItem, "80"), CHANGE(txt_ValICMSItem, "15"), CHANGE(txt_vl_IPI_Item, "3"), CHANGE(txt_vl_PIS_Item, "2"),
                CHANGE(txt_vl_COFINS_Item, "9") },
            { u"txt_vl_IPI_Item"_s, u"txt_BaseCalcICMSItem"_s, u"txt_ValICMSItem"_s, u"txt_vl_PIS_Item"_s, u"txt_vl_COFINS_Item"_s } },
        { "a final consumer's IPI value typed", withBoxes(rates, kFinalConsumer), { CHANGE(txt_vl_IPI_Item, "3") }, { u"txt_vl_IPI_Item"_s } },
        { "the PIS base typed", rates, { CHANGE(txt_BC_PIS_Item, "50") }, { u"txt_BC_PIS_Item"_s } },
        { "the IPI value emptied", rates, { CHANGE(txt_vl_IPI_Item, "") }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStLookups lookups;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = line("100,00", c.boxes);
        rules.run(InvoiceItemTaxRules::wholeChain(), b);
        for (const Change& typed : c.typed)
            typeAndLeave(rules, b, typed);
        EXPECT_EQ(rules.typedFiguresOf(stored(b)), c.found);
        // A figure stored empty is none, typed or not.
        InvoiceItemTaxBoxes empty = stored(b);
        empty.txt_vl_COFINS_Item.clear();
        QStringList found = c.found;
        found.removeAll(u"txt_vl_COFINS_Item"_s);
        EXPECT_EQ(rules.typedFiguresOf(empty), found);
    }
}

} // namespace
} // namespace carried_and_typed
