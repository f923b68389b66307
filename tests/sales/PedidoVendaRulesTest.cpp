// The order list's proposed period and the open quantities the item lists show.
#include "DecimalText.h"
#include "sales/PedidoVendaFilter.h"
#include "sales/PedidoVendaItemBalance.h"

#include <gtest/gtest.h>

using platform::Decimal;

namespace {

using testing_support::dec;

// January must step back into December of the year before. From 31 March the start is 1 February,
// so the day has to be dropped rather than carried into a shorter month.
TEST(PedidoVendaRules, ProposedPeriodStartsOnTheFirstOfThePreviousMonth)
{
    const struct {
        QDate today;
        QDate start;
    } cases[] {
        { QDate(2024, 3, 15), QDate(2024, 2, 1) },
        { QDate(2024, 1, 10), QDate(2023, 12, 1) },
        { QDate(2024, 3, 31), QDate(2024, 2, 1) },
        { QDate(2024, 2, 1), QDate(2024, 1, 1) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sales::inicioPeriodoProposto(c.today), c.start) << c.today.toString(Qt::ISODate).toStdString();
}

// To deliver is ordered minus delivered minus written off; to invoice leaves the write-off out.
// With 10, 8 and 6 that gives 10 - 8 - 6 = -4 and 10 - 8 = 2. Negative results are kept, not
// raised to zero.
TEST(PedidoVendaRules, OpenQuantitiesCountTheWriteOffOnlyForDelivery)
{
    const struct {
        const char* quantidade;
        const char* entregue;
        const char* baixado;
        const char* aEntregar;
        const char* aFaturar;
    } cases[] {
        { "10", "4", "0", "6", "6" },
        { "10", "4", "6", "0", "6" },      // written off
        { "10", "12", "0", "0", "-2" },    // over-delivered
        { "10", "8", "6", "-4", "2" },     // invoiced after the write-off
        { "0.5", "0.25", "0", "0.25", "0.25" },
    };
    for (const auto& c : cases) {
        // Names the input row in a failure message, since the same two checks run for each row.
        SCOPED_TRACE(std::string(c.quantidade) + " " + c.entregue + " " + c.baixado);
        EXPECT_EQ(sales::quantidadeAEntregar(dec(c.quantidade), dec(c.entregue), dec(c.baixado)), dec(c.aEntregar));
        EXPECT_EQ(sales::quantidadeAFaturar(dec(c.quantidade), dec(c.entregue)), dec(c.aFaturar));
    }
}

} // namespace
