/*
 * Turns typed day and month texts into a date, leaving the calendar to decide whether the pair
 * exists.
 */
#include "registers/FeriadosCheck.h"

namespace registers {

namespace {

std::optional<int> smallNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    // After trimming, " 7 " and "07" both give 7, while "007" is refused.
    if (trimmed.isEmpty() || trimmed.size() > 2)
        return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<QDate> feriadoDate(const QString& dia, const QString& mes)
{
    const auto day = smallNumber(dia);
    const auto month = smallNumber(mes);
    // A sign gets through smallNumber, so "-1" is refused only here.
    if (!day || !month || !QDate::isValid(kFeriadoYear, *month, *day))
        return std::nullopt;
    return QDate(kFeriadoYear, *month, *day);
}

} // namespace registers
