/*
 * Compares date routines with fixed expected dates: month ends, Easter and Carnival, daylight
 * saving limits, holiday lookup, text and weekday conversion, and working-day steps. The holiday
 * and working-day tests fill a HolidayCalendar through assign, which takes a year for the movable
 * feasts and a list of register dates, and then query it or hand it to SOMA_DIAS_UTEIS. Calls of
 * SOMA_DIAS_UTEIS without a calendar argument need the shared one from holidayCalendar(), so their
 * test fills that first.
 */
#include "common/Calendar.h"
#include "common/Holidays.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Takes the parts in day, month, year order, as the expected dates are read, and turns them round
// for QDate.
QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

TEST(Calendar, LastDayOfMonth)
{
    const std::pair<QDate, QDate> cases[] = {
        { d(15, 2, 2024), d(29, 2, 2024) },
        { d(15, 2, 2023), d(28, 2, 2023) },
        { d(31, 1, 2024), d(31, 1, 2024) },
        { d(1, 12, 9999), d(31, 12, 9999) },
    };
    for (const auto& [date, expected] : cases)
        EXPECT_EQ(common::ULTIMO_DIA_MES(date), expected) << date.toString().toStdString();

    // With a QDateTime only the day moves and the time stays: 15/03 at 10:30 becomes 31/03 at
    // 10:30.
    const QDateTime withTime(d(15, 3, 2024), QTime(10, 30));
    EXPECT_EQ(common::ULTIMO_DIA_MES(withTime), QDateTime(d(31, 3, 2024), QTime(10, 30)));
}

TEST(Calendar, EasterAndCarnivalSunday)
{
    const std::pair<int, QDate> easter[] = {
        { 2018, d(1, 4, 2018) },
        { 2019, d(21, 4, 2019) },
        { 2024, d(31, 3, 2024) },
        { 2025, d(20, 4, 2025) },
        { 2000, d(23, 4, 2000) },
    };
    for (const auto& [year, expected] : easter)
        EXPECT_EQ(common::DATA_PASCOA(year), expected) << year;
    // Carnival Sunday lies 49 days before Easter: 1 April 2018 less 49 days is 11 February 2018.
    EXPECT_EQ(common::DOMINGO_CARNAVAL(common::DATA_PASCOA(2018)), d(11, 2, 2018));
    EXPECT_EQ(common::DOMINGO_CARNAVAL(common::DATA_PASCOA(2019)), d(3, 3, 2019));
}

TEST(Calendar, DaylightSavingSeason)
{
    // 15/10/2017 is the third Sunday of October, while the 2018 season starts on 4/11/2018, the
    // first Sunday of November, so the rule depends on the year.
    EXPECT_EQ(common::INICIO_HORARIO_VERAO(2017), d(15, 10, 2017));
    EXPECT_EQ(common::INICIO_HORARIO_VERAO(2018), d(4, 11, 2018));
    // The argument is the year the season starts in, so the end falls in February of the next
    // year. Easter 2012 is 8 April, which puts Carnival on 19 February and moves the end one week
    // on, to the 26th.
    EXPECT_EQ(common::FIM_HORARIO_VERAO(2011), d(26, 2, 2012)); // third Sunday is Carnival
    EXPECT_EQ(common::FIM_HORARIO_VERAO(2017), d(18, 2, 2018));
    EXPECT_EQ(common::FIM_HORARIO_VERAO(2018), d(17, 2, 2019));
    EXPECT_FALSE(common::EM_HORARIO_VERAO(d(1, 1, 2018)));
}

TEST(HolidayCalendar, MovableFeastsOfEachYear)
{
    // The comparison is by position: Carnival Monday and Tuesday, Good Friday, Easter, Corpus
    // Christi. From Easter on 31/03/2024 these are the days at -48, -47, -2, 0 and +60.
    const auto f2024 = common::movableFeasts(2024);
    EXPECT_EQ(f2024, (std::array<QDate, 5> { d(12, 2, 2024), d(13, 2, 2024), d(29, 3, 2024), d(31, 3, 2024), d(30, 5, 2024) }));
    const auto f2025 = common::movableFeasts(2025);
    EXPECT_EQ(f2025, (std::array<QDate, 5> { d(3, 3, 2025), d(4, 3, 2025), d(18, 4, 2025), d(20, 4, 2025), d(19, 6, 2025) }));
}

TEST(HolidayCalendar, MovableFeastsCountInTheDatesOwnYearAndFixedOnesEveryYear)
{
    common::HolidayCalendar calendar;
    // Register dates carry the year 2000, but only their day and month count; as 2000 is a leap
    // year, 29/02 can be held too. Five feasts and these two dates make the seven entries.
    calendar.assign(2024, { d(25, 12, 2000), d(29, 2, 2000) });
    ASSERT_EQ(calendar.entries().size(), 7u);

    const std::pair<QDate, bool> cases[] = {
        { d(3, 3, 2025), true }, // Carnival 2025
        { d(4, 3, 2025), true },
        { d(12, 2, 2025), false }, // Carnival 2024's dates in 2025
        { d(13, 2, 2025), false },
        { d(12, 2, 2024), true },
        { d(19, 6, 2025), true }, // Corpus Christi
        { d(25, 12, 2031), true }, // register date in any year
        { d(29, 2, 2028), true },
        { d(24, 12, 2025), false },
        { QDate(), false },
    };
    for (const auto& [date, holiday] : cases)
        EXPECT_EQ(calendar.isHoliday(date), holiday) << date.toString().toStdString();
}

TEST(HolidayCalendar, TextToDateAndWeekday)
{
    EXPECT_EQ(common::CONVERTE_TEXTO_DATA(QStringLiteral("15032024")), d(15, 3, 2024));
    EXPECT_EQ(common::CONVERTE_TEXTO_DATA(QStringLiteral("15/03/2024")), d(15, 3, 2024));
    EXPECT_EQ(common::CONVERTE_TEXTO_DATA(QStringLiteral("5/3/2024")), d(5, 3, 2024));
    // Text that gives no real date yields 30/12/1899, not an invalid QDate, so a caller has to
    // compare with that date to notice the failure.
    for (const char* bad : { "", "abc", "31022024", "31/02/2024", "1503202", "15-03-2024x" })
        EXPECT_EQ(common::CONVERTE_TEXTO_DATA(QString::fromLatin1(bad)), d(30, 12, 1899)) << bad;

    EXPECT_EQ(common::RETORNA_DIA_SEMANA(d(1, 1, 2024)), QStringLiteral("Segunda-Feira"));
    EXPECT_EQ(common::RETORNA_DIA_SEMANA(d(7, 1, 2024)), QStringLiteral("Domingo"));
    EXPECT_EQ(common::RETORNA_DIA_SEMANA(d(6, 1, 2024)), QStringLiteral("Sábado"));
    EXPECT_EQ(common::RETORNA_DIA_SEMANA(d(2, 1, 2024)), QStringLiteral("Terça-Feira"));
}

struct WorkingDayCase {
    QDate start;
    // One less than the working days to step: 0 asks for the next working day and 4 for the fifth
    // one.
    int days;
    QDate expected;
    const char* why;
};

TEST(WorkingDays, StepsLandOnWorkingDaysOnly)
{
    common::HolidayCalendar calendar;
    // Thursday 20/06/2024 and Friday 21/06/2024 are register holidays here.
    calendar.assign(2024, { d(20, 6, 2000), d(21, 6, 2000), d(15, 11, 2000) });
    // The start day is not counted, whatever kind of day it is. From Wednesday 13/11/2024 with 1,
    // the first step lands on Thursday 14; Friday 15 is a register holiday and the weekend
    // follows, so the second lands on Monday 18.
    const WorkingDayCase cases[] = {
        { d(3, 6, 2024), 0, d(4, 6, 2024), "Monday, one step" },
        { d(7, 6, 2024), 0, d(10, 6, 2024), "Friday steps over the weekend" },
        { d(8, 6, 2024), 0, d(10, 6, 2024), "from a Saturday" },
        { d(9, 6, 2024), 0, d(10, 6, 2024), "from a Sunday" },
        { d(3, 6, 2024), 4, d(10, 6, 2024), "five steps from Monday end on the next Monday" },
        { d(19, 6, 2024), 0, d(24, 6, 2024), "Thursday and Friday holidays, then the weekend" },
        { d(20, 6, 2024), 0, d(24, 6, 2024), "starting on a holiday" },
        { d(16, 2, 2024), 0, d(19, 2, 2024), "Carnival 2024's dates do not count in other weeks" },
        { d(9, 2, 2024), 0, d(14, 2, 2024), "Carnival Monday and Tuesday 2024 skipped" },
        { d(28, 2, 2025), 0, d(5, 3, 2025), "Carnival 2025 skipped in 2025" },
        { d(14, 11, 2025), 0, d(17, 11, 2025), "a fixed holiday on a Saturday changes nothing" },
        { d(13, 11, 2024), 1, d(18, 11, 2024), "a fixed holiday on a Friday" },
    };
    for (const WorkingDayCase& c : cases)
        EXPECT_EQ(common::SOMA_DIAS_UTEIS(c.start, c.days, calendar), c.expected) << c.why;
}

TEST(WorkingDays, TextFormAndNegativeCounts)
{
    // None of the calls below passes a calendar, so the shared one is filled here, with feasts and
    // no register dates.
    common::holidayCalendar().assign(2024, {});
    EXPECT_EQ(common::SOMA_DIAS_UTEIS(QStringLiteral("03/06/2024"), 0), QStringLiteral("04/06/2024"));
    // A negative count hands the input back before the text is read as a date, so even "not a
    // date" passes. With 0 the text is read, and an impossible date throws.
    EXPECT_EQ(common::SOMA_DIAS_UTEIS(QStringLiteral("not a date"), -1), QStringLiteral("not a date"));
    EXPECT_EQ(common::SOMA_DIAS_UTEIS(d(3, 6, 2024), -5), d(3, 6, 2024));
    EXPECT_THROW(static_cast<void>(common::SOMA_DIAS_UTEIS(QStringLiteral("31/02/2024"), 0)), std::invalid_argument);
}

TEST(WorkingDays, ACalendarWithoutWorkingDaysFailsInsteadOfHanging)
{
    common::HolidayCalendar calendar;
    std::vector<QDate> everyDay;
    // A leap year gives all 366 pairs of day and month, and since register dates count in every
    // year, no working day is left to find.
    for (QDate date = d(1, 1, 2000); date.year() == 2000; date = date.addDays(1))
        everyDay.push_back(date);
    calendar.assign(2024, everyDay);
    EXPECT_THROW(static_cast<void>(common::SOMA_DIAS_UTEIS(d(3, 6, 2024), 0, calendar)), std::runtime_error);
}

} // namespace
