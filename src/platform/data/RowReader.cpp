#include "platform/data/RowReader.h"

#include "platform/data/SqlValues.h"

namespace platform {

qint64 RowReader::int64At(int index) const
{
    return sqlvalues::int64Of(valueAt(index));
}

bool RowReader::flagAt(int index) const
{
    const QVariant v = valueAt(index);
    return !v.isNull() && v.toBool();
}

Decimal RowReader::decimalAt(int index) const
{
    return sqlvalues::decimalOf(valueAt(index), -1).value_or(Decimal());
}

QDate RowReader::dateAt(int index) const
{
    return sqlvalues::dateOf(valueAt(index));
}

QTime RowReader::timeAt(int index) const
{
    const QVariant v = valueAt(index);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    const QString s = v.toString();
    return QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
}

} // namespace platform
