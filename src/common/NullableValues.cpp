#include "common/NullableValues.h"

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

} // namespace common
