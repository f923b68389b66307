#pragma once

#include "platform/text/Decimal.h"

#include <QString>
#include <QStringView>

#include <optional>

// pt-BR screen texts and machine file texts for exact numbers. Nothing here
// reads the machine's locale: the symbols are fixed.
namespace platform {

// Shows a value through a display mask such as "###,##0.00" or
// "###,##0.00#######": in the mask ',' asks for thousands grouping, '.' is
// the decimal point, '0' a required digit and '#' an optional one. The value
// is rounded half away from zero at the mask's last place and shown with "."
// thousands and "," decimals. Text before the first and after the last
// placeholder is copied as it stands ("\x" is a literal x).
[[nodiscard]] QString formatNumber(const Decimal& value, QStringView mask);

// The named format "CURRENCY" of the old lists, fixed to pt-BR whatever the machine's
// locale: "R$ 1.234,56", "-R$ 1,00" (sign before the symbol), rounded to cents.
[[nodiscard]] QString formatCurrency(const Decimal& value);

// "Plain number text" of the old lists and boxes: decimal comma, no grouping, as many places
// as the value needs (up to nine): "2", "-2", "0,5", "1234,25".
[[nodiscard]] QString formatPlainNumber(const Decimal& value);

// Reads pt-BR screen text ("1.234.567,89", "-12,5", "1234,5"). Empty or blank
// text counts as 0; anything else that is not a number gives nullopt.
[[nodiscard]] std::optional<Decimal> parseNumber(QStringView text);

// File layouts: "." decimals, no grouping, exactly `places` places.
[[nodiscard]] QString formatFileNumber(const Decimal& value, int places);

// Fits an identifier into a mask such as "00\.000\.000\/0000\-00": each '0'
// takes the next character of the text (letters too), "\x" is the literal x.
// A shorter text is left-padded with '0'; a longer one is returned unchanged.
[[nodiscard]] QString formatWithMask(QStringView text, QStringView mask);

} // namespace platform
