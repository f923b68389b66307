/*
 * Pins exact decimal arithmetic on values that carry a scale of 0 to 18 places. Operands come from
 * text, integers, cents, unscaled integers or database variants, pass through the operators,
 * rounding or division, and are checked mainly through toSql. That text shows the scale, so 0.30
 * and 0.3 differ there, while == compares the value alone. Unreadable input gives an empty
 * optional, whereas a result out of range, a bad scale or a zero divisor throws.
 */
#include "platform/text/Decimal.h"
#include "DecimalText.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QVariant>

#include <limits>
#include <stdexcept>

using platform::Decimal;
using platform::RoundingMode;

namespace {

using testing_support::dec;

struct SqlCase {
    const char* text;
    const char* expected; // toSql of the result; nullptr = refused
};

TEST(DecimalTest, ReadsMachineTextAsTheDatabasesRenderIt)
{
    // The scale follows the text and its exponent: 2.50e1 has two places less one, so 25.0 keeps a
    // zero, while 1.5E+3 has none left and is filled up to 1500. Too many places are rounded, even
    // down to zero as with 1e-30, but too large a number is refused: the limit is 2^127 - 1, the
    // 39-digit case accepted just before the first nullptr.
    const SqlCase cases[] = {
        {"-1234.5", "-1234.5"},
        {"12", "12"},
        {"1e-05", "0.00001"},
        {"1.5E+3", "1500"},
        {"2.50e1", "25.0"},
        {"  7.50 ", "7.50"},
        {"+3", "3"},
        {"-0.30", "-0.30"},
        {"5.", "5"},
        {".25", "0.25"},
        {"0.000000000000000001", "0.000000000000000001"},
        // 18 digits, and one more, on either side of the point
        {"999999999999999999", "999999999999999999"},
        {"-9999999999999999999", "-9999999999999999999"},
        {"12345678901234567.89", "12345678901234567.89"},
        // beyond 18 places: rounded half away from zero
        {"0.1234567890123456785", "0.123456789012345679"},
        {"-0.0000000000000000005", "-0.000000000000000001"},
        {"1e-30", "0.000000000000000000"},
        {"170141183460469231731687303715884105727", "170141183460469231731687303715884105727"},
        {"170141183460469231731687303715884105728", nullptr},
        {"1e39", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"-", nullptr},
        {".", nullptr},
        {"abc", nullptr},
        {"1.2.3", nullptr},
        {"1e", nullptr},
        {"1e+", nullptr},
        {"--1", nullptr},
        {"1 2", nullptr},
        {"1,5", nullptr},
        {"NaN", nullptr},
        {"Infinity", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = Decimal::fromSql(QString::fromLatin1(c.text));
        if (c.expected == nullptr) {
            EXPECT_FALSE(value.has_value());
        } else {
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(value->toSql(), QString::fromLatin1(c.expected));
        }
    }
}

TEST(DecimalTest, NamedConstructorsAndMachineText)
{
    EXPECT_EQ(Decimal::fromInt(-42).toSql(), u"-42");
    EXPECT_EQ(Decimal::fromCents(-30).toSql(), u"-0.30");
    EXPECT_EQ(Decimal::fromCents(123456789).toSql(), u"1234567.89");
    EXPECT_EQ(Decimal::fromUnscaled(5, 3).toSql(), u"0.005");
    // The lowest qint64 has no positive counterpart in 64 bits, so printing it must not depend on
    // negating it as a qint64.
    EXPECT_EQ(Decimal::fromUnscaled(std::numeric_limits<qint64>::min(), 0).toSql(),
              u"-9223372036854775808");
    EXPECT_EQ(Decimal().toSql(), u"0");
    // Past 64 bits of mantissa, at the widest scale.
    const Decimal wide = Decimal::fromUnscaled(std::numeric_limits<qint64>::max(), 18) * Decimal::fromInt(-100000);
    EXPECT_EQ(wide.toSql(), u"-922337.203685477580700000");
    // A scale outside 0 to 18 is refused by exception, not clamped; 19 and -1 are the first values
    // past each end.
    EXPECT_THROW((void)Decimal::fromUnscaled(1, 19), std::invalid_argument);
    EXPECT_THROW((void)Decimal::fromUnscaled(1, -1), std::invalid_argument);
}

TEST(DecimalTest, ArithmeticIsExact)
{
    // The sums a single-precision float gets wrong.
    EXPECT_EQ((dec("0.1") + dec("0.2")).toSql(), u"0.3");
    EXPECT_EQ(dec("0.1") + dec("0.2"), Decimal::fromCents(30));
    // 16777216 is 2^24, where a float stops telling whole neighbours apart: adding 1 would give
    // 16777216 again.
    EXPECT_EQ((Decimal::fromInt(16777216) + Decimal::fromInt(1)).toSql(), u"16777217");
    EXPECT_EQ((dec("1234567.88") + dec("0.01")).toSql(), u"1234567.89");
    EXPECT_EQ((dec("97.2") * dec("1")).toSql(), u"97.2");

    // The result takes the wider of the two scales: 10.5 is lifted to 10.50 before 0.75 is taken
    // off.
    EXPECT_EQ((dec("10.5") - dec("0.75")).toSql(), u"9.75");
    EXPECT_EQ((dec("0.75") - dec("10.5")).toSql(), u"-9.75");
    EXPECT_EQ((-dec("1.50")).toSql(), u"-1.50");
    EXPECT_EQ(dec("-1.50").abs().toSql(), u"1.50");

    // 10 % of 123,45 at two places: 12,345 -> 12,35.
    const Decimal tenPercent = dec("123.45") * dec("0.10");
    // A product adds the scales, 2 + 2 = 4, so the trailing zero stays. Rounding to two places
    // then drops 50 of 100, an exact half, which the default mode takes away from zero.
    EXPECT_EQ(tenPercent.toSql(), u"12.3450");
    EXPECT_EQ(tenPercent.rounded(2).toSql(), u"12.35");

    // Starts from the default zero, at scale 0. A binary double would drift over so many
    // additions, as 0.01 has no finite binary form; here the sum must be exactly 1000.
    Decimal total;
    for (int i = 0; i < 100000; ++i)
        total += dec("0.01");
    EXPECT_EQ(total, Decimal::fromInt(1000));

    Decimal running = Decimal::fromInt(10);
    running -= dec("2.5");
    running *= dec("3");
    EXPECT_EQ(running.toSql(), u"22.5");
}

TEST(DecimalTest, ProductScaleIsCappedAt18WithRounding)
{
    EXPECT_EQ((dec("1.5") * dec("2.25")).scale(), 3);
    // The scales add up to 20, two past the cap. 15 * 5 = 75 loses two digits, and 0.75 of the
    // last place rounds to 1; below, -60 loses two and -0.60 rounds to -1.
    const Decimal tiny = Decimal::fromUnscaled(15, 10) * Decimal::fromUnscaled(5, 10);
    EXPECT_EQ(tiny.scale(), 18);
    EXPECT_EQ(tiny.toSql(), u"0.000000000000000001"); // 7,5e-19
    const Decimal negativeTiny = Decimal::fromUnscaled(-15, 10) * Decimal::fromUnscaled(4, 10);
    EXPECT_EQ(negativeTiny.toSql(), u"-0.000000000000000001"); // -6e-19
}

struct RoundCase {
    const char* value;
    int places;
    RoundingMode mode;
    const char* expected;
};

TEST(DecimalTest, RoundsByTheNamedMode)
{
    const auto away = RoundingMode::HalfAwayFromZero;
    const auto even = RoundingMode::HalfEven;
    const auto zero = RoundingMode::TowardZero;
    // HalfEven looks at the kept digit only on an exact half: 2.345 stays at 2.34 and 2.355 goes
    // to 2.36, but 2.3451 is past the half and goes up. The tail is judged whole, not digit by
    // digit: -2.3449 gives -2.34, where rounding first to -2.345 would end at -2.35. A carry may
    // lengthen the number, as 999.995 does.
    const RoundCase cases[] = {
        {"2.345", 2, away, "2.35"},
        {"-2.345", 2, away, "-2.35"},
        {"2.344", 2, away, "2.34"},
        {"-2.3449", 2, away, "-2.34"},
        {"2.345", 2, even, "2.34"},
        {"2.355", 2, even, "2.36"},
        {"-2.345", 2, even, "-2.34"},
        {"2.3451", 2, even, "2.35"},
        {"2.349", 2, zero, "2.34"},
        {"-2.349", 2, zero, "-2.34"},
        {"999.995", 2, away, "1000.00"},
        {"0.5", 0, away, "1"},
        {"-0.5", 0, away, "-1"},
        {"0.5", 0, even, "0"},
        {"1.5", 0, even, "2"},
        {"1.5", 3, away, "1.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dec(c.value).rounded(c.places, c.mode).toSql(), QString::fromLatin1(c.expected));
    }
    // Without a mode, withScale rounds half away from zero; a wider scale only adds zeros.
    EXPECT_EQ(dec("-2.345").withScale(2).toSql(), u"-2.35");
    EXPECT_EQ(dec("2").withScale(4).toSql(), u"2.0000");
}

struct DivideCase {
    const char* dividend;
    const char* divisor;
    int scale;
    RoundingMode mode;
    const char* expected;
};

TEST(DecimalTest, DividesAtTheAskedScale)
{
    const auto away = RoundingMode::HalfAwayFromZero;
    // The asked scale alone sets the places of the quotient: 1.000 / 4 at scale 0 is 0.25 rounded
    // to 0, whatever the dividend's zeros. 1 / 8 = 0.125 is an exact half at two places, so it
    // tells the modes apart: 0.13 away from zero, 0.12 to even, and -0.12 for -1 / 8 toward zero.
    const DivideCase cases[] = {
        {"10", "3", 2, away, "3.33"},
        {"2", "3", 2, away, "0.67"},
        {"-2", "3", 2, away, "-0.67"},
        {"2", "-3", 2, away, "-0.67"},
        {"1", "8", 2, away, "0.13"},
        {"1", "8", 2, RoundingMode::HalfEven, "0.12"},
        {"-1", "8", 2, RoundingMode::TowardZero, "-0.12"},
        {"1.000", "4", 0, away, "0"},
        {"1", "0.25", 0, away, "4"},
        {"123.45", "0.001", 4, away, "123450.0000"},
        {"5", "-1", 0, away, "-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dividend) + " / " + c.divisor);
        EXPECT_EQ(dec(c.dividend).divided(dec(c.divisor), c.scale, c.mode).toSql(),
                  QString::fromLatin1(c.expected));
    }
    // A zero divisor is recognised at any scale, here 0.00.
    EXPECT_THROW((void)dec("1").divided(dec("0.00"), 2), std::domain_error);
}

TEST(DecimalTest, ComparesValuesNotScales)
{
    EXPECT_EQ(dec("0.30"), dec("0.3"));
    // There is no negative zero: "-0" reads as plain zero.
    EXPECT_EQ(dec("-0"), Decimal());
    EXPECT_NE(dec("0.31"), dec("0.3"));
    EXPECT_LT(dec("1.5"), dec("2"));
    EXPECT_LT(dec("-1"), dec("0.5"));
    EXPECT_GT(dec("-0.001"), dec("-0.01"));
    EXPECT_LE(dec("2.000"), dec("2"));
    // Lifting the first to 18 places leaves 128 bits: the sign must still decide.
    const Decimal huge = dec("100000000000000000000000000000000000000");
    const Decimal small = Decimal::fromUnscaled(1, 18);
    // At 18 places 1e38 would need 1e56, against a limit near 1.7e38, so no common scale exists.
    // Both operand orders and both signs are asked, as either side may be the one that cannot be
    // lifted.
    EXPECT_GT(huge, small);
    EXPECT_LT(small, huge);
    EXPECT_LT(-huge, small);
    EXPECT_GT(small, -huge);
    EXPECT_TRUE(dec("0.000").isZero());
    EXPECT_TRUE(dec("-0.01").isNegative());
    EXPECT_FALSE(dec("0").isNegative());
}

TEST(DecimalTest, OverflowThrowsInsteadOfWrapping)
{
    // 1e38 fits, but twice it does not. Adding a cent fails too, though the sum is hardly larger:
    // two places turn the stored integer into 1e40, as withScale(2) does.
    const Decimal huge = dec("100000000000000000000000000000000000000");
    EXPECT_THROW((void)(huge * Decimal::fromInt(2)), std::overflow_error);
    EXPECT_THROW((void)(huge + huge), std::overflow_error);
    EXPECT_THROW((void)(-huge - huge), std::overflow_error);
    EXPECT_THROW((void)(huge + Decimal::fromCents(1)), std::overflow_error);
    EXPECT_THROW((void)huge.withScale(2), std::overflow_error);
    // Reaches -2^127, the one value whose positive counterpart does not fit, so negation and abs
    // must throw.
    const Decimal lowest = dec("-170141183460469231731687303715884105727") - Decimal::fromInt(1);
    EXPECT_EQ(lowest.toSql(), u"-170141183460469231731687303715884105728");
    EXPECT_THROW((void)-lowest, std::overflow_error);
    EXPECT_THROW((void)lowest.abs(), std::overflow_error);
    // The quotient is 1e21, which fits by itself; with 18 places it needs 1e39 and overflows.
    EXPECT_THROW((void)Decimal::fromInt(1000).divided(Decimal::fromUnscaled(1, 18), 18),
                 std::overflow_error);
}

TEST(DecimalTest, ReadsDatabaseVariants)
{
    EXPECT_FALSE(Decimal::fromVariant(QVariant()).has_value());
    EXPECT_FALSE(Decimal::fromVariant(QVariant(QMetaType::fromType<double>())).has_value());
    EXPECT_FALSE(Decimal::fromVariant(QVariant(QString())).has_value());
    EXPECT_FALSE(Decimal::fromVariant(QVariant(std::numeric_limits<double>::quiet_NaN())).has_value());
    EXPECT_FALSE(Decimal::fromVariant(QVariant(QStringLiteral("12,5"))).has_value());

    // A double is read by its short decimal form: 0.1 gives 0.1, not 0.100000000000000006, its
    // binary value at 18 places. Integers must not pass through a double, which cannot hold
    // 9007199254740993 (2^53 + 1), nor through qint64 alone, which the largest quint64 exceeds.
    const struct {
        QVariant value;
        const char* expected;
    } cases[] = {
        {QVariant(1234567.89), "1234567.89"},
        {QVariant(0.1), "0.1"},
        {QVariant(-97.2), "-97.2"},
        {QVariant(1e-5), "0.00001"},
        {QVariant(1e20), "100000000000000000000"},
        {QVariant(7), "7"},
        {QVariant(qint64(9007199254740993)), "9007199254740993"},
        {QVariant(std::numeric_limits<quint64>::max()), "18446744073709551615"},
        {QVariant(QStringLiteral(" 12.50 ")), "12.50"},
        {QVariant(QByteArray("-0.001")), "-0.001"},
        {QVariant::fromValue(Decimal::fromCents(-30)), "-0.30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto value = Decimal::fromVariant(c.value);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toSql(), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(*Decimal::fromVariant(QVariant(1234567.89)), Decimal::fromCents(123456789));
}

} // namespace
