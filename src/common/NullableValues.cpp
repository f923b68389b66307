#include "common/NullableValues.h"

#include "platform/text/DateText.h"

namespace common {

// Typed nulls, so that every driver binds them to the column's type.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant decimalOrNull(const std::optional<platform::Decimal>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant(QMetaType::fromType<QString>());
}

QVariant dateOrNull(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

QString textOrEmpty(const platform::RowReader& row, const QString& column)
{
    return row.isNull(column) ? QString() : row.text(column);
}

QString dateTextOrEmpty(const platform::RowReader& row, const QString& column)
{
    return platform::formatDate(row.date(column)); // a null date reads as invalid, shown empty
}

} // namespace common
