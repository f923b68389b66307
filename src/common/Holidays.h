#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace platform {
class Database;
}

// The holiday calendar of the running program: the fixed holidays of the
// FERIADOS register (only day and month count) plus the movable feasts, which
// are always those of the year of the date being asked about.
namespace common {

// Carnival Monday and Tuesday, Good Friday, Easter Sunday and Corpus Christi.
[[nodiscard]] std::array<QDate, 5> movableFeasts(int year);

class HolidayCalendar {
public:
    // Replaces the whole calendar with the live rows of FERIADOS; the movable
    // feasts listed first are those of referenceYear. Throws DatabaseError and
    // then keeps what it held.
    void load(platform::Database& db, int referenceYear);
    // Replaces the whole calendar with these register dates (only day and month count).
    void assign(int referenceYear, const std::vector<QDate>& registerDates);
    // True when the date's day and month are a register holiday, or the date
    // is a movable feast of its own year. Before any load only the movable
    // feasts count.
    [[nodiscard]] bool isHoliday(const QDate& date) const;
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    // The five movable feasts of the reference year, then the register dates.
    [[nodiscard]] const std::vector<QDate>& entries() const { return m_entries; }

private:
    std::vector<QDate> m_entries;
    std::vector<int> m_fixedDayMonth; // month * 100 + day
    bool m_loaded = false;
};

// The program's calendar, read by the working-day arithmetic.
HolidayCalendar& holidayCalendar();

// Rebuilds the program's calendar from FERIADOS (main window load, and after
// each save in the holiday register). The reference year is that of the
// server's date.
void CARREGA_FERIADOS(platform::Database& db);
// Whether the date is a holiday of the program's calendar.
[[nodiscard]] bool VERIFICA_FERIADO(const QDate& date);
// The calendar as loaded: five movable feasts of the server's year, then the
// register's dates (year 2000).
[[nodiscard]] const std::vector<QDate>& ARRAY_FERIADOS();
// The zero date, result of a text that forms no date: 30/12/1899.
[[nodiscard]] QDate zeroDate();
// "DDMMYYYY" or a day-first date text ("15/03/2024") as a date; the zero date
// when the text forms no valid date.
[[nodiscard]] QDate CONVERTE_TEXTO_DATA(const QString& text);
// "Domingo", "Segunda-Feira" ... "Sábado".
[[nodiscard]] QString RETORNA_DIA_SEMANA(const QDate& date);

} // namespace common
