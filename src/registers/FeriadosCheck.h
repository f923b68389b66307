#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace registers {

// Fixed holidays keep only day and month, in a date of the year 2000 (a leap year, so
// 29 February can be kept).
inline constexpr int kFeriadoYear = 2000;

// The day and month boxes as a date of the year 2000, or nothing when they do not form
// one (31/04, 30/02, letters, an empty box).
[[nodiscard]] std::optional<QDate> feriadoDate(const QString& dia, const QString& mes);

} // namespace registers
