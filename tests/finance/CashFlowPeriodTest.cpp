// The cash-flow period: the default week, the checked boxes and the day of a row.
#include "finance/CashFlowPeriod.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each case gives a server date and the Monday and Saturday expected from it. A Sunday goes back
// six days, so 10/03/2024 yields 04/03 to 09/03 and not the week that starts the next day. The
// last two cases check the turn of the year: Monday 01/01/2024 opens its own week, while Sunday
// 31/12/2023 belongs to the one begun on 25/12.
TEST(CashFlowPeriod, DefaultWeekRunsMondayToSaturdayAndASundayTakesTheWeekJustEnded)
{
    struct Case {
        QDate server;
        QDate first;
        QDate last;
    };
    const Case cases[] = {
        { QDate(2024, 3, 6), QDate(2024, 3, 4), QDate(2024, 3, 9) },  // Wednesday
        { QDate(2024, 3, 4), QDate(2024, 3, 4), QDate(2024, 3, 9) },  // Monday
        { QDate(2024, 3, 9), QDate(2024, 3, 4), QDate(2024, 3, 9) },  // Saturday
        { QDate(2024, 3, 10), QDate(2024, 3, 4), QDate(2024, 3, 9) }, // Sunday
        { QDate(2024, 1, 1), QDate(2024, 1, 1), QDate(2024, 1, 6) },
        { QDate(2023, 12, 31), QDate(2023, 12, 25), QDate(2023, 12, 30) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server.toString(Qt::ISODate).toStdString());
        const finance::CashFlowPeriod period = finance::CARREGAR_DATAS_SEMANA_CORRENTE(c.server);
        EXPECT_EQ(period.first, c.first);
        EXPECT_EQ(period.last, c.last);
    }
}

// The refused texts cover an empty box, days that no calendar has (31/02 and 32/03) and a day and
// month without their leading zeros. The order of the two dates is not checked here.
TEST(CashFlowPeriod, EachBoxMustHoldADate)
{
    struct Case {
        const char* first;
        const char* last;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        { "04/03/2024", "09/03/2024", "" },
        { "09/03/2024", "04/03/2024", "" }, // an empty period, not an error
        { "31/02/2024", "09/03/2024", "Data Inicial incorreta! Verifique por favor." },
        { "", "09/03/2024", "Data Inicial incorreta! Verifique por favor." },
        { "4/3/2024", "09/03/2024", "Data Inicial incorreta! Verifique por favor." },
        { "04/03/2024", "", "Data Fiinal incorreta! Verifique por favor." },
        { "04/03/2024", "32/03/2024", "Data Fiinal incorreta! Verifique por favor." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " - " << c.last);
        const finance::CashFlowPeriodCheck check = finance::checkCashFlowPeriod(QString::fromLatin1(c.first), QString::fromLatin1(c.last));
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        // A period comes back exactly when there is no message, so a caller may test either one.
        EXPECT_EQ(check.period.has_value(), check.message.isEmpty());
    }
}

// A bound before 1900 is refused naming its box; a period of more than a year is asked first.
TEST(CashFlowPeriod, BoundsBefore1900AreRefusedAndPeriodsOverAYearAreTold)
{
    // Year 0024 is a well-formed date, so it passes the calendar check and is stopped by the 1900
    // limit, with a message of its own.
    EXPECT_EQ(finance::checkCashFlowPeriod(u"01/01/0024"_s, u"04/03/2024"_s).message, u"Data Inicial: a data é anterior a 01/01/1900."_s);
    EXPECT_EQ(finance::checkCashFlowPeriod(u"04/03/2024"_s, u"31/12/1899"_s).message, u"Data Final: a data é anterior a 01/01/1900."_s);
    // The limit itself is accepted, and so is a period of a single day.
    EXPECT_TRUE(finance::checkCashFlowPeriod(u"01/01/1900"_s, u"01/01/1900"_s).period);
    // The same day one year later still counts as a year; 05/03/2025 is the first end day that is
    // longer. A reversed period is not long either.
    EXPECT_FALSE(finance::longerThanAYear({QDate(2024, 3, 4), QDate(2025, 3, 4)}));
    EXPECT_TRUE(finance::longerThanAYear({QDate(2024, 3, 4), QDate(2025, 3, 5)}));
    EXPECT_FALSE(finance::longerThanAYear({QDate(2024, 3, 4), QDate(2024, 3, 1)}));
}

// The day is read from the date that opens the text, with or without the weekday after it. A
// totals row and a null text give no day.
TEST(CashFlowPeriod, RowTextGivesItsDay)
{
    EXPECT_EQ(finance::dayOfRowText(u"04/03/2024 - Segunda-Feira"_s), QDate(2024, 3, 4));
    EXPECT_EQ(finance::dayOfRowText(u"04/03/2024"_s), QDate(2024, 3, 4));
    EXPECT_FALSE(finance::dayOfRowText(u"TOTAIS"_s));
    EXPECT_FALSE(finance::dayOfRowText(QString()));
}

} // namespace
