#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// Dates and times as the user types and reads them, independent of the locale.
namespace platform {

// The first day a user may type: a year before it is a typing slip ("01/01/0024"), which
// neither engine would keep alike.
inline constexpr int kFirstTypedYear = 1900;

// Exactly "dd/mm/yyyy" (blanks around it ignored); a day the calendar does
// not have, such as 31/02/2024 or 29/02/2023, or a day before 01/01/1900, gives nullopt.
[[nodiscard]] std::optional<QDate> parseDate(QStringView text);
// The same without the first typed year, to tell a day before it from a text that is no date.
[[nodiscard]] std::optional<QDate> parseCalendarDate(QStringView text);

// "dd/mm/yyyy"; an invalid date gives the empty text.
[[nodiscard]] QString formatDate(const QDate& date);

// "HH:mm:ss"; an invalid time gives the empty text.
[[nodiscard]] QString formatTime(const QTime& time);

} // namespace platform
