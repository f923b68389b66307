#pragma once

#include <QString>
#include <QStringList>

// The fixed code lists of the invoice header, kept here rather than in the database. Each
// text is stored whole in the header row; readers take the code as the text before " - ".
namespace invoicing {

// "1" to "999".
[[nodiscard]] QStringList seriesList();
[[nodiscard]] QStringList operationTypes();
[[nodiscard]] QStringList operationDestinations();
[[nodiscard]] QStringList emissionTypes();
[[nodiscard]] QStringList emissionPurposes();
[[nodiscard]] QStringList finalConsumerChoices();
// Appended after the operation natures of the table: the first three purposes.
[[nodiscard]] QStringList natureSuffixes();
[[nodiscard]] QStringList paymentMeans();
[[nodiscard]] QStringList paymentTypes();
[[nodiscard]] QStringList freightChoices();

// The payment means that asks the user to describe it.
inline const QString kOtherPaymentMeans = QStringLiteral("99 - Outros");
// The operation type whose choice presets destination, emission type and purpose.
inline const QString kExitOperation = QStringLiteral("1 - Saida");

// The description a payment means puts in its box: the text after the two-digit code and
// " - "; empty for "99 - Outros", which the user describes.
[[nodiscard]] QString paymentMeansDescription(const QString& means);

} // namespace invoicing
