#include "platform/data/RowReader.h"

namespace platform {

bool RowReader::isNull(const QString& column) const
{
    return value(column).isNull();
}

qint64 RowReader::int64(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? 0 : v.toLongLong();
}

QString RowReader::text(const QString& column) const
{
    return value(column).toString();
}

bool RowReader::flag(const QString& column) const
{
    const QVariant v = value(column);
    return !v.isNull() && v.toBool();
}

Decimal RowReader::decimal(const QString& column) const
{
    return Decimal::fromVariant(value(column)).value_or(Decimal());
}

QDate RowReader::date(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // SQLite keeps dates as ISO text.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QTime RowReader::time(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    const QString s = v.toString();
    return QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
}

QByteArray RowReader::blob(const QString& column) const
{
    return value(column).toByteArray();
}

} // namespace platform
