#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// Dates and times as the user types and reads them, independent of the locale.
namespace platform {

// Exactly "dd/mm/yyyy" (blanks around it ignored); a day the calendar does
// not have, such as 31/02/2024 or 29/02/2023, gives nullopt.
[[nodiscard]] std::optional<QDate> parseDate(QStringView text);

// "dd/mm/yyyy"; an invalid date gives the empty text.
[[nodiscard]] QString formatDate(const QDate& date);

// "HH:mm:ss"; an invalid time gives the empty text.
[[nodiscard]] QString formatTime(const QTime& time);

} // namespace platform
