#pragma once

#include <QString>

namespace common {

// ORDER BY terms for a routing step's Sequencia, which is text (any typed text is kept): a text
// of digits only is a step number, and such numbers compare by their length without leading
// zeros, then as text — the order of their values on both engines, however long. Other texts
// follow them, empty ones last.
inline QString sequenceOrder(const QString& column)
{
    const QString digitsOnly = QStringLiteral("%1 <> '' AND LTRIM(%1, '0123456789') = ''").arg(column);
    return QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END, CASE WHEN %1 THEN LENGTH(LTRIM(%2, '0')) ELSE 0 END, "
                          "CASE WHEN %2 IS NULL THEN 1 ELSE 0 END, %2")
        .arg(digitsOnly, column);
}

} // namespace common
