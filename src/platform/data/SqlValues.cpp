/*
 * Turns values between the forms the engines use and the program's own, as free functions that
 * share no state. Decimals enter through decimalOf, which sends doubles to decimalFromDouble and
 * leaves other kinds to Decimal. A value that cannot be read comes back as nothing, zero or an
 * invalid date, so callers test the result.
 */
#include "platform/data/SqlValues.h"

#include <QDateTime>
#include <QStringDecoder>

#include <cmath>

namespace platform::sqlvalues {

bool isNullValue(const QVariant& value)
{
    // In Qt 6 a QVariant holding a null QString is not itself null, so the contained value is
    // asked below. An empty text that is not null stays a value.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDate:
        return !static_cast<const QDate*>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(value.constData())->isValid();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(value.constData())->isValid();
    default:
        return false;
    }
}

qint64 int64Of(const QVariant& value)
{
    return value.isNull() ? 0 : value.toLongLong();
}

std::optional<Decimal> decimalFromDouble(double value, int scale)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The scale indexes powers, whose last entry is 1e18, so kMaxScale must not pass 18. For
    // example, 1.15 at scale 2 gives 114.99999999999999, rounded to 115 and read as 1.15.
    if (scale >= 0 && scale <= Decimal::kMaxScale) {
        static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
            1e15, 1e16, 1e17, 1e18};
        const double scaled = value * powers[scale];
        // Below 2^51 the stored double and the product are both off by less than 0.5 units
        // of the last place, so rounding gives the digits that were written.
        if (std::fabs(scaled) < 2251799813685248.0)
            return Decimal::fromUnscaled(std::llround(scaled), scale);
    }
    return Decimal::fromVariant(QVariant(value));
}

std::optional<Decimal> decimalOf(const QVariant& value, int scale)
{
    if (value.typeId() == QMetaType::Double && !value.isNull())
        return decimalFromDouble(value.toDouble(), scale);
    return Decimal::fromVariant(value);
}

QDate isoDate(QStringView text)
{
    // The length is tested first, so text[10] is read only where it exists.
    if (text.size() < 10 || (text.size() > 10 && text[10] != u'T' && text[10] != u' '))
        return {};
    return QDate::fromString(text.left(10).toString(), Qt::ISODate);
}

QString textFromUtf8(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    // ConvertInitialBom makes the decoder keep the leading mark as a character.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QDate dateOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

} // namespace platform::sqlvalues
