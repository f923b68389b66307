/*
 * Checks that the internal rate less the interstate rate is computed in exact decimals, and that
 * rate text shows the value with a comma and no padding zeros.
 */
#include "fiscal/NcmExcecao.h"
#include "fiscal/RateBoxText.h"

#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct Difference {
    const char16_t* interna;
    const char16_t* interUf;
    const char16_t* shown;
};

class RateDifference : public ::testing::TestWithParam<Difference> {};

// Typed and shown in pt-BR, computed exactly: no single-precision residue.
TEST_P(RateDifference, IsTheExactInternalMinusInterstateRate)
{
    const Difference& c = GetParam();
    const auto interna = platform::parseNumber(QString::fromUtf16(c.interna));
    const auto interUf = platform::parseNumber(QString::fromUtf16(c.interUf));
    // Both texts must parse before the optionals are dereferenced below.
    ASSERT_TRUE(interna && interUf);
    EXPECT_EQ(fiscal::rateBoxText(fiscal::Calcular_Diferencial_Aliquota(*interna, *interUf)), QString::fromUtf16(c.shown));
}

// A higher interstate rate gives a negative difference, 4 - 12 = -8, not 0. The last example has
// 1234,5600 as its result, shown without the end zeros and without the thousands mark it was typed
// with.
INSTANTIATE_TEST_SUITE_P(Examples, RateDifference,
                         ::testing::Values(Difference {u"18", u"12", u"6"}, Difference {u"17,5", u"12", u"5,5"},
                                           Difference {u"18", u"7,6", u"10,4"}, Difference {u"4", u"12", u"-8"},
                                           Difference {u"18,0000", u"0", u"18"}, Difference {u"1.234,5678", u"0,0078", u"1234,56"}));

TEST(RateText, ShowsTheExactValueWithoutGroupingOrFixedPlaces)
{
    // The second argument is the number of decimal places: 45 with 1 place is 4,5.
    EXPECT_EQ(fiscal::rateBoxText(platform::Decimal::fromUnscaled(45, 1)), u"4,5"_s);
    EXPECT_EQ(fiscal::rateBoxText(platform::Decimal::fromUnscaled(180000, 4)), u"18"_s);
    EXPECT_EQ(fiscal::rateBoxText(platform::Decimal()), u"0"_s);
    EXPECT_EQ(fiscal::rateBoxText(platform::Decimal::fromUnscaled(12345, 4)), u"1,2345"_s);
}

} // namespace
