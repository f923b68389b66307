/*
 * Answers whether a date is a holiday from one calendar shared by the program, and turns text into
 * dates and dates into weekday names. CARREGA_FERIADOS fills that calendar from the database, and
 * later questions read it through holidayCalendar(). Register dates become day-and-month keys,
 * while movable feasts are worked out from Easter at each question, so the answer does not depend
 * on the reference year.
 */
#include "common/Holidays.h"

#include "common/Calendar.h"
#include "platform/data/Database.h"

#include <QRegularExpression>

#include <algorithm>

namespace common {

namespace {

// Drops the year, so 25 December of any year gives 1225.
int dayMonthKey(const QDate& date)
{
    return date.month() * 100 + date.day();
}

} // namespace

std::array<QDate, 5> movableFeasts(int year)
{
    const QDate easter = DATA_PASCOA(year);
    // Easter on 31/03/2024 gives 12/02, 13/02, 29/03, 31/03 and 30/05.
    return { easter.addDays(-48), easter.addDays(-47), easter.addDays(-2), easter, easter.addDays(60) };
}

void HolidayCalendar::load(platform::Database& db, int referenceYear)
{
    std::vector<QDate> dates;
    platform::Query query
        = db.select(QStringLiteral("SELECT Data_Feriado FROM FERIADOS WHERE EXCLUIDO = ? ORDER BY Data_Feriado"), { false });
    while (query.next()) {
        const QDate date = query.date(QStringLiteral("Data_Feriado"));
        if (date.isValid())
            dates.push_back(date);
    }
    // Reached only once the rows are read, so an exception above leaves the old calendar
    // untouched.
    assign(referenceYear, dates);
}

void HolidayCalendar::assign(int referenceYear, const std::vector<QDate>& registerDates)
{
    const auto feasts = movableFeasts(referenceYear);
    std::vector<QDate> entries(feasts.begin(), feasts.end());
    std::vector<int> fixed;
    for (const QDate& date : registerDates) {
        if (!date.isValid())
            continue;
        entries.push_back(date);
        fixed.push_back(dayMonthKey(date));
    }
    // isHoliday searches these keys by bisection. The register is ordered by full date, which is
    // not day-and-month order when the years differ.
    std::sort(fixed.begin(), fixed.end());
    m_entries = std::move(entries);
    m_fixedDayMonth = std::move(fixed);
    m_loaded = true;
}

bool HolidayCalendar::isHoliday(const QDate& date) const
{
    if (!date.isValid())
        return false;
    if (std::binary_search(m_fixedDayMonth.begin(), m_fixedDayMonth.end(), dayMonthKey(date)))
        return true;
    const auto feasts = movableFeasts(date.year());
    return std::find(feasts.begin(), feasts.end(), date) != feasts.end();
}

HolidayCalendar& holidayCalendar()
{
    static HolidayCalendar calendar;
    return calendar;
}

void CARREGA_FERIADOS(platform::Database& db)
{
    holidayCalendar().load(db, db.currentDate().year());
}

bool VERIFICA_FERIADO(const QDate& date)
{
    return holidayCalendar().isHoliday(date);
}

// Refers to the shared calendar's own list: the next load replaces it and invalidates iterators
// held on it.
const std::vector<QDate>& ARRAY_FERIADOS()
{
    return holidayCalendar().entries();
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

QDate CONVERTE_TEXTO_DATA(const QString& text)
{
    // "15032024", or a day-first text with slashes whose day and month may have one digit.
    static const QRegularExpression eightDigits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = eightDigits.match(trimmed);
    if (!match.hasMatch())
        match = slashed.match(trimmed);
    if (!match.hasMatch())
        return zeroDate();
    // "31/02/2024" fits the pattern but is no real date, hence the validity check.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    return date.isValid() ? date : zeroDate();
}

QString RETORNA_DIA_SEMANA(const QDate& date)
{
    switch (date.dayOfWeek()) {
    case Qt::Sunday:
        return QStringLiteral("Domingo");
    case Qt::Monday:
        return QStringLiteral("Segunda-Feira");
    case Qt::Tuesday:
        return QStringLiteral("Terça-Feira");
    case Qt::Wednesday:
        return QStringLiteral("Quarta-Feira");
    case Qt::Thursday:
        return QStringLiteral("Quinta-Feira");
    case Qt::Friday:
        return QStringLiteral("Sexta-Feira");
    case Qt::Saturday:
        return QStringLiteral("Sábado");
    // An invalid date has day of week 0 and gives an empty text.
    default:
        return {};
    }
}

} // namespace common
