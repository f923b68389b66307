#pragma once

#include "platform/data/RowReader.h"

#include <QString>

// Column values of the invoice rows as the NF-e text fields take them. A Null column gives
// the empty field (or the start value the record names); a failed read is never passed over:
// it is a database error and stops the run.
namespace nfe_text {

// The column as text; Null gives the empty text.
[[nodiscard]] QString textOf(const platform::RowReader& row, const QString& column);
// The first n characters of the column's text as the file writes it (firstChars).
[[nodiscard]] QString firstOf(const platform::RowReader& row, const QString& column, int n);
// The key in an identifier column; Null gives 0.
[[nodiscard]] qint64 idOf(const platform::RowReader& row, const QString& column);

// FORMATA_VALOR_2 of the column; Null gives `whenNull`.
[[nodiscard]] QString money(const platform::RowReader& row, const QString& column, const QString& whenNull = {});
// FORMATA_VALOR_2 of the column, empty when it is Null or 0.
[[nodiscard]] QString moneyUnlessZero(const platform::RowReader& row, const QString& column);
// FORMATA_VALOR_2 of the column when it is above 0, else empty.
[[nodiscard]] QString moneyWhenPositive(const platform::RowReader& row, const QString& column);
// FORMATA_VALOR_3 and _4 of the column; Null gives `whenNull`.
[[nodiscard]] QString threePlaces(const platform::RowReader& row, const QString& column, const QString& whenNull = {});
[[nodiscard]] QString fourPlaces(const platform::RowReader& row, const QString& column);
// FORMATA_DATA_NFE of a date column; Null gives the empty text.
[[nodiscard]] QString dateOf(const platform::RowReader& row, const QString& column);

// Whether a formatted amount denotes a value above 0; the empty text counts as 0.
[[nodiscard]] bool isPositive(const QString& formatted);
// Whether a formatted amount denotes exactly 0; the empty text counts as 0.
[[nodiscard]] bool isZero(const QString& formatted);

// Trailing blanks removed.
[[nodiscard]] QString rightTrimmed(const QString& text);
// The digits of a text alone (postcodes).
[[nodiscard]] QString digitsOf(const QString& text);
// A telephone as the file takes it: cleaned, then every blank removed.
[[nodiscard]] QString phoneOf(const QString& stored);

} // namespace nfe_text
