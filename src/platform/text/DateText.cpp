/*
 * Reads dates typed as day, month and year, and writes dates and times back in fixed patterns.
 * parseDate adds only the lower year limit to parseCalendarDate, which checks the form, then the
 * digits, then the calendar.
 */
#include "platform/text/DateText.h"

namespace platform {

namespace {

// The value of text[from, from + count) when every character is an ASCII digit.
std::optional<int> digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    // The caller guarantees that the range lies inside the text. A sign or blank is refused like
    // any other non-digit.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<QDate> parseDate(QStringView text)
{
    const std::optional<QDate> date = parseCalendarDate(text);
    if (date && date->year() < kFirstTypedYear)
        return std::nullopt;
    return date;
}

std::optional<QDate> parseCalendarDate(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // The length comes first, as it makes every index used below valid.
    if (trimmed.size() != 10 || trimmed[2] != u'/' || trimmed[5] != u'/')
        return std::nullopt;
    const auto day = digitsAt(trimmed, 0, 2);
    const auto month = digitsAt(trimmed, 3, 2);
    const auto year = digitsAt(trimmed, 6, 4);
    if (!day || !month || !year)
        return std::nullopt;
    // QDate takes 31/02/2024 without complaint and is merely invalid.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString formatDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return date.toString(u"dd/MM/yyyy");
}

QString formatTime(const QTime& time)
{
    if (!time.isValid())
        return {};
    return time.toString(u"HH:mm:ss");
}

} // namespace platform
