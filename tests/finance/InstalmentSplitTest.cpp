// The instalment split of a document's total, by its table of cases.
#include "finance/InstalmentSplit.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

using finance::CALCULA_PARCELAS;
using finance::Instalment;
using finance::PaymentTerms;
using platform::Decimal;

namespace {

// Reads the Brazilian form the table uses, with a comma before the decimals and dots between
// thousands. The parse result is dereferenced unchecked, so a literal must be readable.
Decimal amount(const char* text)
{
    return *platform::parseNumber(QString::fromUtf8(text));
}

QDate day(const char* text)
{
    return *platform::parseDate(QString::fromLatin1(text));
}

// taxa is a percentage added to the total before it is split: 500,00 at 2,5 becomes 512,50. fator
// counts the days from base to the first due date and incremental the days between later ones, so
// 0 and 30 from 31/01/2024 give 31/01 and then 01/03.
struct SplitCase {
    const char* name;
    const char* total;
    int parcelas;
    const char* taxa;
    int fator;
    int incremental;
    const char* base;
    std::vector<std::pair<const char*, const char*>> expected; // value, due ("" when not checked)
};

class InstalmentSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(InstalmentSplitTest, SplitsIntoExactCentsWithTheRemainderLast)
{
    const SplitCase& c = GetParam();
    const auto instalments = CALCULA_PARCELAS(
        amount(c.total), PaymentTerms { c.parcelas, amount(c.taxa), c.fator, c.incremental }, day(c.base));
    // Fatal on a mismatch, because the loop below indexes expected by the position of each
    // returned instalment.
    ASSERT_EQ(instalments.size(), c.expected.size());
    for (std::size_t i = 0; i < instalments.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(instalments[i].number, int(i + 1));
        EXPECT_EQ(platform::formatNumber(instalments[i].value, u"###,##0.00").toStdString(), c.expected[i].first);
        if (*c.expected[i].second) {
            EXPECT_EQ(platform::formatDate(instalments[i].due).toStdString(), c.expected[i].second);
        }
    }
}

// Shares are cut to whole cents and the last one takes what is left: 100,00 plus 2,5% is 102,50, a
// third of it is 34,1666, so the split is 34,16 twice and then 34,18. A share of 0,0033 yields an
// empty list, while one of 0,0067 keeps three instalments, two of 0,00 and a last one holding the
// whole 0,02.
INSTANTIATE_TEST_SUITE_P(Cases, InstalmentSplitTest,
    ::testing::Values(
        SplitCase { "ThreeMonthly", "1.000,00", 3, "0", 30, 30, "10/03/2024",
            { { "333,33", "09/04/2024" }, { "333,33", "09/05/2024" }, { "333,34", "08/06/2024" } } },
        SplitCase { "SurchargeOnFour", "500,00", 4, "2,5", 30, 30, "10/03/2024",
            { { "128,12", "" }, { "128,12", "" }, { "128,12", "" }, { "128,14", "" } } },
        SplitCase { "SurchargeOnThree", "100,00", 3, "2,5", 30, 30, "10/01/2024",
            { { "34,16", "09/02/2024" }, { "34,16", "10/03/2024" }, { "34,18", "09/04/2024" } } },
        SplitCase { "FirstDueOnTheBaseDate", "1.234,56", 5, "1,75", 0, 30, "31/01/2024",
            { { "251,23", "31/01/2024" }, { "251,23", "01/03/2024" }, { "251,23", "31/03/2024" }, { "251,23", "30/04/2024" },
                { "251,24", "30/05/2024" } } },
        SplitCase { "TwoMillionsAndTwoCents", "2.000.000,02", 2, "0", 30, 30, "10/03/2024",
            { { "1.000.000,01", "" }, { "1.000.000,01", "" } } },
        SplitCase { "BeyondSinglePrecision", "21.474.836,48", 3, "0", 30, 30, "10/03/2024",
            { { "7.158.278,82", "" }, { "7.158.278,82", "" }, { "7.158.278,84", "" } } },
        SplitCase { "ThreeHundredThousandAndThreeCents", "300.000,03", 3, "0", 30, 30, "10/03/2024",
            { { "100.000,01", "" }, { "100.000,01", "" }, { "100.000,01", "" } } },
        SplitCase { "OneInstalment", "100.000,01", 1, "0", 30, 30, "10/03/2024", { { "100.000,01", "09/04/2024" } } },
        SplitCase { "ShareRoundsToNothing", "0,01", 3, "0", 30, 30, "10/03/2024", {} },
        SplitCase { "ShareOfOneCentKeepsTheTotal", "0,02", 3, "0", 30, 30, "10/03/2024",
            { { "0,00", "" }, { "0,00", "" }, { "0,02", "" } } },
        SplitCase { "ZeroTotalWithoutInstalments", "0,00", 0, "0", 30, 30, "10/03/2024", {} }),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A count of zero is refused here because there are 10,00 to share out; the table's zero total
// with zero instalments gives an empty list instead. The negative total comes with a valid count
// of 1, so its sign alone causes the refusal.
TEST(InstalmentSplitRefusals, NegativeTotalsAndMissingInstalmentsAreRefused)
{
    const QDate base(2024, 3, 10);
    EXPECT_THROW((void)CALCULA_PARCELAS(amount("-0,01"), PaymentTerms { 1, {}, 0, 0 }, base), finance::InstalmentError);
    EXPECT_THROW((void)CALCULA_PARCELAS(amount("10,00"), PaymentTerms { 0, {}, 0, 0 }, base), finance::InstalmentError);
    EXPECT_THROW((void)CALCULA_PARCELAS(amount("10,00"), PaymentTerms { -2, {}, 0, 0 }, base), finance::InstalmentError);
}

} // namespace
