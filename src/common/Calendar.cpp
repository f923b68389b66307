/*
 * Computes calendar dates by plain arithmetic and by stepping day by day. The end of the
 * daylight-saving season depends on Easter through Carnival, and the working-day overloads all end
 * in the one that takes a holiday calendar.
 */
#include "common/Calendar.h"

#include "common/Holidays.h"
#include "platform/text/DateText.h"

#include <stdexcept>

namespace common {

namespace {

QDate firstSundayFrom(QDate date)
{
    // A date that is already a Sunday is returned as it is.
    while (date.dayOfWeek() != Qt::Sunday)
        date = date.addDays(1);
    return date;
}

bool isWorkingDay(const QDate& date, const HolidayCalendar& calendar)
{
    // Qt numbers the days from Monday 1 to Sunday 7, so this keeps Monday to Friday and asks the
    // calendar about those alone.
    return date.dayOfWeek() < Qt::Saturday && !calendar.isHoliday(date);
}

} // namespace

QDate ULTIMO_DIA_MES(const QDate& date)
{
    if (!date.isValid())
        return date;
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QDateTime ULTIMO_DIA_MES(const QDateTime& dateTime)
{
    QDateTime result = dateTime;
    result.setDate(ULTIMO_DIA_MES(dateTime.date()));
    return result;
}

QDate DATA_PASCOA(int year)
{
    // For 2019: a = 5, h = 29, l = 1 and m = 0 give n = 144; 144 / 31 is month 4 and 144 % 31 + 1
    // is day 21.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return QDate(year, n / 31, n % 31 + 1);
}

QDate DOMINGO_CARNAVAL(const QDate& easter)
{
    return easter.addDays(-49);
}

QDate INICIO_HORARIO_VERAO(int year)
{
    // The season of 2018 was moved by decree.
    if (year == 2018)
        return QDate(2018, 11, 4);
    return firstSundayFrom(QDate(year, 10, 1)).addDays(14);
}

QDate FIM_HORARIO_VERAO(int year)
{
    const QDate firstSunday = firstSundayFrom(QDate(year + 1, 2, 1));
    const QDate third = firstSunday.addDays(14);
    // For 2014, Easter of 2015 is 5 April and Carnival Sunday 15 February, which is also the third
    // Sunday, so the season ends on 22 February.
    if (third == DOMINGO_CARNAVAL(DATA_PASCOA(year + 1)))
        return firstSunday.addDays(21);
    return third;
}

bool EM_HORARIO_VERAO(const QDate& /*date*/)
{
    return false;
}

QDate SOMA_DIAS_UTEIS(const QDate& start, int days, const HolidayCalendar& calendar)
{
    // A register that marks every day of the year a holiday must not hang the program.
    constexpr int kLongestSearch = 800;
    QDate date = start;
    // The <= makes days + 1 steps: with no holidays, 0 days from a Friday gives Monday. A negative
    // count skips the loop.
    for (int step = 0; step <= days; ++step) {
        // The count restarts at each step, so the limit bounds the gap between two working days,
        // not the whole span.
        int tried = 0;
        do {
            date = date.addDays(1);
            if (++tried > kLongestSearch)
                throw std::runtime_error("SOMA_DIAS_UTEIS: no working day in the calendar");
        } while (!isWorkingDay(date, calendar));
    }
    return date;
}

QDate SOMA_DIAS_UTEIS(const QDate& start, int days)
{
    return SOMA_DIAS_UTEIS(start, days, holidayCalendar());
}

QString SOMA_DIAS_UTEIS(const QString& startText, int days)
{
    // Tested before parsing, so with a negative count even a text that is no date comes back.
    if (days < 0)
        return startText;
    const auto start = platform::parseDate(startText);
    if (!start)
        throw std::invalid_argument("SOMA_DIAS_UTEIS: start is not a date");
    return platform::formatDate(SOMA_DIAS_UTEIS(*start, days));
}

} // namespace common
