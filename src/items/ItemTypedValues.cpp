#include "items/ItemTypedValues.h"

#include "platform/text/NumberFormat.h"

namespace items {

namespace {

std::optional<QVariant> number(const QString& text, const QVariant& whenEmpty)
{
    if (text.isEmpty())
        return whenEmpty;
    const auto value = platform::parseNumber(text);
    if (!value)
        return std::nullopt;
    return QVariant::fromValue(*value);
}

} // namespace

std::optional<QVariant> numberOrNull(const QString& text)
{
    return number(text, QVariant());
}

std::optional<QVariant> numberOrZero(const QString& text)
{
    return number(text, QVariant::fromValue(platform::Decimal::fromInt(0)));
}

std::optional<QVariant> wholeOrNull(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(value);
}

} // namespace items
