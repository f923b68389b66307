// How the rate boxes of the state and NCM registers are read, without a window or database.
#include "fiscal/EstadoAliquotas.h"
#include "fiscal/RateBoxText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using fiscal::RateTextForm;
using platform::Decimal;

namespace {

struct RateCase {
    const char16_t* text;
    RateTextForm form;
    std::optional<Decimal> rate; // nullopt: refused
};

TEST(RateBoxText, ReadsEachFormExactlyAndRefusesWhatTheColumnsCannotHold)
{
    const RateCase cases[] = {
        {u"", RateTextForm::PtBr, Decimal()},
        {u"   ", RateTextForm::CommaOrPoint, Decimal()},
        {u"18", RateTextForm::PtBr, Decimal::fromInt(18)},
        {u"18,5", RateTextForm::PtBr, Decimal::fromUnscaled(185, 1)},
        {u"1.234,5", RateTextForm::PtBr, Decimal::fromUnscaled(12345, 1)},
        {u" 4,5 ", RateTextForm::PtBr, Decimal::fromUnscaled(45, 1)},
        {u"99.999,9999", RateTextForm::PtBr, Decimal::fromUnscaled(999999999, 4)},
        {u"18,50000", RateTextForm::PtBr, Decimal::fromUnscaled(185, 1)},
        {u"18.5", RateTextForm::PtBr, std::nullopt},
        {u"1,2,3", RateTextForm::PtBr, std::nullopt},
        {u"abc", RateTextForm::PtBr, std::nullopt},
        {u"-1", RateTextForm::PtBr, std::nullopt},
        {u"100.000", RateTextForm::PtBr, std::nullopt},
        {u"0,00001", RateTextForm::PtBr, std::nullopt},
        {u"1,65", RateTextForm::CommaOrPoint, Decimal::fromUnscaled(165, 2)},
        {u"1.65", RateTextForm::CommaOrPoint, Decimal::fromUnscaled(165, 2)},
        {u",5", RateTextForm::CommaOrPoint, Decimal::fromUnscaled(5, 1)},
        {u"7.", RateTextForm::CommaOrPoint, Decimal::fromInt(7)},
        {u"1.234,5", RateTextForm::CommaOrPoint, std::nullopt},
        {u"1,2,3", RateTextForm::CommaOrPoint, std::nullopt},
        {u".", RateTextForm::CommaOrPoint, std::nullopt},
        {u"1e5", RateTextForm::CommaOrPoint, std::nullopt},
        {u"+3", RateTextForm::CommaOrPoint, std::nullopt},
        {u"100000", RateTextForm::CommaOrPoint, std::nullopt},
        {u"1 000", RateTextForm::CommaOrPoint, std::nullopt},
    };
    for (const RateCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto rate = fiscal::parseRateText(text, c.form);
        ASSERT_EQ(rate.has_value(), c.rate.has_value());
        if (rate) {
            EXPECT_EQ(*rate, *c.rate);
        }
    }
}

TEST(RateBoxText, ShowsTheExactValueWithACommaAndNoFixedDecimals)
{
    EXPECT_EQ(fiscal::rateBoxText(Decimal::fromUnscaled(1800, 2)), u"18"_s);
    EXPECT_EQ(fiscal::rateBoxText(Decimal::fromUnscaled(45000, 4)), u"4,5"_s);
    EXPECT_EQ(fiscal::rateBoxText(Decimal::fromUnscaled(12345, 1)), u"1234,5"_s);
    EXPECT_EQ(fiscal::rateBoxText(Decimal::fromUnscaled(1, 4)), u"0,0001"_s);
    EXPECT_EQ(fiscal::rateBoxText(Decimal()), u"0"_s);
}

TEST(EstadoAliquotas, EmptyBoxesAreZeroAnEmptyTypeNullAndTheFirstBadBoxIsNamed)
{
    fiscal::EstadoAliquotasTexts texts;
    texts.rates[0] = u"18"_s;
    const auto check = fiscal::checkEstadoAliquotas(texts);
    ASSERT_TRUE(check.aliquotas);
    EXPECT_EQ(check.aliquotas->rates[0], Decimal::fromInt(18));
    for (std::size_t i = 1; i < texts.rates.size(); ++i)
        EXPECT_EQ(check.aliquotas->rates[i], Decimal()) << i;
    EXPECT_FALSE(check.aliquotas->tipoCalcSt);

    texts.tipoCalcSt = u" Convencional"_s;
    texts.rates[4] = u"2,x"_s;
    texts.rates[7] = u"abc"_s;
    const auto refused = fiscal::checkEstadoAliquotas(texts);
    EXPECT_FALSE(refused.aliquotas);
    EXPECT_TRUE(refused.message.startsWith(u"\"F.E.C.P.\": \"2,x\""_s)) << refused.message.toStdString();

    texts.rates[4].clear();
    texts.rates[7].clear();
    EXPECT_EQ(fiscal::checkEstadoAliquotas(texts).aliquotas->tipoCalcSt, u" Convencional"_s) << "kept as typed";
}

} // namespace
