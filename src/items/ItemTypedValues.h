#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace items {

// The item boxes hand their typed pt-BR text to numeric columns. Each gives the value to
// bind, or nothing when the text is not a number (the save is then refused, not half-done).
// An exactly empty box writes null ...
[[nodiscard]] std::optional<QVariant> numberOrNull(const QString& text);
// ... or 0, for the columns whose readers take an empty box as 0.
[[nodiscard]] std::optional<QVariant> numberOrZero(const QString& text);
// A whole number (useful life in months); empty writes null.
[[nodiscard]] std::optional<QVariant> wholeOrNull(const QString& text);

} // namespace items
