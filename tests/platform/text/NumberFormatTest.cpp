/*
 * Checks number text in the Brazilian manner, in both directions. Decimal values built from
 * machine text go out through masks, as currency and as file numbers, while screen text comes in
 * through parseNumber, which returns a value or nothing. One table of mask cases feeds two tests,
 * the first running it in order and the second in shuffled orders. Another test joins both
 * directions, parsing, calculating and formatting again, with the default locale changed for its
 * first part and then put back.
 */
#include "platform/text/NumberFormat.h"
#include "DecimalText.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <stdexcept>

using platform::Decimal;

namespace {

using testing_support::dec;

struct FormatCase {
    const char* value; // machine text
    const char* mask;
    const char* expected;
};

const FormatCase kFormatCases[] = {
    {"1234567.89", "###,##0.00", "1.234.567,89"},
    {"0.3", "###,##0.00", "0,30"},
    {"0", "###,##0.00", "0,00"},
    {"2.345", "###,##0.00", "2,35"},
    {"-2.345", "###,##0.00", "-2,35"},
    {"-1234567.891", "###,##0.00", "-1.234.567,89"},
    {"-0.001", "###,##0.00", "0,00"},
    {"999.995", "###,##0.00", "1.000,00"},
    {"123", "###,##0.00", "123,00"},
    {"1234", "###,##0.00", "1.234,00"},
    {"5.12345", "###,##0.0000", "5,1235"},
    {"12.3456785", "###,##0.000000", "12,345679"},
    {"1.5", "###,##0.00#######", "1,50"},
    {"1.2345678901", "###,##0.00#######", "1,23456789"},
    {"1.23456789951", "###,##0.00#######", "1,2345679"},
    {"1.234567891", "###,##0.00#######", "1,234567891"},
    {"-0.0000000004", "###,##0.00#######", "0,00"},
    {"1234.5", "0.00", "1234,50"},
    {"1234.5", "0", "1235"},
    {"-1234.5", "0", "-1235"},
    {"1234567", "#,##0", "1.234.567"},
    {"999", "#,##0", "999"},
    {"7", "000", "007"},
    {"10", "R$ ###,##0.00", "R$ 10,00"},
    {"12.5", "0.0\\%", "12,5%"},
};

TEST(NumberFormatTest, FormatsThroughDisplayMasks)
{
    for (const auto& c : kFormatCases) {
        SCOPED_TRACE(std::string(c.value) + " with " + c.mask);
        EXPECT_EQ(platform::formatNumber(dec(c.value), QString::fromLatin1(c.mask)),
                  QString::fromLatin1(c.expected));
    }
}

// A list formats cell after cell through a few masks taken apart once: masks that come back
// in any order, more of them than are kept, format as they did the first time.
TEST(NumberFormatTest, MasksComingBackInAnyOrderFormatAsTheFirstTime)
{
    const std::size_t count = std::size(kFormatCases);
    // The steps share no factor with the 25 rows, so each pass visits every row once; step 7 goes
    // 0, 7, 14, 21, 3 and so on. With a row count divisible by 7 or 11, that pass would repeat
    // some rows and skip others.
    for (std::size_t step : {1U, 7U, 11U}) {
        for (std::size_t i = 0; i < count; ++i) {
            const FormatCase& c = kFormatCases[(i * step) % count];
            SCOPED_TRACE(std::string(c.value) + " with " + c.mask);
            EXPECT_EQ(platform::formatNumber(dec(c.value), QString::fromLatin1(c.mask)), QString::fromLatin1(c.expected));
        }
    }
}

struct ParseCase {
    const char* text;
    const char* expected; // machine text; nullptr = refused
};

TEST(NumberFormatTest, FormatsCurrencyAsPtBrReal)
{
    // The minus stands before the currency sign, not before the digits, and goes away when
    // rounding leaves zero, as with -0.004.
    const std::pair<const char*, const char*> cases[] = {
        {"1234.56", "R$ 1.234,56"},
        {"-1", "-R$ 1,00"},
        {"0", "R$ 0,00"},
        {"1234567.891", "R$ 1.234.567,89"},
        {"2.345", "R$ 2,35"},
        {"-2.345", "-R$ 2,35"},
        {"-0.004", "R$ 0,00"},
        {"0.1", "R$ 0,10"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(platform::formatCurrency(dec(value)), QString::fromUtf8(expected)) << value;
}

TEST(NumberFormatTest, ParsesScreenTextStrictly)
{
    // Dots may only group thousands, so 1.234 is 1234 but 1.23 is refused instead of being read as
    // a decimal. Spaces around the number are dropped, those inside it are not. One side of the
    // comma may be missing, but not both. Numbers with too many digits are refused, not rounded.
    const ParseCase cases[] = {
        {"1.234.567,89", "1234567.89"},
        {"-12,5", "-12.5"},
        {"  7 ", "7"},
        {"1234,5", "1234.5"},
        {"1.234", "1234"},
        {"+3", "3"},
        {",5", "0.5"},
        {"12,", "12"},
        {"0,000001", "0.000001"},
        {"-0,30", "-0.30"},
        {"", "0"},
        {"   ", "0"},
        {"1,2,3", nullptr},
        {"12a", nullptr},
        {"1.23", nullptr},
        {"1.2345", nullptr},
        {"12.34.567", nullptr},
        {".123", nullptr},
        {"1..234", nullptr},
        {"1.234.", nullptr},
        {"1.234,5.6", nullptr},
        {"12 3", nullptr},
        {"- 5", nullptr},
        {"-", nullptr},
        {",", nullptr},
        {"1-", nullptr},
        {"--1", nullptr},
        {"1e5", nullptr},
        {"R$ 10,00", nullptr},
        {"0,1234567890123456789", nullptr},
        {"999999999999999999999999999999999999999", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = platform::parseNumber(QString::fromLatin1(c.text));
        if (c.expected == nullptr) {
            EXPECT_FALSE(value.has_value());
        } else {
            ASSERT_TRUE(value.has_value());
            // Comparing the text, not the value, also checks that the typed places are kept: -0,30
            // comes back as -0.30.
            EXPECT_EQ(value->toSql(), QString::fromLatin1(c.expected));
        }
    }
    // Digits of other scripts are not digits here.
    EXPECT_FALSE(platform::parseNumber(u"\u0661\u0662").has_value());
}

TEST(NumberFormatTest, ScreenTextSurvivesARoundTripWhateverTheMachineLocale)
{
    const QLocale saved;
    // In this locale the comma groups and the dot marks decimals, the reverse of the text below,
    // so a conversion that asked the default locale would fail here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto value = platform::parseNumber(u"1.234.567,89");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, Decimal::fromCents(123456789));
    EXPECT_EQ(platform::formatNumber(*value, u"###,##0.00"), u"1.234.567,89");
    QLocale::setDefault(saved);

    const auto a = platform::parseNumber(u"0,1");
    const auto b = platform::parseNumber(u"0,2");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(platform::formatNumber(*a + *b, u"###,##0.00"), u"0,30");

    const auto price = platform::parseNumber(u"123,45");
    const auto rate = platform::parseNumber(u"0,10");
    ASSERT_TRUE(price && rate);
    // The exact product is 12.345, so its third decimal must survive until the mask rounds it up
    // to 12,35.
    EXPECT_EQ(platform::formatNumber(*price * *rate, u"###,##0.00"), u"12,35");

    const auto big = platform::parseNumber(u"16.777.216");
    ASSERT_TRUE(big);
    // 16777216 is 2 to the 24th; a 32-bit float cannot hold the next integer, so single precision
    // anywhere on the way would lose the added 1.
    EXPECT_EQ(platform::formatNumber(*big + Decimal::fromInt(1), u"#,##0"), u"16.777.217");
}

TEST(NumberFormatTest, FileNumbersHaveExactlyTheirPlaces)
{
    // File numbers take a dot for decimals and no grouping, and are padded or rounded to the
    // places asked for; with 0 places the dot goes too, so 2.5 becomes 3.
    const struct {
        const char* value;
        int places;
        const char* expected;
    } cases[] = {
        {"1234567.891", 2, "1234567.89"},
        {"-2.345", 2, "-2.35"},
        {"5", 3, "5.000"},
        {"2.5", 0, "3"},
        {"0.1", 10, "0.1000000000"},
        {"-0.004", 2, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(platform::formatFileNumber(dec(c.value), c.places), QString::fromLatin1(c.expected));
    }
}

TEST(NumberFormatTest, FitsIdentifiersIntoMasks)
{
    // A backslash makes the next mask character literal, which leaves 14 places here and 11 in the
    // other mask. Text is fitted from the right: 13 characters get a leading zero, while 15 do not
    // fit and come back unchanged. Letters take places as digits do.
    const auto cnpj = u"00\\.000\\.000\\/0000\\-00";
    const auto cpf = u"000\\.000\\.000\\-00";
    EXPECT_EQ(platform::formatWithMask(u"12345678000195", cnpj), u"12.345.678/0001-95");
    EXPECT_EQ(platform::formatWithMask(u"12ABC34501DE35", cnpj), u"12.ABC.345/01DE-35");
    EXPECT_EQ(platform::formatWithMask(u"2345678000195", cnpj), u"02.345.678/0001-95");
    EXPECT_EQ(platform::formatWithMask(u"123456789012345", cnpj), u"123456789012345");
    EXPECT_EQ(platform::formatWithMask(u"12345678909", cpf), u"123.456.789-09");
    EXPECT_EQ(platform::formatWithMask(u"1234567890", cpf), u"012.345.678-90");
}

} // namespace
