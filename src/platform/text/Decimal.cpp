/*
 * Does exact decimal arithmetic on a signed 128-bit mantissa and a scale, the value being mantissa
 * x 10^-scale. Texts and variants are read into that form, operators bring both sides to one
 * scale, and toSql writes the digits back. Digits are lost only when a scale is lowered, a
 * quotient does not come out even, or a text has more than 18 places. Arithmetic that leaves 128
 * bits throws overflow_error, which fromSql turns into nullopt; comparison decides such cases
 * without throwing.
 */
#include "platform/text/Decimal.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

namespace platform {

namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;

// |value| without overflow, also for the most negative mantissa.
UInt128 magnitudeOf(Int128 value)
{
    return value < 0 ? UInt128(0) - UInt128(value) : UInt128(value);
}

// 10^0 .. 10^38: every power that fits a signed 128-bit integer.
constexpr std::array<Int128, 39> makePowers()
{
    std::array<Int128, 39> powers{};
    Int128 value = 1;
    for (auto& power : powers) {
        power = value;
        // The last step is skipped because 10^39 does not fit, and an overflow would stop this
        // constexpr from compiling.
        if (&power != &powers.back())
            value *= 10;
    }
    return powers;
}

constexpr auto kPowers = makePowers();

// Guards the scales that callers pass in; withScale reaches it through rounded.
void checkScale(int scale)
{
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw std::invalid_argument("decimal scale outside 0..18");
}

Int128 checkedMul(Int128 a, Int128 b)
{
    Int128 result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        throw std::overflow_error("decimal overflow");
    return result;
}

Int128 checkedAdd(Int128 a, Int128 b)
{
    Int128 result = 0;
    if (__builtin_add_overflow(a, b, &result))
        throw std::overflow_error("decimal overflow");
    return result;
}

Int128 checkedSub(Int128 a, Int128 b)
{
    Int128 result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throw std::overflow_error("decimal overflow");
    return result;
}

// Zero is answered first because it fits at any scale. Any other mantissa times 10^39 or more is
// beyond 128 bits, so the table's end is an overflow and not a bad index.
Int128 scaleUp(Int128 mantissa, int places)
{
    if (mantissa == 0)
        return 0;
    if (places >= static_cast<int>(kPowers.size()))
        throw std::overflow_error("decimal overflow");
    return checkedMul(mantissa, kPowers[places]);
}

// numerator / denominator as an integer, rounded by `mode`; denominator != 0.
Int128 divideRounded(Int128 numerator, Int128 denominator, RoundingMode mode)
{
    // The most negative value divided by -1 does not fit and would be undefined behaviour; the
    // checked subtraction throws instead.
    if (denominator == -1)
        return checkedSub(0, numerator);
    const Int128 quotient = numerator / denominator;
    const Int128 remainder = numerator % denominator;
    if (remainder == 0 || mode == RoundingMode::TowardZero)
        return quotient;
    const UInt128 absRemainder = magnitudeOf(remainder);
    // Written as a difference so that 2 x remainder can never overflow.
    const UInt128 rest = magnitudeOf(denominator) - absRemainder;
    bool awayFromZero = absRemainder > rest;
    // An exact half. -5 / 2 has quotient -2 and remainder 1 against rest 1: HalfAwayFromZero gives
    // -3, the remaining mode keeps the even -2. For -7 / 2 both give -4, as -3 is odd.
    if (absRemainder == rest)
        awayFromZero = mode == RoundingMode::HalfAwayFromZero || quotient % 2 != 0;
    if (!awayFromZero)
        return quotient;
    // Taken from the operands, since the quotient may be 0 and carry no sign: -2 / 3 rounds to -1.
    const bool negative = (numerator < 0) != (denominator < 0);
    return negative ? quotient - 1 : quotient + 1;
}

// Brings a mantissa from scale `from` down to scale `to` (to < from).
Int128 scaleDown(Int128 mantissa, int from, int to, RoundingMode mode)
{
    const int places = from - to;
    // The largest mantissa is about 1.7 x 10^38, less than a fifth of 10^39, so the result rounds
    // to 0.
    if (places >= static_cast<int>(kPowers.size()))
        return 0;
    return divideRounded(mantissa, kPowers[places], mode);
}

} // namespace

Decimal Decimal::fromInt(qint64 value)
{
    return Decimal(value, 0);
}

// 12345 cents are 123.45.
Decimal Decimal::fromCents(qint64 cents)
{
    return Decimal(cents, 2);
}

Decimal Decimal::fromUnscaled(qint64 mantissa, int scale)
{
    checkScale(scale);
    return Decimal(mantissa, scale);
}

// Accepts an optional sign, digits with an optional point, and an optional exponent, with nothing
// after them. "5." and ".5" are numbers; an empty text, "." or a value too large for the mantissa
// gives nullopt.
std::optional<Decimal> Decimal::fromSql(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    qsizetype pos = 0;
    const auto atDigit = [&] {
        return pos < trimmed.size() && trimmed[pos] >= u'0' && trimmed[pos] <= u'9';
    };

    bool negative = false;
    if (pos < trimmed.size() && (trimmed[pos] == u'-' || trimmed[pos] == u'+'))
        negative = trimmed[pos++] == u'-';

    // The digits stand in the text as they are, the point between them: read where they stand.
    const qsizetype wholeStart = pos;
    while (atDigit())
        ++pos;
    const qsizetype wholeDigits = pos - wholeStart;
    qsizetype fractionStart = pos;
    qsizetype fractionDigits = 0;
    if (pos < trimmed.size() && trimmed[pos] == u'.') {
        fractionStart = ++pos;
        while (atDigit())
            ++pos;
        fractionDigits = pos - fractionStart;
    }
    const qsizetype digitCount = wholeDigits + fractionDigits;
    // Counts the digits across the point: in "12.34" digit 2 is the 3.
    const auto digit = [&](qsizetype i) {
        return static_cast<int>((i < wholeDigits ? trimmed[wholeStart + i] : trimmed[fractionStart + i - wholeDigits]).unicode() - u'0');
    };
    if (digitCount == 0)
        return std::nullopt;
    // The first `count` digits as one number: up to 18 of them always fit in 64 bits.
    const auto leading = [&](qsizetype count) {
        // A count of zero or less gives 0, which the rounding below relies on when every digit is
        // dropped.
        if (count <= 18) {
            qint64 small = 0;
            for (qsizetype i = 0; i < count; ++i)
                small = small * 10 + digit(i);
            return Int128(small);
        }
        Int128 mantissa = 0;
        for (qsizetype i = 0; i < count; ++i)
            mantissa = checkedAdd(checkedMul(mantissa, 10), digit(i));
        return mantissa;
    };

    qsizetype exponent = 0;
    if (pos < trimmed.size() && (trimmed[pos] == u'e' || trimmed[pos] == u'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < trimmed.size() && (trimmed[pos] == u'-' || trimmed[pos] == u'+'))
            negativeExponent = trimmed[pos++] == u'-';
        if (!atDigit())
            return std::nullopt;
        while (atDigit()) {
            exponent = exponent * 10 + trimmed[pos++].digitValue();
            // Stops a long run of exponent digits before the number itself can overflow.
            if (exponent > 100000)
                return std::nullopt;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != trimmed.size())
        return std::nullopt;

    // value = digits x 10^-places
    const qsizetype places = fractionDigits - exponent;
    try {
        // "1.5e3" has one fraction digit and exponent 3, so places is -2 and 15 becomes 1500 at
        // scale 0. "12.5e-1" has places 2 and is 125 at scale 2.
        if (places <= 0) {
            Int128 mantissa = leading(digitCount);
            // 99 lies beyond the table of powers, so a huge exponent gives nullopt through the
            // overflow, yet "0e500" is still 0. The limit also keeps the cast within int.
            mantissa = scaleUp(mantissa, static_cast<int>(std::min<qsizetype>(-places, 99)));
            return Decimal(negative ? -mantissa : mantissa, 0);
        }
        // Beyond 18 places the first digit dropped decides the rounding.
        const qsizetype dropped = std::max<qsizetype>(places - kMaxScale, 0);
        const qsizetype kept = digitCount - dropped;
        Int128 mantissa = leading(kept);
        // A half goes away from zero, as the sign is applied afterwards. "5e-19" keeps no digit
        // and rounds up to 10^-18; for "5e-20" kept is -1, there is no digit to look at, and the
        // result is 0.
        if (dropped > 0 && kept >= 0 && kept < digitCount && digit(kept) >= 5)
            mantissa = checkedAdd(mantissa, 1);
        const int scale = static_cast<int>(places - dropped);
        return Decimal(negative ? -mantissa : mantissa, scale);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

std::optional<Decimal> Decimal::fromVariant(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return fromInt(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        // Built directly, because values above the qint64 range would not pass through fromInt.
        return Decimal(Int128(value.toULongLong()), 0);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!qIsFinite(number))
            return std::nullopt;
        // The shortest text that reads back as the same double is what was stored.
        return fromSql(QString::number(number, 'g', QLocale::FloatingPointShortest));
    }
    case QMetaType::QString:
        return fromSql(value.toString());
    case QMetaType::QByteArray:
        return fromSql(QString::fromLatin1(value.toByteArray()));
    default:
        // The id of a registered type is known only at run time, so it cannot be a case label.
        // Types not listed, bool among them, give nullopt.
        if (value.typeId() == qMetaTypeId<Decimal>())
            return value.value<Decimal>();
        return std::nullopt;
    }
}

QString Decimal::toSql() const
{
    // Written backwards into one buffer (39 digits at most, the point, the sign), so a value
    // costs one allocation; at least one digit before the point.
    char16_t buffer[48];
    char16_t* const end = buffer + std::size(buffer);
    char16_t* at = end;
    UInt128 magnitude = magnitudeOf(m_mantissa);
    // Runs for at least scale + 1 digits, which supplies the zeros around the point: mantissa 5 at
    // scale 2 is written 5, 0, point, 0 and reads "0.05". Trailing zeros stay, so 1.50 is "1.50".
    for (int count = 0; count <= m_scale || magnitude != 0; ++count) {
        if (m_scale > 0 && count == m_scale)
            *--at = u'.';
        if (magnitude >> 64 == 0) {
            // 64-bit division: the 128-bit one is a library call.
            const quint64 small = static_cast<quint64>(magnitude);
            *--at = static_cast<char16_t>(u'0' + small % 10);
            magnitude = small / 10;
        } else {
            *--at = static_cast<char16_t>(u'0' + static_cast<unsigned>(magnitude % 10));
            magnitude /= 10;
        }
    }
    if (m_mantissa < 0)
        *--at = u'-';
    return QString(reinterpret_cast<const QChar*>(at), end - at);
}

// Throws overflow_error for the most negative mantissa, whose opposite does not fit.
Decimal Decimal::abs() const
{
    return m_mantissa < 0 ? -*this : *this;
}

Decimal Decimal::rounded(int places, RoundingMode mode) const
{
    checkScale(places);
    // More places only append zeros, so the mode plays no part, though the larger mantissa may
    // overflow. With fewer, 2.345 to two places is a tie: 2.35 away from zero, 2.34 to even.
    if (places >= m_scale)
        return Decimal(scaleUp(m_mantissa, places - m_scale), places);
    return Decimal(scaleDown(m_mantissa, m_scale, places, mode), places);
}

Decimal Decimal::withScale(int scale) const
{
    return rounded(scale, RoundingMode::HalfAwayFromZero);
}

Decimal Decimal::divided(const Decimal& by, int scale, RoundingMode mode) const
{
    checkScale(scale);
    if (by.m_mantissa == 0)
        throw std::domain_error("decimal division by zero");
    // (a x 10^-sa) / (b x 10^-sb) at scale s = a x 10^(s + sb - sa) / b
    const int power = scale + by.m_scale - m_scale;
    Int128 numerator = m_mantissa;
    Int128 denominator = by.m_mantissa;
    // Scaling comes before the single division, so the result is rounded once. 1.00 / 3 at scale 2
    // has power 0 and gives 100 / 3 = 33, or 0.33. 1.2345 / 2 at scale 1 has power -3 and gives
    // 12345 / 2000 = 6, or 0.6.
    if (power >= 0)
        numerator = scaleUp(numerator, power);
    else
        denominator = scaleUp(denominator, -power);
    return Decimal(divideRounded(numerator, denominator, mode), scale);
}

Decimal Decimal::operator-() const
{
    return Decimal(checkedSub(0, m_mantissa), m_scale);
}

// The result keeps the larger scale and is exact: 1.5 + 0.25 is 150 + 25 at scale 2, or 1.75.
Decimal operator+(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    return Decimal(checkedAdd(scaleUp(a.m_mantissa, scale - a.m_scale),
                              scaleUp(b.m_mantissa, scale - b.m_scale)),
                   scale);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    return Decimal(checkedSub(scaleUp(a.m_mantissa, scale - a.m_scale),
                              scaleUp(b.m_mantissa, scale - b.m_scale)),
                   scale);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    const int scale = a.m_scale + b.m_scale;
    // The full product must fit in 128 bits, even when places are then rounded away.
    const Int128 product = checkedMul(a.m_mantissa, b.m_mantissa);
    if (scale <= Decimal::kMaxScale)
        return Decimal(product, scale);
    return Decimal(scaleDown(product, scale, Decimal::kMaxScale, RoundingMode::HalfAwayFromZero),
                   Decimal::kMaxScale);
}

// Equal by value and not by scale: 1.50 equals 1.5.
bool operator==(const Decimal& a, const Decimal& b)
{
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    // Bring the smaller scale up; when that leaves 128 bits the scaled value
    // is larger in magnitude than the other, so its sign decides.
    const bool aUp = a.m_scale < b.m_scale;
    const Decimal& low = aUp ? a : b;
    const Decimal& high = aUp ? b : a;
    Int128 lifted = 0;
    const int places = high.m_scale - low.m_scale;
    std::strong_ordering lowVersusHigh = std::strong_ordering::equal;
    // A zero never overflows, so the sign of the lifted side is enough to decide.
    if (__builtin_mul_overflow(low.m_mantissa, kPowers[places], &lifted))
        lowVersusHigh = low.m_mantissa < 0 ? std::strong_ordering::less
                                           : std::strong_ordering::greater;
    else
        lowVersusHigh = lifted <=> high.m_mantissa;
    if (aUp)
        return lowVersusHigh;
    // Turns the answer round, as here b was the one lifted. For 1.25 against 1.3, 130 is greater
    // than 125, so a is less.
    return 0 <=> lowVersusHigh;
}

} // namespace platform
