// The projection, the day listing and the titles due on a day, over the shared cash-flow week.
#include "CashFlowFixture.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "finance/CashFlowProjection.h"
#include "finance/RealisedMovements.h"
#include "finance/TitlesDue.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using finance::MovementRowKind;
using platform::Decimal;

namespace {

using finance_test::kCompany;
using finance_test::kMonday;
using finance_test::kOther;
using finance_test::kSaturday;

// A null pointer means the projection has no amount for the day, which is different from "0", an
// amount that happens to be zero. The expected tables rely on that difference, so dereference the
// result only for a text that is not null.
std::optional<Decimal> projectedAmount(const char* text)
{
    if (!text)
        return std::nullopt;
    return *Decimal::fromSql(QString::fromLatin1(text));
}

// GoogleTest builds a new object for each test, so every test starts from the same freshly written
// week and may change rows freely. The rows are written in the constructor body, once the database
// member exists.
class CashFlowProjectionTest : public ::testing::Test {
protected:
    CashFlowProjectionTest() { m_fixture = finance_test::writeCashFlowFixture(db(), kCompany, kOther); }

    platform::Database& db() { return m_database.db(); }
    // Called for what it stores, not for the rows it returns: listing the realised movements saves
    // the computed balance of the days, which the projection then reads.
    void listWeek()
    {
        (void)finance::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(db(), { QDate(2024, 3, 6), QTime(8, 0), u"demo"_s }, kCompany, kMonday, kSaturday);
    }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    finance_test::CashFlowFixture m_fixture;
};

TEST_F(CashFlowProjectionTest, EveryDayShowsWhatFallsDueWhatWasSettledAndTheStoredBalance)
{
    // Has to come before the projection. The fixture itself stores balances for 03/03 and 06/03
    // only, so without this call Monday would repeat 1000 instead of showing 1300.
    listWeek();
    const finance::CashFlowProjection projection = finance::CARREGA_LISTVIEW_FLUXO_CAIXA(db(), kCompany, kMonday, kSaturday);
    // The assertion stops the test here when there is no opening row, since the next lines
    // dereference it.
    ASSERT_TRUE(projection.opening);
    EXPECT_EQ(projection.opening->day, QDate(2024, 3, 3));
    EXPECT_EQ(projection.opening->balance, *projectedAmount("1000"));

    // How the accumulated column comes about: the opening 1000 + 500 - 200 gives 1300 on the 4th,
    // and the 5th repeats it. On the 6th the manual 2000 stands in place of 1300 - 100 = 1200, and
    // the 7th goes on from there: 2000 + 50 = 2050. The receivable due on the 7th is "0" and not
    // null because R2 falls due that day with nothing left open.
    struct Expected {
        int day;
        const char* receivableDue;
        const char* payableDue;
        const char* received;
        const char* paid;
        const char* accumulated;
    };
    // Nothing where the view has no row for the day.
    const Expected expected[] = {
        { 4, "1000", "0", "500", "200", "1300" },
        { 5, nullptr, nullptr, nullptr, nullptr, "1300" },
        { 6, nullptr, nullptr, nullptr, "100", "2000" },
        { 7, "0", nullptr, "50", nullptr, "2050" },
        { 8, nullptr, "80", nullptr, nullptr, "2050" },
        { 9, nullptr, nullptr, nullptr, nullptr, "2050" },
    };
    // Asserted rather than expected, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(projection.days.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const finance::CashFlowDay& day = projection.days[i];
        SCOPED_TRACE(testing::Message() << "day " << e.day);
        EXPECT_EQ(day.day, QDate(2024, 3, e.day));
        EXPECT_EQ(day.receivableDue, projectedAmount(e.receivableDue));
        EXPECT_EQ(day.payableDue, projectedAmount(e.payableDue));
        EXPECT_EQ(day.received, projectedAmount(e.received));
        EXPECT_EQ(day.paid, projectedAmount(e.paid));
        EXPECT_EQ(day.accumulated, *projectedAmount(e.accumulated));
    }
    // Receivable minus payable, and received minus paid. A missing side counts as zero: on the 6th
    // nothing came in and 100 went out, giving -100, and on the 8th only the payable of 80 falls
    // due, giving -80.
    EXPECT_EQ(projection.days[0].dueDifference(), *projectedAmount("1000"));
    EXPECT_EQ(projection.days[0].settledDifference(), *projectedAmount("300"));
    EXPECT_EQ(projection.days[2].settledDifference(), *projectedAmount("-100"));
    EXPECT_EQ(projection.days[4].dueDifference(), *projectedAmount("-80"));
}

TEST_F(CashFlowProjectionTest, PeriodEdges)
{
    // A day without a stored balance repeats the last one read: 0 before any.
    const finance::CashFlowProjection before = finance::CARREGA_LISTVIEW_FLUXO_CAIXA(db(), kCompany, QDate(2024, 3, 1), QDate(2024, 3, 2));
    // Both days lie before 03/03, the company's earliest stored balance, so there is nothing to
    // open with.
    EXPECT_FALSE(before.opening);
    ASSERT_EQ(before.days.size(), 2u);
    EXPECT_EQ(before.days[1].accumulated, Decimal());

    // A last day before the first: the opening row only.
    const finance::CashFlowProjection reversed = finance::CARREGA_LISTVIEW_FLUXO_CAIXA(db(), kCompany, kSaturday, kMonday);
    ASSERT_TRUE(reversed.opening);
    // The opening row is the latest stored balance before the first day. For a period starting on
    // 09/03 that is the manual one of 06/03, as this test has not listed the week and no later
    // balance is stored.
    EXPECT_EQ(reversed.opening->day, QDate(2024, 3, 6));
    EXPECT_TRUE(reversed.days.empty());

    // The other company sees its own title settled on 04/03 and none of ours.
    const finance::CashFlowProjection other = finance::CARREGA_LISTVIEW_FLUXO_CAIXA(db(), kOther, kMonday, kMonday);
    // Balances belong to a company: the 1000 stored on 03/03 is not the other company's opening.
    EXPECT_FALSE(other.opening);
    ASSERT_EQ(other.days.size(), 1u);
    EXPECT_EQ(other.days[0].received, projectedAmount("900"));
    EXPECT_FALSE(other.days[0].paid);
}

TEST_F(CashFlowProjectionTest, SettledTotalsSummedFromTheListedRowsAreTheDailyViewsTotals)
{
    // Beside the week: two receipts on one day, a title flagged both ways and one flagged
    // neither, a deleted and a cancelled settlement.
    const qint64 both = finance_test::insertTitle(db(), kCompany, true, QDate(2024, 3, 5), "40.00", "0.00", false, "B1");
    db().execute(u"UPDATE C_PAGAR_RECEBER SET C_PAGAR = ? WHERE ID_C_PAGAR_RECEBER = ?"_s, { true, both });
    finance_test::insertSettlement(db(), both, QDate(2024, 3, 5), "40.00");
    const qint64 neither = finance_test::insertTitle(db(), kCompany, false, QDate(2024, 3, 8), "30.00", "0.00", false, "N1");
    db().execute(u"UPDATE C_PAGAR_RECEBER SET C_PAGAR = ? WHERE ID_C_PAGAR_RECEBER = ?"_s, { false, neither });
    finance_test::insertSettlement(db(), neither, QDate(2024, 3, 8), "30.00");
    // A second receipt on Monday for the same title, so that day's total has to be a sum: 500.00 +
    // 12.34 = 512.34.
    finance_test::insertSettlement(db(), m_fixture.r1, QDate(2024, 3, 4), "12.34");
    // This settlement and the cancelled one below are the only ones on Saturday, so any amount
    // shown for that day means one of them was counted.
    const qint64 deleted = finance_test::insertSettlement(db(), m_fixture.r1, QDate(2024, 3, 9), "7.00");
    db().execute(u"UPDATE C_PAGAR_RECEBER_MOV SET EXCLUIDO = ? WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { true, deleted });
    const qint64 cancelled = finance_test::insertSettlement(db(), m_fixture.p1, QDate(2024, 3, 9), "9.00");
    db().execute(u"UPDATE C_PAGAR_RECEBER_MOV SET CANCELADA = ? WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { true, cancelled });

    const common::AuditStamp stamp { QDate(2024, 3, 6), QTime(8, 0), u"demo"_s };
    struct Period {
        qint64 company;
        QDate first;
        QDate last;
    };
    // The whole week, a period opening after a gap of unlisted days, one day, the other company.
    const Period periods[] = {
        { kCompany, kMonday, kSaturday },
        { kCompany, QDate(2024, 3, 8), QDate(2024, 3, 12) },
        { kCompany, QDate(2024, 3, 5), QDate(2024, 3, 5) },
        { kOther, kMonday, kSaturday },
    };
    // For each period the settled totals are obtained in two ways, once from the database's daily
    // views and once by adding up the rows already listed, and the two projections must agree day
    // by day. The optional amounts are compared as they are, so a missing total on one side and a
    // zero on the other is a failure.
    for (const Period& period : periods) {
        SCOPED_TRACE(testing::Message() << period.company << " " << period.first.toString(Qt::ISODate).toStdString());
        // The listing runs before both projections because it stores the balances they read. Run
        // between them, it could change the accumulated column of the second one only.
        const std::vector<finance::MovementRow> realised
            = finance::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(db(), stamp, period.company, period.first, period.last);
        const finance::CashFlowProjection fromViews = finance::CARREGA_LISTVIEW_FLUXO_CAIXA(db(), period.company, period.first, period.last);
        // The extra argument is the list of rows to sum; it has to cover the same company and
        // period as the projection.
        const finance::CashFlowProjection fromRows
            = finance::CARREGA_LISTVIEW_FLUXO_CAIXA(db(), period.company, period.first, period.last, realised);
        // The day counts must match before the loop uses one index for both projections.
        ASSERT_EQ(fromRows.days.size(), fromViews.days.size());
        for (size_t i = 0; i < fromViews.days.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "day " << i);
            EXPECT_EQ(fromRows.days[i].day, fromViews.days[i].day);
            EXPECT_EQ(fromRows.days[i].receivableDue, fromViews.days[i].receivableDue);
            EXPECT_EQ(fromRows.days[i].payableDue, fromViews.days[i].payableDue);
            EXPECT_EQ(fromRows.days[i].received, fromViews.days[i].received);
            EXPECT_EQ(fromRows.days[i].paid, fromViews.days[i].paid);
            EXPECT_EQ(fromRows.days[i].accumulated, fromViews.days[i].accumulated);
        }
    }
    // The views' totals themselves, on the days the extra rows fall on.
    const finance::CashFlowProjection week = finance::CARREGA_LISTVIEW_FLUXO_CAIXA(db(), kCompany, kMonday, kSaturday);
    // Agreement alone would also hold if both ways were wrong alike, so the amounts are checked
    // against figures worked out by hand.
    EXPECT_EQ(week.days[0].received, projectedAmount("512.34"));
    // The title flagged both ways counts once, as received, and the 700 of the cancelled title due
    // the same day is not added to its 40.
    EXPECT_EQ(week.days[1].received, projectedAmount("40"));
    EXPECT_FALSE(week.days[1].paid);
    // Friday's 30.00 belongs to the title flagged neither way, so it goes to neither side.
    EXPECT_FALSE(week.days[4].received);
    EXPECT_FALSE(week.days[4].paid);
    EXPECT_FALSE(week.days[5].received);
    EXPECT_FALSE(week.days[5].paid);
}

TEST_F(CashFlowProjectionTest, DayListingTotalsTheDayFromZeroAndStoresNothing)
{
    // Counted over the whole table, to be compared at the end: unlike the period listing, the day
    // listing must leave the stored balances alone.
    const int storedBefore = db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV_SALDOS"_s).toInt();
    const std::vector<finance::MovementRow> rows = finance::dayMovements(db(), kCompany, kMonday);
    // Monday's two settlements and a totals row. P1's other payment, made on 06/03, does not
    // belong here.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ID_C_PAGAR_RECEBER, m_fixture.r1);
    EXPECT_EQ(rows[0].received, projectedAmount("500"));
    // The running balance starts from zero and not from the stored 1000: 0 + 500 = 500, then 500 -
    // 200 = 300.
    EXPECT_EQ(rows[0].balance, *projectedAmount("500"));
    EXPECT_EQ(rows[1].ID_C_PAGAR_RECEBER, m_fixture.p1);
    EXPECT_EQ(rows[1].paid, projectedAmount("200"));
    EXPECT_EQ(rows[1].balance, *projectedAmount("300"));
    EXPECT_EQ(rows[2].kind, MovementRowKind::Totals);
    EXPECT_EQ(rows[2].received, projectedAmount("500"));
    EXPECT_EQ(rows[2].paid, projectedAmount("200"));

    // The cancelled title's settlement of 05/03 is left out.
    const std::vector<finance::MovementRow> quiet = finance::dayMovements(db(), kCompany, QDate(2024, 3, 5));
    // A day without movements still gives two rows, a marker and the totals, and here the total is
    // an explicit zero rather than a missing amount.
    ASSERT_EQ(quiet.size(), 2u);
    EXPECT_EQ(quiet[0].kind, MovementRowKind::QuietDay);
    EXPECT_EQ(quiet[1].received, projectedAmount("0"));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV_SALDOS"_s).toInt(), storedBefore);
}

TEST_F(CashFlowProjectionTest, TitlesDueOnADayAreTheCompanysLiveOnesWithTheirOpenBalance)
{
    // The day is matched against the due date, not the settlement date, so a title that has been
    // paid in full is listed too.
    const std::vector<finance::TitleDue> monday = finance::CARREGA_LISVIEW_TITULOS_DIA(db(), kCompany, kMonday);
    ASSERT_EQ(monday.size(), 2u);
    EXPECT_EQ(monday[0].ID_C_PAGAR_RECEBER, m_fixture.r1);
    EXPECT_TRUE(monday[0].receivable);
    EXPECT_EQ(monday[0].Valor_Final, *projectedAmount("1500"));
    EXPECT_EQ(monday[0].openBalance, *projectedAmount("1000"));
    EXPECT_EQ(monday[1].ID_C_PAGAR_RECEBER, m_fixture.p1);
    EXPECT_TRUE(monday[1].payable);
    // The open balance is the title's current one, not the one it had on that Monday: P1 shows
    // zero although 100 of it was paid only on 06/03.
    EXPECT_EQ(monday[1].openBalance, Decimal());

    const std::vector<finance::TitleDue> friday = finance::CARREGA_LISVIEW_TITULOS_DIA(db(), kCompany, QDate(2024, 3, 8));
    ASSERT_EQ(friday.size(), 1u);
    // A payable's open balance comes back negative: P2 is stored as 80.00 and reads -80, while the
    // receivable above keeps its positive sign.
    EXPECT_EQ(friday[0].openBalance, *projectedAmount("-80"));

    // The cancelled title due on 05/03 is not listed.
    EXPECT_TRUE(finance::CARREGA_LISVIEW_TITULOS_DIA(db(), kCompany, QDate(2024, 3, 5)).empty());
}

} // namespace
