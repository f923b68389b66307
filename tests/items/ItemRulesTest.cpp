#include "items/ItemRegisterList.h"
#include "items/ItemSaleValue.h"
#include "items/ItemTypedValues.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

struct SaleCase {
    const char* markup;
    const char* price;
    std::optional<const char*> shown; // nothing: the sale value box keeps its text
};

class SaleValue : public ::testing::TestWithParam<SaleCase> { };

TEST_P(SaleValue, FollowsTheMarkupRule)
{
    const SaleCase& c = GetParam();
    const auto shown = items::saleValueText(QString::fromUtf8(c.markup), QString::fromUtf8(c.price));
    if (!c.shown) {
        EXPECT_FALSE(shown.has_value()) << shown.value_or(QString()).toStdString();
        return;
    }
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, QString::fromUtf8(*c.shown));
}

INSTANTIATE_TEST_SUITE_P(Items, SaleValue,
    ::testing::Values(SaleCase{"50", "100", "150,0000"},
        SaleCase{"50", "10", "15,0000"},
        SaleCase{"0", "100", "100,0000"},
        SaleCase{"12,5", "1.234,56", "1.388,8800"},
        // Exact decimals: no single-precision artefact in the fourth place.
        SaleCase{"33,33", "0,3", "0,4000"},
        SaleCase{"-5", "1234,5", "1.234,5000"},
        SaleCase{"0", "", ""},
        SaleCase{"0", "abc", "abc"},
        SaleCase{"", "100", std::nullopt},
        SaleCase{"x", "100", std::nullopt},
        SaleCase{"50", "", std::nullopt},
        SaleCase{"50", "abc", std::nullopt},
        // Too large to compute: the box keeps its text and the save refuses the boxes by caption.
        SaleCase{"1234567890123456789012345678901", "1234567890123456789012345678901", std::nullopt}));

} // namespace
