#pragma once

#include <QString>
#include <QVariant>

// Document numbers users type (certificate numbers, bank-slip numbers): one number however it
// is typed. Blanks around it are not part of it, and a number of digits only is compared by
// value, so "5", "05", " 5" and "005" are the same number.
namespace common {

// The number as it is stored: without the blanks around it.
[[nodiscard]] QString storedDocumentNumber(const QString& typed);

// A condition on a text column finding the rows whose number is the same as the typed one,
// with the value to bind; the same SQL on both engines.
struct DocumentNumberMatch {
    QString condition; // "LTRIM(TRIM(column), '0') = ?" or "TRIM(column) = ?"
    QVariant value;
};
[[nodiscard]] DocumentNumberMatch sameDocumentNumber(const QString& column, const QString& typed);

} // namespace common
