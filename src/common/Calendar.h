#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Date arithmetic shared by the windows: month ends, Easter, the daylight-saving season and
// working days. No database; the working-day steps ask the holiday calendar.
namespace common {

class HolidayCalendar;

// The last day of the date's month (31/12/9999 stays itself).
[[nodiscard]] QDate ULTIMO_DIA_MES(const QDate& date);
// The same, keeping the time of day.
[[nodiscard]] QDateTime ULTIMO_DIA_MES(const QDateTime& dateTime);

// Easter Sunday of a Gregorian year (anonymous algorithm); 2019 gives 21/04/2019.
[[nodiscard]] QDate DATA_PASCOA(int year);
// Carnival Sunday: the Easter date minus 49 days.
[[nodiscard]] QDate DOMINGO_CARNAVAL(const QDate& easter);

// First day of the daylight-saving season starting in the year: the third Sunday of
// October (4 November in 2018).
[[nodiscard]] QDate INICIO_HORARIO_VERAO(int year);
// Last day of that season: the third Sunday of February of the next year, the fourth when
// the third is Carnival Sunday.
[[nodiscard]] QDate FIM_HORARIO_VERAO(int year);
// Always false: Brazil keeps no daylight saving, and the NF-e files carry "-03:00".
[[nodiscard]] bool EM_HORARIO_VERAO(const QDate& date);

// Moves the start forward by days + 1 steps, each step landing on the next working day:
// not a Saturday, not a Sunday, not a holiday of the calendar. A negative count returns
// the start unchanged.
[[nodiscard]] QDate SOMA_DIAS_UTEIS(const QDate& start, int days, const HolidayCalendar& calendar);
// The same with the program's holiday calendar.
[[nodiscard]] QDate SOMA_DIAS_UTEIS(const QDate& start, int days);
// The same on "dd/mm/yyyy" texts. A negative count returns the text unchanged; otherwise a
// text that is no date throws std::invalid_argument.
[[nodiscard]] QString SOMA_DIAS_UTEIS(const QString& startText, int days);

} // namespace common
