#pragma once

#include "platform/text/Decimal.h"

#include <QByteArrayView>
#include <QDate>
#include <QStringView>
#include <QVariant>

#include <optional>

// Conversions of values as the engines hand them back, shared by the result readers.
namespace platform::sqlvalues {

// Whether a value goes to the engine as NULL, as the Qt driver decides it: a null of any kind,
// a null text or bytes, and a date or time that is none.
bool isNullValue(const QVariant& value);
qint64 int64Of(const QVariant& value);
// A number read from a decimal column; `scale` is the column's declared scale, -1 when unknown.
std::optional<Decimal> decimalOf(const QVariant& value, int scale);
// SQLite keeps decimals as binary floating point: a value of at most 15 significant digits
// comes back exactly from the nearest double, at the column's scale when it is known.
std::optional<Decimal> decimalFromDouble(double value, int scale);
QDate dateOf(const QVariant& value);
// "yyyy-MM-dd", optionally followed by a time ("T..." or " ..."); an invalid date otherwise.
QDate isoDate(QStringView text);
// UTF-8 text exactly as stored: a leading U+FEFF is a character of the value, which
// QString::fromUtf8 would drop as a byte-order mark.
QString textFromUtf8(QByteArrayView bytes);

} // namespace platform::sqlvalues
