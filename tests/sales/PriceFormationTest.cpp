// The sale-price formation worked out without a window or a database.
#include "platform/text/NumberFormat.h"
#include "sales/PriceFormation.h"

#include <gtest/gtest.h>

using platform::Decimal;
using sales::CALCULAR_VALOR_PRODUTO;
using sales::PriceFormationInput;
using namespace Qt::StringLiterals;

namespace {

// The texts use a decimal comma, so "2,5" is two and a half. The parse result is dereferenced
// unchecked, so each text must be a valid number.
Decimal typedDecimal(const char16_t* text)
{
    return *platform::parseNumber(QString::fromUtf16(text));
}

// The example the sales office works from.
PriceFormationInput example()
{
    // pesoTotal, valorFrete and valorComMarkup stay unset, so the calculation works them out
    // itself.
    PriceFormationInput in;
    in.custoUnitario = typedDecimal(u"100,00");
    in.pesoUnitario = typedDecimal(u"2,5");
    in.valorFreteKg = typedDecimal(u"1,20");
    in.pesoEmbalagem = typedDecimal(u"0,5");
    in.percentII = typedDecimal(u"14");
    in.percentIPI = typedDecimal(u"10");
    in.percentICMS = typedDecimal(u"18");
    in.percentPIS = typedDecimal(u"2,1");
    in.percentCofins = typedDecimal(u"9,65");
    in.valorFreteEntrega = typedDecimal(u"8,00");
    in.taxaLiberacao = typedDecimal(u"5,00");
    in.percentMarkup = typedDecimal(u"30");
    in.percentNF = typedDecimal(u"6");
    in.comissao = typedDecimal(u"4");
    return in;
}

TEST(PriceFormation, WorkedExampleAddsUpToTheCent)
{
    const auto out = CALCULAR_VALOR_PRODUTO(example());
    EXPECT_TRUE(out.pesoTotalComputed);
    EXPECT_EQ(out.pesoTotal, typedDecimal(u"3"));
    EXPECT_TRUE(out.valorFreteComputed);
    EXPECT_EQ(out.valorFrete, typedDecimal(u"3,60"));
    // II is charged on cost plus freight: 103,60 × 14 % = 14,504, rounded to 14,50. IPI then adds
    // II to that base: 118,10 × 10 % = 11,81.
    EXPECT_EQ(out.valorII, typedDecimal(u"14,50"));
    EXPECT_EQ(out.valorIPI, typedDecimal(u"11,81"));
    // PIS and Cofins leave II and IPI out of their base: 103,60 × 2,1 % = 2,1756 and 103,60 × 9,65
    // % = 9,9974.
    EXPECT_EQ(out.valorPIS, typedDecimal(u"2,18"));
    EXPECT_EQ(out.valorCofins, typedDecimal(u"10,00"));
    // ICMS is part of its own base, hence a division: cost, freight, the four taxes and the 5,00
    // release fee make 147,09, and 147,09 / 0,82 × 18 % = 32,29.
    EXPECT_EQ(out.valorICMS, typedDecimal(u"32,29"));
    // Delivery freight joins after ICMS: 147,09 + 32,29 + 8,00. Each part is rounded before it is
    // added; unrounded parts would end at 187,37.
    EXPECT_EQ(out.custoTotalSemNF, typedDecimal(u"187,38"));
    EXPECT_TRUE(out.markupComputed);
    EXPECT_EQ(out.valorComMarkup, typedDecimal(u"243,59"));
    // NF and commission are taken out of the price, not added to it: 243,59 / (1 - 0,10) = 270,66.
    // ICMS follows the same way: 270,66 / 0,82 = 330,07.
    EXPECT_EQ(out.valorComNF, typedDecimal(u"270,66"));
    EXPECT_EQ(out.valorVendaComICMS, typedDecimal(u"330,07"));
    EXPECT_FALSE(out.percentTooHigh);
}

TEST(PriceFormation, TypedWeightAndFreightAreKept)
{
    PriceFormationInput in = example();
    in.pesoTotal = typedDecimal(u"10");
    in.valorFrete = typedDecimal(u"7,77");
    const auto out = CALCULAR_VALOR_PRODUTO(in);
    EXPECT_FALSE(out.pesoTotalComputed);
    EXPECT_FALSE(out.valorFreteComputed);
    EXPECT_EQ(out.pesoTotal, typedDecimal(u"10"));
    EXPECT_EQ(out.valorFrete, typedDecimal(u"7,77"));
    EXPECT_EQ(out.valorII, typedDecimal(u"15,09")); // 107,77 × 14 %
}

TEST(PriceFormation, WithoutMarkUpTheTypedValueOrTheTotalCostIsSold)
{
    PriceFormationInput in = example();
    in.percentMarkup = Decimal();
    auto out = CALCULAR_VALOR_PRODUTO(in);
    EXPECT_FALSE(out.markupComputed);
    EXPECT_EQ(out.valorComMarkup, typedDecimal(u"187,38"));
    // The total cost takes the place of the marked-up value: 187,38 / 0,90 = 208,20.
    EXPECT_EQ(out.valorComNF, typedDecimal(u"208,20"));

    in.valorComMarkup = typedDecimal(u"300");
    out = CALCULAR_VALOR_PRODUTO(in);
    EXPECT_EQ(out.valorComMarkup, typedDecimal(u"300"));
    EXPECT_EQ(out.valorComNF, typedDecimal(u"333,33"));
    EXPECT_EQ(out.valorVendaComICMS, typedDecimal(u"406,50"));
}

TEST(PriceFormation, PercentagesReachingAHundredLeaveTheirBoxesEmpty)
{
    const struct {
        const char16_t* icms;
        const char16_t* nf;
        const char16_t* comissao;
        bool icmsShown;
        bool comNfShown;
    } cases[] = {
        { u"18", u"60", u"40", true, false },
        { u"18", u"60", u"39,99", true, true },
        { u"100", u"6", u"4", false, false },
        { u"120", u"6", u"4", false, false },
    };
    // NF and commission together must stay below 100: 60 + 40 leaves a divisor of zero, while 60 +
    // 39,99 still leaves 0,0001. An ICMS of 100 or more empties its own box and everything built
    // on the total cost.
    for (const auto& c : cases) {
        PriceFormationInput in = example();
        in.percentICMS = typedDecimal(c.icms);
        in.percentNF = typedDecimal(c.nf);
        in.comissao = typedDecimal(c.comissao);
        const auto out = CALCULAR_VALOR_PRODUTO(in);
        const std::string label = QString::fromUtf16(c.icms).toStdString() + "/" + QString::fromUtf16(c.nf).toStdString();
        EXPECT_EQ(out.percentTooHigh, !(c.icmsShown && c.comNfShown)) << label;
        EXPECT_EQ(out.valorICMS.has_value(), c.icmsShown) << label;
        EXPECT_EQ(out.custoTotalSemNF.has_value(), c.icmsShown) << label;
        EXPECT_EQ(out.valorComNF.has_value(), c.comNfShown) << label;
        EXPECT_EQ(out.valorVendaComICMS.has_value(), c.comNfShown && c.icmsShown) << label;
        // II comes before the divisions, so it survives a percentage that is too high.
        EXPECT_EQ(out.valorII, typedDecimal(u"14,50")) << label;
    }
}

TEST(PriceFormation, EmptyPanelGivesZeros)
{
    const auto out = CALCULAR_VALOR_PRODUTO({});
    EXPECT_EQ(out.valorVendaComICMS, Decimal());
    EXPECT_FALSE(out.percentTooHigh);
}

} // namespace
