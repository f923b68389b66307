// How the registers read and show their rate boxes, without a window or database.
#include "fiscal/RateBoxText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using fiscal::RateTextForm;
using platform::Decimal;

namespace {

// One text read in one form; the same text can appear under both forms with different results.
struct RateCase {
    const char16_t* text;
    RateTextForm form;
    std::optional<Decimal> rate; // nullopt: refused
};

// Reading is strict: text that does not fit is refused as a whole, never rounded or cut to its
// valid part.
TEST(RateBoxText, ReadsEachFormExactlyAndRefusesWhatTheColumnsCannotHold)
{
    constexpr auto PtBr = RateTextForm::PtBr;
    constexpr auto Either = RateTextForm::CommaOrPoint;
    // The limit is five whole digits and four decimals: 99999,9999 is read and 100000 refused.
    // Decimals count by value, so 18,50000 passes as 18,5 while 0,00001 is refused. In pt-BR a
    // point must group three digits, so 18.5 is refused, and 100.000 is a hundred thousand and too
    // large. In the other form a mark may lead or end the number, as in ",5" and "7.", but cannot
    // stand alone.
    const RateCase cases[] = {
        // Empty or blank: 0, in both forms.
        {u"", PtBr, Decimal()},
        {u"   ", Either, Decimal()},
        // pt-BR: "." groups thousands.
        {u"18", PtBr, Decimal::fromInt(18)},
        {u"18,5", PtBr, Decimal::fromUnscaled(185, 1)},
        {u"1.234,5", PtBr, Decimal::fromUnscaled(12345, 1)},
        {u" 4,5 ", PtBr, Decimal::fromUnscaled(45, 1)},
        {u"99.999,9999", PtBr, Decimal::fromUnscaled(999999999, 4)},
        {u"18,50000", PtBr, Decimal::fromUnscaled(185, 1)},
        {u"18.5", PtBr, std::nullopt},
        {u"1,2,3", PtBr, std::nullopt},
        {u"abc", PtBr, std::nullopt},
        {u"-1", PtBr, std::nullopt},
        {u"100.000", PtBr, std::nullopt},
        {u"0,00001", PtBr, std::nullopt},
        // Either mark is the decimal one, no grouping.
        {u"18,5", Either, Decimal::fromUnscaled(185, 1)},
        {u"18.5", Either, Decimal::fromUnscaled(185, 1)},
        {u"18", Either, Decimal::fromInt(18)},
        {u"0,1", Either, Decimal::fromUnscaled(1, 1)},
        {u" 4,5 ", Either, Decimal::fromUnscaled(45, 1)},
        {u"1,65", Either, Decimal::fromUnscaled(165, 2)},
        {u"1.65", Either, Decimal::fromUnscaled(165, 2)},
        {u",5", Either, Decimal::fromUnscaled(5, 1)},
        {u"7.", Either, Decimal::fromInt(7)},
        {u"18,", Either, Decimal::fromInt(18)},
        {u"1234,5678", Either, Decimal::fromUnscaled(12345678, 4)},
        {u"99999.9999", Either, Decimal::fromUnscaled(999999999, 4)},
        {u"1.234,5", Either, std::nullopt},
        {u"1,2,3", Either, std::nullopt},
        {u"1.2.3", Either, std::nullopt},
        {u".", Either, std::nullopt},
        {u",", Either, std::nullopt},
        {u"-", Either, std::nullopt},
        {u"abc", Either, std::nullopt},
        {u"7,6%", Either, std::nullopt},
        {u"R$ 5", Either, std::nullopt},
        {u"1e5", Either, std::nullopt},
        {u"+3", Either, std::nullopt},
        {u"-2.25", Either, std::nullopt},
        {u"100000", Either, std::nullopt},
        {u"1,23456", Either, std::nullopt},
        {u"0.000000000000000001", Either, std::nullopt},
        {u"1 000", Either, std::nullopt},
        {u"12 5", Either, std::nullopt},
    };
    for (const RateCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The cases share the assertions below, so the trace names the text and the form that
        // failed.
        SCOPED_TRACE(text.toStdString() + (c.form == PtBr ? " (pt-BR)" : " (either mark)"));
        const auto rate = fiscal::parseRateText(text, c.form);
        // Compares only whether a rate was read. It stops the test on a mismatch, which keeps the
        // dereference of c.rate below valid.
        ASSERT_EQ(rate.has_value(), c.rate.has_value());
        if (rate) {
            EXPECT_EQ(*rate, *c.rate);
        }
    }
}

// Showing accepts more than reading: -1,5 is shown, though negative text is refused when typed.
TEST(RateBoxText, ShowsTheExactValueWithACommaAndNoFixedDecimals)
{
    // The scale of the value leaves no trace: 1800 with 2 places and 18 look alike, while 125 with
    // 4 places needs its zeros, 0,0125. Thousands are not grouped, so 12345,6789 has no point.
    const struct {
        Decimal value;
        const char16_t* shown;
    } cases[] = {
        {Decimal::fromUnscaled(1800, 2), u"18"},          {Decimal::fromUnscaled(45000, 4), u"4,5"},
        {Decimal::fromUnscaled(185000, 4), u"18,5"},      {Decimal::fromUnscaled(125, 4), u"0,0125"},
        {Decimal::fromUnscaled(12345, 1), u"1234,5"},     {Decimal::fromUnscaled(123456789, 4), u"12345,6789"},
        {Decimal::fromUnscaled(1, 4), u"0,0001"},         {Decimal(), u"0"},
        {Decimal::fromUnscaled(-15, 1), u"-1,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fiscal::rateBoxText(c.value), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.shown).toStdString();
}

} // namespace
