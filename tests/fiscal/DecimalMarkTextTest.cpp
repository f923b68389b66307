#include "fiscal/DecimalMarkText.h"

#include <gtest/gtest.h>

namespace {

using platform::Decimal;

TEST(DecimalMarkText, EitherMarkIsTheDecimalOneAndTheValueIsExact)
{
    const struct {
        const char16_t* text;
        const char* value;
    } cases[] = {
        { u"18,5", "18.5" },
        { u"18.5", "18.5" },
        { u"18", "18" },
        { u"0,1", "0.1" },
        { u" 4,5 ", "4.5" },
        { u"-2.25", "-2.25" },
        { u"+3", "3" },
        { u"18,", "18" },
        { u",5", "0.5" },
        { u"1234,5678", "1234.5678" },
        { u"0.000000000000000001", "0.000000000000000001" },
    };
    for (const auto& c : cases) {
        const auto parsed = fiscal::parseEitherMarkDecimal(QString::fromUtf16(c.text));
        ASSERT_TRUE(parsed) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(*parsed, *Decimal::fromSql(QString::fromLatin1(c.value))) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(DecimalMarkText, EmptyTextAndTextThatIsNotANumberGiveNothing)
{
    for (const char16_t* text : { u"", u"   ", u"abc", u"1.234,5", u"1,2,3", u"1.2.3", u"7,6%", u"1e2", u"12 5", u",", u"-", u"R$ 5" })
        EXPECT_FALSE(fiscal::parseEitherMarkDecimal(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

TEST(DecimalMarkText, ShowsTheExactValueWithACommaAndNoTrailingZeros)
{
    const struct {
        const char* value;
        const char16_t* shown;
    } cases[] = {
        { "18.0000", u"18" },
        { "4.5", u"4,5" },
        { "18.5000", u"18,5" },
        { "0.0125", u"0,0125" },
        { "0", u"0" },
        { "12345.6789", u"12345,6789" },
        { "-1.5", u"-1,5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fiscal::formatExactDecimal(*Decimal::fromSql(QString::fromLatin1(c.value))), QString::fromUtf16(c.shown)) << c.value;
}

} // namespace
