// How the state register checks its boxes, without a window or database.
#include "fiscal/EstadoAliquotas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

TEST(EstadoAliquotas, EmptyBoxesAreZeroAnEmptyTypeNullAndTheFirstBadBoxIsNamed)
{
    fiscal::EstadoAliquotasTexts texts;
    // Only index 0 is filled, so the loop below starts at 1 and expects zero in every other rate.
    texts.rates[0] = u"18"_s;
    const auto check = fiscal::checkEstadoAliquotas(texts);
    ASSERT_TRUE(check.aliquotas);
    EXPECT_EQ(check.aliquotas->rates[0], Decimal::fromInt(18));
    for (std::size_t i = 1; i < texts.rates.size(); ++i)
        EXPECT_EQ(check.aliquotas->rates[i], Decimal()) << i;
    EXPECT_FALSE(check.aliquotas->tipoCalcSt);

    texts.tipoCalcSt = u" Convencional"_s;
    // Two boxes are bad at once. The message has to start with index 4, captioned F.E.C.P., and
    // not with index 7, so the check reports in box order.
    texts.rates[4] = u"2,x"_s;
    texts.rates[7] = u"abc"_s;
    const auto refused = fiscal::checkEstadoAliquotas(texts);
    EXPECT_FALSE(refused.aliquotas);
    EXPECT_TRUE(refused.message.startsWith(u"\"F.E.C.P.\": \"2,x\""_s)) << refused.message.toStdString();

    texts.rates[4].clear();
    texts.rates[7].clear();
    // Both bad boxes are empty again, so a result exists to read from.
    EXPECT_EQ(fiscal::checkEstadoAliquotas(texts).aliquotas->tipoCalcSt, u" Convencional"_s) << "kept as typed";
}

} // namespace
