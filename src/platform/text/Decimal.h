#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <optional>

namespace platform {

// How a value is brought to fewer decimal places.
enum class RoundingMode {
    HalfAwayFromZero, // 2,345 -> 2,35; -2,345 -> -2,35 (the rule for masks and files)
    HalfEven,         // 2,345 -> 2,34; 2,355 -> 2,36
    TowardZero,       // drops the extra places
};

// Exact decimal number for money, quantities, rates and prices: a 128-bit
// integer mantissa times 10^-scale, scale 0..18. Never built from a double
// directly, so values typed or stored as 0,1 stay exactly 0,1. Arithmetic that
// leaves the 128-bit range throws std::overflow_error instead of wrapping.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    Decimal() = default;

    [[nodiscard]] static Decimal fromInt(qint64 value);
    [[nodiscard]] static Decimal fromCents(qint64 cents);
    // mantissa x 10^-scale; throws std::invalid_argument for a scale outside 0..18.
    [[nodiscard]] static Decimal fromUnscaled(qint64 mantissa, int scale);

    // Machine text as the databases render numbers: "-1234.5", "12", "1e-05",
    // "1.5E+3". More than 18 places are rounded half away from zero.
    [[nodiscard]] static std::optional<Decimal> fromSql(QStringView text);
    // A value read from a database column or a setting; null gives nullopt.
    [[nodiscard]] static std::optional<Decimal> fromVariant(const QVariant& value);

    // Plain machine text with "." and every place of the scale: "-0.30".
    [[nodiscard]] QString toSql() const;

    [[nodiscard]] int scale() const { return m_scale; }
    [[nodiscard]] bool isZero() const { return m_mantissa == 0; }
    [[nodiscard]] bool isNegative() const { return m_mantissa < 0; }
    [[nodiscard]] Decimal abs() const;

    // The value at exactly `places` places (more places only append zeros).
    [[nodiscard]] Decimal rounded(int places,
                                  RoundingMode mode = RoundingMode::HalfAwayFromZero) const;
    [[nodiscard]] Decimal withScale(int scale) const;
    // this / by at `scale` places; throws std::domain_error when `by` is zero.
    [[nodiscard]] Decimal divided(const Decimal& by, int scale,
                                  RoundingMode mode = RoundingMode::HalfAwayFromZero) const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    // Scale of the product is the sum of the scales, rounded down to 18 at most.
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    // Values compare regardless of scale: 0.30 == 0.3.
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    Decimal(__int128 mantissa, int scale) : m_mantissa(mantissa), m_scale(scale) {}

    __int128 m_mantissa = 0;
    int m_scale = 0;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Decimal)
