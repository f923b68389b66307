/*
 * Checks the arithmetic of one quotation line and the reading of its delivery term, without
 * touching a database. The price table goes as decimal text through dec into
 * QuotationLinePrice::of, and the discounted unit price and the line total are compared. The term
 * table sends typed text to parsePrazoEntrega, which answers with days or with no value.
 */
#include "QuotationTestValues.h"

#include "sales/QuotationLinePrice.h"

#include <gtest/gtest.h>

using platform::Decimal;
using sales::QuotationLinePrice;
using namespace Qt::StringLiterals;
using quotation_testing::dec;

namespace {

struct PriceCase {
    const char* original;
    const char* discount;
    const char* quantity;
    const char* frete;
    const char* outras;
    const char* unit;
    const char* total;
};

TEST(QuotationLinePriceTest, UnitAfterDiscountAndTotalWithChargesToTheCent)
{
    // 100 less 10% is 90, times 3 is 270, plus charges 5 and 1 is 276.00. The unit price keeps its
    // decimals while the total goes to the cent: 17.991 times 7 is 125.937, hence 125.94. A half
    // cent goes up, 1234.565 to 1234.57. A negative discount counts as none, but one above 100
    // gives a negative price.
    const PriceCase cases[] = {
        { "100", "10", "3", "5", "1", "90", "276.00" },
        { "10", "12.5", "4", "5", "0", "8.75", "40.00" },
        { "10", "100", "4", "5", "0", "0", "5.00" },
        { "2469.13", "50", "1", "0", "0", "1234.565", "1234.57" },
        { "33.33", "10", "3", "0", "0", "29.997", "89.99" },
        { "19.99", "10", "7", "0", "0", "17.991", "125.94" },
        { "19.99", "7.5", "7", "0", "0", "18.49075", "129.44" },
        { "12.5", "0", "3", "0", "0", "12.5", "37.50" },
        { "12.5", "-5", "2", "0", "0", "12.5", "25.00" },
        { "10", "150", "2", "0", "0", "-5", "-10.00" },
        { "0.123456789", "33.3333", "1", "0", "0", "0.082304567", "0.08" },
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(std::string(c.original) + " @ " + c.discount);
        const QuotationLinePrice price
            = QuotationLinePrice::of(dec(c.original), dec(c.discount), dec(c.quantity), dec(c.frete), Decimal(), dec(c.outras));
        EXPECT_EQ(price.unit, dec(c.unit)) << price.unit.toSql().toStdString();
        EXPECT_EQ(price.total, dec(c.total)) << price.total.toSql().toStdString();
        // The last case needs this bound: 0.123456789 times 0.666667 runs past nine decimals and
        // must be cut to a limited scale.
        EXPECT_LE(price.unit.scale(), sales::kQuotationUnitPlaces);
    }
}

TEST(QuotationLinePriceTest, DeliveryTermIsWholeDaysAndEmptyMeansZero)
{
    // Blank text is 0 and outer spaces are dropped, but a sign, a separator, a unit letter or a
    // number too big for int gives nullopt.
    const struct {
        QString text;
        std::optional<int> days;
    } cases[] = {
        { u""_s, 0 }, { u"  "_s, 0 }, { u"0"_s, 0 }, { u" 5 "_s, 5 }, { u"30"_s, 30 }, { u"2,5"_s, std::nullopt },
        { u"abc"_s, std::nullopt }, { u"-1"_s, std::nullopt }, { u"1.000"_s, std::nullopt }, { u"5d"_s, std::nullopt },
        { u"99999999999"_s, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sales::parsePrazoEntrega(c.text), c.days) << c.text.toStdString();
    EXPECT_EQ(sales::prazoEntregaRefusal(), u"Digite apenas números no campo Prazo de Entrega (em dias)"_s);
}

} // namespace
